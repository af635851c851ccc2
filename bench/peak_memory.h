#pragma once
// The figure both window programs report for memory, read the same way so they compare.

#include <fstream>
#include <string>

namespace bq {

// The peak resident size of this process so far, in KiB; -1 where /proc does not say.
inline long peakResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = -1;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> value;
      break;
    }
  }
  return value;
}

}  // namespace bq
