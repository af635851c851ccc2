#pragma once
// Writing a file safely: the data goes to a temporary file made with mkstemp in the target's
// folder, is flushed to the disk and renamed over the target only once complete, so the target
// is whole or untouched and nothing is left behind. A target that exists and is not a regular
// file (a device, a fifo, a directory), or that is one of the inputs, is refused before anything
// is written. A symbolic link to a regular file is followed: the file it names is replaced.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_error.h"

namespace bq {

// Throws FileError naming the target when it could not be written as above.
void writeFileSafely(const std::string& path, std::string_view data,
                     std::span<const std::string> inputs = {});

// Several files written all or nothing (the four planes of a picture): every target is checked
// and every temporary file written before the first is renamed into place.
class OutputSet {
 public:
  void add(const std::string& path, std::string data);
  // Throws FileError naming the target at fault; then no target has changed.
  void commit(std::span<const std::string> inputs = {});

 private:
  struct Entry {
    std::string path;
    std::string data;
  };
  std::vector<Entry> entries_;
};

}  // namespace bq
