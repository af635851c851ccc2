#include "files/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <memory>

#include "files/input_file.h"

namespace bq {

namespace {

// The signals that stop a program which has not asked for them otherwise.
constexpr std::array<int, 4> kStoppingSignals = {SIGTERM, SIGINT, SIGHUP, SIGXFSZ};

// The temporary files being written, for a stopping signal's handler to remove. A handler may
// neither allocate nor lock, and it is the process that is stopped: so this one table is the
// process's, a fixed number of names owned by the writers that put them there.
constexpr std::size_t kMostLiveTemps = 64;
std::array<std::atomic<const char*>, kMostLiveTemps> liveTemps{};

extern "C" void removeTempsAndStop(int signal) {
  for (auto& slot : liveTemps) {
    if (const char* name = slot.load()) ::unlink(name);
  }
  // The handler was reset as it was entered: the signal now does what it always does.
  ::raise(signal);
}

// Once, for each stopping signal the program leaves to its default: a program that ignores or
// handles one keeps it so.
void removeTempsOnSignals() {
  static const bool installed = [] {
    for (const int signal : kStoppingSignals) {
      struct sigaction old {};
      if (::sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
          old.sa_handler != SIG_DFL) {
        continue;
      }
      struct sigaction action {};
      action.sa_handler = removeTempsAndStop;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESETHAND;
      ::sigaction(signal, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

// The stopping signals held while it lives, and delivered once it ends.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kStoppingSignals) sigaddset(&set, signal);
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_{};
};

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

std::string nameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string realPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (!real) throw FileError(path, systemReason(errno));
  return real.get();
}

bool isReadOnly(const std::string& path, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return true;
  return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM);
}

Target checkTarget(const std::string& path, const WriteRules& rules) {
  Target t{path, path, rules.mode.value_or(0644)};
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
    t.real = realPath(path);
    // A link planted to make the writer replace a file elsewhere is not written through.
    if (!rules.throughLinks && folderOf(t.real) != realPath(folderOf(path))) {
      throw FileError(path, "Is a symbolic link to " + spelled(t.real) +
                                ", outside its folder: not written through (--follow-links "
                                "writes there)");
    }
  } else if (const char* why = notRegularReason(st.st_mode)) {
    throw FileError(path, why);
  }
  t.exists = true;
  if (!rules.mode) t.mode = st.st_mode & 07777;
  for (const std::string& in : rules.inputs) {
    struct stat inSt {};
    if (::stat(in.c_str(), &inSt) == 0 && inSt.st_dev == st.st_dev && inSt.st_ino == st.st_ino) {
      throw FileError(path, "Is the input " + spelled(in) + " itself; write to another file");
    }
  }
  if (!rules.force && isReadOnly(t.real, st)) {
    throw FileError(path, "Is read-only: not replaced (--force replaces it)");
  }
  return t;
}

// The temporary file's name for a target: hidden, beside it, and within the longest name a
// folder takes however long the target's own name is.
std::string tempNameFor(const std::string& real) {
  constexpr std::size_t kAdded = 8;  // "." and ".XXXXXX"
  std::string name = nameOf(real);
  if (name.size() + kAdded > NAME_MAX) name.resize(NAME_MAX - kAdded);
  return folderOf(real) + "/." + name + ".XXXXXX";
}

// A temporary file in the target's folder, so that the rename stays on one file system. Until
// it is renamed, a stopping signal removes it.
class TempFile {
 public:
  explicit TempFile(const Target& target) : target_(target), path_(tempNameFor(target.real)) {
    removeTempsOnSignals();
    const SignalsHeld held;  // made and listed at once, or neither
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) throw FileError(target.path, "Cannot be written: " + systemReason(errno));
    for (std::size_t i = 0; i < liveTemps.size(); ++i) {
      const char* none = nullptr;
      if (liveTemps[i].compare_exchange_strong(none, path_.c_str())) {
        slot_ = i;
        break;
      }
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
    unlist();
  }

  const std::string& path() const { return path_; }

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
    const SignalsHeld held;  // renamed and taken off the list at once
    if (::rename(path_.c_str(), target_.real.c_str()) != 0) fail(errno);
    renamed_ = true;
    unlist();
  }

 private:
  [[noreturn]] void fail(int error) const {
    throw FileError(target_.path, "Cannot be written: " + systemReason(error));
  }
  void unlist() {
    if (slot_ < liveTemps.size()) liveTemps[slot_].store(nullptr);
    slot_ = liveTemps.size();
  }

  Target target_;
  std::string path_;
  int fd_ = -1;
  bool renamed_ = false;
  std::size_t slot_ = liveTemps.size();
};

// The folder's entry for the new file reaches the disk too.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// One writer of a folder's set at a time: a lock on the folder itself, so nothing is left there.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) throw FileError(folder, systemReason(errno));
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        const int error = errno;
        ::close(fd_);
        throw FileError(folder, "Cannot be locked: " + systemReason(error));
      }
    }
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { ::close(fd_); }

 private:
  int fd_;
};

