#pragma once
// A file the program cannot use: its name and the reason, as "NAME: REASON", the name spelt as
// files/spelled.h does (a name is text from outside).

#include <stdexcept>
#include <string>

#include "files/spelled.h"

namespace bq {

class FileError : public std::runtime_error {
 public:
  FileError(const std::string& path, const std::string& reason)
      : std::runtime_error(spelled(path) + ": " + reason), path_(path), reason_(reason) {}
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// The system's reason for errno, as "No such file or directory".
std::string systemReason(int error);

}  // namespace bq
