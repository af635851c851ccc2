#pragma once
// A folder made afresh for one test and removed with all it holds at the end. mkdtemp names it,
// so builds testing at the same time never share one; a folder that cannot be made fails the
// test at once. Entered, it is the current folder until the end, for code that works on the
// game's relative file names.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bq::testing {

class TempFolder {
 public:
  enum class Mode { enter, stayOutside };

  explicit TempFolder(Mode mode = Mode::enter, const std::string& prefix = "bq-test") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(tmpl.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
    }
    path_ = tmpl;
    if (mode == Mode::enter) {
      old_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!old_.empty()) std::filesystem::current_path(old_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A file's name inside the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

}  // namespace bq::testing
