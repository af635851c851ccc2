#pragma once
// A fresh folder for each test, and the odd kinds of file a hostile user hands over.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace bq::testing {

class FilesTest : public ::testing::Test {
 protected:
  TempFolder folder{TempFolder::Mode::stayOutside, "bq-files"};
  std::filesystem::path dir = folder.path();

  std::string path(const std::string& name) const { return (dir / name).string(); }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string fifo(const std::string& name) const {
    EXPECT_EQ(mkfifo(path(name).c_str(), 0600), 0);
    return path(name);
  }
  // A file of `size` bytes that takes no room on the disk.
  std::string sparse(const std::string& name, std::uintmax_t size,
                     const std::string& start = "") const {
    write(name, start);
    std::filesystem::resize_file(path(name), size);
    return path(name);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace bq::testing
