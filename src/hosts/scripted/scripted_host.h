#pragma once
// A host without a window: virtual time, keys from a script, beeps counted, screen captures.
// Tests and the replay tool run the real game code on it.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "hosts/scripted/captures.h"
#include "hosts/scripted/script.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/pc_keys.h"

namespace bq {

// Thrown when the game waits for a key and the script has no step left.
struct ScriptExhausted {};

class ScriptedHost : public Host {
 public:
  // Beep counts asked for by the script go to out; captures to the place's folder.
  ScriptedHost(Script script, std::ostream& out, CapturePlace captures = {});

  void attach(Display& display, Keyboard& keyboard) override;
  std::uint64_t ticks() override;
  double timeOfDay() override;
  void pollEvents() override;
  void waitEvent(std::optional<std::uint64_t> untilTick) override;
  void beep() override { ++beeps_; }
  void waitOffered(const KeyWait& wait) override { offered_ = wait; }

  // What the game waits for now, and what it waited for at each key step of the script so far
  // (each key a `type` step types is one), so tests can see what a host would have offered.
  const KeyWait& offered() const { return offered_; }
  const std::vector<KeyWait>& offeredAtKeys() const { return offeredAtKeys_; }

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
  CapturePlace captures_;
  PcKeyInput input_;
  Display* display_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  std::size_t next_ = 0;
  std::int64_t nowUs_ = 0;
  std::optional<std::int64_t> waitEndUs_;
  bool runNextAtOnce_ = false;
  bool keysHandedOver_ = false;
  int beeps_ = 0;
  KeyWait offered_;
  std::vector<KeyWait> offeredAtKeys_;
};

}  // namespace bq