// The note of a set's renames: pairs of a temporary file's name and its target's, each ended by
// a zero byte, all in the one folder.
std::string pendingNote(const std::vector<std::unique_ptr<TempFile>>& temps,
                        const std::vector<Target>& targets) {
  std::string note;
  for (std::size_t i = 0; i < temps.size(); ++i) {
    note += nameOf(temps[i]->path()) + '\0' + nameOf(targets[i].real) + '\0';
  }
  return note;
}

// A set stopped part way through its renames: its files that are still temporary are renamed
// into place, as it would have done. Only the note's pairs that are this set's targets and their
// temporary files' names are followed, so a note planted in a folder renames nothing else.
void finishPendingSet(const std::string& folder, const std::vector<Target>& targets) {
  constexpr std::size_t kMostNoteBytes = 64 * 1024;
  const std::string notePath = folder + "/" + kPendingSetName;
  const int fd = ::open(notePath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  std::string note;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::size_t>(st.st_size) <= kMostNoteBytes) {
    note.resize(static_cast<std::size_t>(st.st_size));
    const ssize_t n = ::read(fd, note.data(), note.size());
    note.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  ::close(fd);
  std::vector<std::string> names;
  for (std::size_t start = 0, end; (end = note.find('\0', start)) != std::string::npos;
       start = end + 1) {
    names.push_back(note.substr(start, end - start));
  }
  for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
    const std::string& temp = names[i];
    const std::string& target = names[i + 1];
    const bool ours = std::any_of(targets.begin(), targets.end(), [&](const Target& t) {
      const std::string expected = nameOf(tempNameFor(t.real));
      return nameOf(t.real) == target && temp.size() == expected.size() &&
             temp.compare(0, expected.size() - 6, expected, 0, expected.size() - 6) == 0;
    });
    std::string from = folder;
    from += '/';
    from += temp;
    std::string to = folder;
    to += '/';
    to += target;
    struct stat tempSt {};
    if (ours && temp.find('/') == std::string::npos && ::lstat(from.c_str(), &tempSt) == 0 &&
        S_ISREG(tempSt.st_mode)) {
      ::rename(from.c_str(), to.c_str());
    }
  }
  ::unlink(notePath.c_str());
  syncFolder(folder);
}

}  // namespace

void writeFileSafely(const std::string& path, std::string_view data, const WriteRules& rules) {
  const Target target = checkTarget(path, rules);
  TempFile temp(target);
  temp.write(data);
  temp.rename();
  syncFolder(folderOf(target.real));
}

void writeFileSafely(const std::string& path, std::string_view data,
                     std::span<const std::string> inputs) {
  WriteRules rules;
  rules.inputs = inputs;
  writeFileSafely(path, data, rules);
}

void OutputSet::add(const std::string& path, std::string data) {
  entries_.push_back({path, std::move(data)});
}

void OutputSet::commit(const WriteRules& rules) {
  std::vector<Target> targets;
  targets.reserve(entries_.size());
  for (const Entry& e : entries_) targets.push_back(checkTarget(e.path, rules));
  std::vector<std::string> folders;
  folders.reserve(targets.size());
  for (const Target& t : targets) folders.push_back(folderOf(t.real));
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  // Locked in one order, so that two writers of overlapping sets cannot wait on each other.
  std::vector<std::unique_ptr<FolderLock>> locks;
  locks.reserve(folders.size());
  for (const std::string& f : folders) locks.push_back(std::make_unique<FolderLock>(f));
  const bool oneFolder = folders.size() == 1;
  if (oneFolder) finishPendingSet(folders.front(), targets);

  std::vector<std::unique_ptr<TempFile>> temps;
  temps.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    temps.push_back(std::make_unique<TempFile>(targets[i]));
    temps.back()->write(entries_[i].data);
  }
  {
    const SignalsHeld held;  // every rename done before a stopping signal is taken
    std::unique_ptr<TempFile> note;
    if (oneFolder) {
      const Target noteTarget{kPendingSetName, folders.front() + "/" + kPendingSetName, 0600};
      note = std::make_unique<TempFile>(noteTarget);
      note->write(pendingNote(temps, targets));
      note->rename();
      syncFolder(folders.front());
    }
    // Renames within one folder of files already written do not fail but for the folder itself
    // going away.
    for (auto& t : temps) t->rename();
    if (note) ::unlink((folders.front() + "/" + kPendingSetName).c_str());
  }
  for (const std::string& f : folders) syncFolder(f);
  entries_.clear();
}

void OutputSet::commit(std::span<const std::string> inputs) {
  WriteRules rules;
  rules.inputs = inputs;
  commit(rules);
}

}  // namespace bq
