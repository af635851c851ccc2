#pragma once
// Writing a file safely: the data goes to a temporary file made with mkstemp in the target's
// folder, is flushed to the disk and renamed over the target only once complete, so the target
// is whole or untouched and nothing is left behind, not even when the program is stopped by
// SIGTERM, SIGINT, SIGHUP or SIGXFSZ part way. Refused before anything is written: a target that
// exists and is not a regular file (a device, a fifo, a directory), that is one of the inputs,
// that is read-only, or that is a symbolic link to a file outside the link's own folder (the
// last two unless the rules allow them). A link to a file in its own folder is followed: the
// file it names is replaced.

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_error.h"

namespace bq {

struct WriteRules {
  std::span<const std::string> inputs = {};
  bool throughLinks = false;  // a link to a file outside its folder is followed
  bool force = false;         // a read-only target is replaced
  // The new file's mode, whatever the old file's was; without one a file that exists keeps its
  // mode and a new one gets 0644.
  std::optional<mode_t> mode;
};

// Throws FileError naming the target when it could not be written as above.
void writeFileSafely(const std::string& path, std::string_view data, const WriteRules& rules);
void writeFileSafely(const std::string& path, std::string_view data,
                     std::span<const std::string> inputs = {});

// Several files written all or nothing (the four planes of a picture): every target is checked
// and every temporary file written before the first is renamed into place; the renames are not
// interrupted by the signals above. Writers of one folder's set take turns (a lock on the
// folder), so two never mix their files. A set in one folder is noted in the folder before its
// renames: one that was killed part way (SIGKILL, a power cut) is completed by the next set
// written there.
class OutputSet {
 public:
  void add(const std::string& path, std::string data);
  // Throws FileError naming the target at fault; then no target has changed.
  void commit(const WriteRules& rules);
  void commit(std::span<const std::string> inputs = {});

 private:
  struct Entry {
    std::string path;
    std::string data;
  };
  std::vector<Entry> entries_;
};

// The name of the note a set leaves in its folder while it renames its files.
inline constexpr const char* kPendingSetName = ".pending-set";

}  // namespace bq
