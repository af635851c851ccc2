#pragma once
// Key scripts of the tests and the replay tool: one step a line (keys, locks, waits, captures),
// and the key names they use.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/pc_keys.h"

namespace bq {

struct ScriptStep {
  enum class Kind { key, buffer, lock, wait, text, png, png4x3, beeps };
  Kind kind = Kind::key;
  int line = 0;
  std::vector<std::string> keys;  // key names (key: one; buffer: several)
  double seconds = 0;             // wait
  std::string file;               // captures
  bool numLock = false;           // lock: which lock
  bool on = false;                // lock: its new state
};

struct Script {
  std::optional<double> startTime;  // seconds since midnight
  std::vector<ScriptStep> steps;
};

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what),
        line_(line),
        message_(what) {}
  int line() const { return line_; }
  // What is wrong, without the line number.
  const std::string& message() const { return message_; }

 private:
  int line_;
  std::string message_;
};

// No step needs more; a longer line is a bad line.
inline constexpr std::size_t kMostScriptLineBytes = 4096;

// Why a capture step's file name is refused, or nothing. A capture is written by a plain name
// into the capture folder: no "/", no leading "." (so neither ".." nor a hidden file), nothing
// but printable text, and the kind's own ending (".txt" for text, ".png" for png and png4x3),
// so that a script never names a file that another program would run or read as its own.
std::optional<std::string> captureNameProblem(ScriptStep::Kind kind, const std::string& name);

// Reads a key script (after a UTF-8 byte-order mark if it has one); throws ScriptError with the
// line number of the first bad line. What a bad line holds is spelt in the message
// (files/spelled.h).
Script parseScript(std::istream& in);
Script parseScript(const std::string& text);

// What a script's key name stands for ("a", "Y", "Enter", "Shift+F10", "KP8", "é"): a key of the
// PC's board with the modifiers held, or a character that no key types. Throws
// std::invalid_argument for a name that is neither.
struct NamedKey {
  PcKey key = PcKey::none;
  std::uint8_t mods = 0;  // shift:: bits of Shift, Ctrl and Alt
  std::uint8_t ch = 0;    // the character, when key is none
};
NamedKey parseKeyName(const std::string& name);

// The press a key name makes under the given locks (an Alt character code not included).
KeyPress keyFromName(const std::string& name, std::uint8_t locks);

}  // namespace bq
