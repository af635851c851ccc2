#pragma once
// A host without a window: virtual time, keys from a script, beeps counted, screen captures.
// Tests and the replay tool run the real game code on it.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/png_image.h"
#include "platform/host.h"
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

// Reads a key script; throws ScriptError with the line number of the first bad line.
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

// Thrown when the game waits for a key and the script has no step left.
struct ScriptExhausted {};

// The screen as text: 25 rows of UTF-8, an empty line, 25 rows of two-hex-digit attributes.
std::string captureText(const Display& display);
RgbaImage captureImage(const Display& display);
RgbaImage captureImage4x3(const Display& display);

class ScriptedHost : public Host {
 public:
  // Beep counts asked for by the script go to out.
  ScriptedHost(Script script, std::ostream& out);

  void attach(Display& display, Keyboard& keyboard) override;
  std::uint64_t ticks() override;
  double timeOfDay() override;
  void pollEvents() override;
  void waitEvent(std::optional<std::uint64_t> untilTick) override;
  void beep() override { ++beeps_; }

  int beeps() const { return beeps_; }
  double seconds() const { return static_cast<double>(nowUs_) / 1e6; }
  bool scriptDone() const { return next_ >= script_.steps.size(); }

 private:
  enum class Moment { poll, keyWait };
  void runSteps(Moment moment);
  void execute(const ScriptStep& step);
  void press(const std::string& name);

  Script script_;
  std::ostream& out_;
  PcKeyInput input_;
  Display* display_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  std::size_t next_ = 0;
  std::int64_t nowUs_ = 0;
  std::optional<std::int64_t> waitEndUs_;
  bool runNextAtOnce_ = false;
  int beeps_ = 0;
};

}  // namespace bq
