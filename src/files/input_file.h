#pragma once
// Reading a file that came from outside: only a regular file is read (a directory, fifo, socket
// or device is refused by name before any read, and opening one never blocks), and never more
// than its format can need.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include <sys/types.h>

#include "files/file_error.h"

namespace bq {

// Why a file of this type cannot be read as a regular file, or nothing for a regular file.
// Reasons are worded like the system's: "Is a directory", "Is a fifo, not a regular file".
const char* notRegularReason(mode_t mode);

class InputFile {
 public:
  // Throws FileError with the system's reason ("No such file or directory", "Permission
  // denied") or the kind of file it is instead of a regular one.
  static InputFile open(const std::string& path);

  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  const std::string& path() const { return path_; }
  std::uint64_t size() const { return size_; }
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }

  // Bytes from offset on into `into`; fewer only where the file ends. Throws FileError when
  // the system cannot read it.
  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) const;

 private:
  InputFile(std::string path, int fd, std::uint64_t size, dev_t device, ino_t inode)
      : path_(std::move(path)), fd_(fd), size_(size), device_(device), inode_(inode) {}

  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// The whole file. One larger than limit bytes is refused before anything is read, with a
// reason naming its size and the limit of `what` ("a question file").
std::string readWholeFile(const std::string& path, std::size_t limit, const std::string& what);

}  // namespace bq
