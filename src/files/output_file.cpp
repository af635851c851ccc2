#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "files/input_file.h"

namespace bq {

namespace {

// Where the data really goes: the target itself, or the file a symbolic link names.
struct Target {
  std::string path;    // as the user named it, for messages
  std::string real;    // the file to replace
  mode_t mode = 0644;  // kept from a file that exists
  bool exists = false;
};

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

Target checkTarget(const std::string& path, std::span<const std::string> inputs) {
  Target t{path, path};
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) throw FileError(path, systemReason(errno));
    return t;
  }
  if (S_ISLNK(st.st_mode)) {
    if (::stat(path.c_str(), &st) != 0) {
      throw FileError(path,
                      errno == ENOENT ? "Is a symbolic link to nothing" : systemReason(errno));
    }
    if (const char* why = notRegularReason(st.st_mode)) {
      throw FileError(path, std::string(why) + " (through a symbolic link)");
    }
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (!real) throw FileError(path, systemReason(errno));
    t.real = real.get();
  } else if (const char* why = notRegularReason(st.st_mode)) {
    throw FileError(path, why);
  }
  t.exists = true;
  t.mode = st.st_mode & 07777;
  for (const std::string& in : inputs) {
    struct stat inSt {};
    if (::stat(in.c_str(), &inSt) == 0 && inSt.st_dev == st.st_dev && inSt.st_ino == st.st_ino) {
      throw FileError(path, "Is the input " + in + " itself; write to another file");
    }
  }
  return t;
}

// A temporary file in the target's folder, so that the rename stays on one file system.
class TempFile {
 public:
  explicit TempFile(const Target& target) : target_(target) {
    const std::string folder = folderOf(target.real);
    const auto slash = target.real.find_last_of('/');
    const std::string name =
        slash == std::string::npos ? target.real : target.real.substr(slash + 1);
    path_ = folder + "/." + name + ".XXXXXX";
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) throw FileError(target.path, "Cannot be written: " + systemReason(errno));
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }

  void write(std::string_view data) {
    if (::fchmod(fd_, target_.mode) != 0) fail(errno);
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail(n < 0 ? errno : ENOSPC);
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd_) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
  }

  void rename() {
    if (::rename(path_.c_str(), target_.real.c_str()) != 0) fail(errno);
    renamed_ = true;
  }

 private:
  [[noreturn]] void fail(int error) const {
    throw FileError(target_.path, "Cannot be written: " + systemReason(error));
  }

  Target target_;
  std::string path_;
  int fd_ = -1;
  bool renamed_ = false;
};

// The folder's entry for the new file reaches the disk too.
void syncFolder(const std::string& file) {
  const int fd = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void writeFileSafely(const std::string& path, std::string_view data,
                     std::span<const std::string> inputs) {
  const Target target = checkTarget(path, inputs);
  TempFile temp(target);
  temp.write(data);
  temp.rename();
  syncFolder(target.real);
}

void OutputSet::add(const std::string& path, std::string data) {
  entries_.push_back({path, std::move(data)});
}

void OutputSet::commit(std::span<const std::string> inputs) {
  std::vector<Target> targets;
  targets.reserve(entries_.size());
  for (const Entry& e : entries_) targets.push_back(checkTarget(e.path, inputs));
  std::vector<std::unique_ptr<TempFile>> temps;
  temps.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    temps.push_back(std::make_unique<TempFile>(targets[i]));
    temps.back()->write(entries_[i].data);
  }
  // Renames within one folder of files already written do not fail but for the folder itself
  // going away.
  for (auto& t : temps) t->rename();
  for (const Target& t : targets) syncFolder(t.real);
  entries_.clear();
}

}  // namespace bq
