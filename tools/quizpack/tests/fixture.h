#pragma once
// Runs quizpack in-process inside a folder of its own, on small files the test writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "support/temp_folder.h"

namespace quizpack::test {

struct Result {
  int status = 0;
  std::string out;
  std::string err;
};

inline const char* kHeader = "level,question,a,b,c,d,answer,reference\n";

// A valid question row; mark makes the question and its answers unique.
inline std::string row(int level, const std::string& mark, const std::string& ref = "Genesis 1:1") {
  return std::to_string(level) + ",Question " + mark + "?,A " + mark + ",B " + mark + ",C " + mark +
         ",D " + mark + ",a," + ref + "\n";
}

// Header and 40 questions for each level.
inline std::string fullBank() {
  std::string csv = kHeader;
  for (int level = 1; level <= 4; ++level) {
    for (int i = 1; i <= 40; ++i)
      csv += row(level, std::to_string(level) + "." + std::to_string(i));
  }
  return csv;
}

class QuizpackTest : public ::testing::Test {
 protected:
  bq::testing::TempFolder folder{bq::testing::TempFolder::Mode::enter, "quizpack"};

  static void write(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static Result quizpack(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = run(args, out, err);
    return {status, out.str(), err.str()};
  }
  // The names in the test's folder.
  static std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace quizpack::test
