#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bq {

std::string systemReason(int error) {
  return std::strerror(error);
}

const char* notRegularReason(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "Is a directory";
  if (S_ISFIFO(mode)) return "Is a fifo, not a regular file";
  if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device, not a regular file";
  return "Is not a regular file";
}

InputFile InputFile::open(const std::string& path) {
  // Looked at before opening, so that a fifo or a device is never opened at all.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw FileError(path, systemReason(errno));
  if (const char* why = notRegularReason(st.st_mode)) throw FileError(path, why);
  // O_NONBLOCK in case the name was swapped for a fifo since: the open must not wait for a
  // writer. It does nothing to reads of a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, systemReason(errno));
  if (::fstat(fd, &st) != 0 || notRegularReason(st.st_mode) != nullptr) {
    const int error = errno;
    const char* why = notRegularReason(st.st_mode);
    ::close(fd);
    throw FileError(path, why != nullptr ? why : systemReason(error));
  }
  return {path, fd, static_cast<std::uint64_t>(st.st_size), st.st_dev, st.st_ino};
}

InputFile::InputFile(InputFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      device_(other.device_),
      inode_(other.inode_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    device_ = other.device_;
    inode_ = other.inode_;
  }
  return *this;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t n =
        ::pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError(path_, systemReason(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::string readWholeFile(const std::string& path, std::size_t limit, const std::string& what) {
  const InputFile file = InputFile::open(path);
  if (file.size() > limit) {
    throw FileError(path, "Is too large: " + std::to_string(file.size()) + " bytes, and " + what +
                              " is at most " + std::to_string(limit));
  }
  // One byte more than the size, to notice a file that grew while it was read.
  std::string data(static_cast<std::size_t>(file.size()) + 1, '\0');
  const std::size_t n =
      file.readAt(0, std::span(reinterpret_cast<std::uint8_t*>(data.data()), data.size()));
  if (n > limit) {
    throw FileError(path, "Is too large: it grew past the " + std::to_string(limit) +
                              " bytes that " + what + " can be");
  }
  data.resize(n);
  return data;
}

}  // namespace bq
