#include "hosts/scripted/scripted_host.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "hosts/scripted/captures.h"
#include "platform/display.h"
#include "platform/pc_facts.h"

namespace bq {

ScriptedHost::ScriptedHost(Script script, std::ostream& out, CapturePlace captures)
    : script_(std::move(script)), out_(out), captures_(std::move(captures)) {}

void ScriptedHost::attach(Display& display, Keyboard& keyboard) {
  display_ = &display;
  keyboard_ = &keyboard;
}

std::uint64_t ScriptedHost::ticks() {
  return tickAtMicrosecond(nowUs_);
}

double ScriptedHost::timeOfDay() {
  const double t = script_.startTime.value_or(0) + seconds();
  return std::fmod(t, 86400.0);
}

void ScriptedHost::pollEvents() {
  runSteps(Moment::poll);
}

void ScriptedHost::waitEvent(std::optional<std::uint64_t> untilTick) {
  if (untilTick) {
    const std::int64_t target = microsecondForTick(*untilTick);
    if (waitEndUs_ && *waitEndUs_ <= target) {
      nowUs_ = std::max(nowUs_, *waitEndUs_);
      waitEndUs_.reset();
      runNextAtOnce_ = true;
    } else {
      nowUs_ = std::max(nowUs_, target);
    }
    runSteps(Moment::poll);
    return;
  }
  // Waiting for input: a running wait passes at once, since nothing else can happen.
  if (waitEndUs_) {
    nowUs_ = std::max(nowUs_, *waitEndUs_);
    waitEndUs_.reset();
    runNextAtOnce_ = true;
  }
  runSteps(Moment::keyWait);
}

void ScriptedHost::runSteps(Moment moment) {
  // Keys a buffer step gave the keyboard are the game's to handle first: the next step that
  // waits for the game runs at the key wait after the one they came at.
  if (moment == Moment::keyWait) keysHandedOver_ = false;
  while (next_ < script_.steps.size()) {
    if (waitEndUs_) return;  // the step after a wait waits for its time
    const ScriptStep& step = script_.steps[next_];
    const bool atOnce = step.kind == ScriptStep::Kind::buffer ||
                        step.kind == ScriptStep::Kind::lock || step.kind == ScriptStep::Kind::wait;
    if (!atOnce && !runNextAtOnce_ && (moment != Moment::keyWait || keysHandedOver_)) return;
    runNextAtOnce_ = false;
    ++next_;
    execute(step);
    if (step.kind == ScriptStep::Kind::key) return;  // the game takes it before the next step
    if (step.kind == ScriptStep::Kind::buffer) keysHandedOver_ = true;
  }
  if (moment == Moment::keyWait && !waitEndUs_ && !keysHandedOver_) throw ScriptExhausted{};
}

// A key pressed and let go with its modifiers held, as a player does it.
void ScriptedHost::press(const std::string& name) {
  const NamedKey k = parseKeyName(name);
  const auto shifts = static_cast<std::uint8_t>(k.mods | keyboard_->lockState());
  if (k.key == PcKey::none) {
    keyboard_->press(KeyPress{k.ch, 0, shifts, 0});
    return;
  }
  input_.keyDown(*keyboard_, k.key, shifts);
  if (k.mods & shift::kAlt) input_.altReleased(*keyboard_, shifts);
}

void ScriptedHost::execute(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::key:
      offeredAtKeys_.push_back(offered_);
      press(step.keys.front());
      break;
    case ScriptStep::Kind::buffer:
      for (const auto& k : step.keys) press(k);
      break;
    case ScriptStep::Kind::lock: {
      const std::uint8_t locks = keyboard_->lockState();
      bool num = locks & shift::kNumLock;
      bool caps = locks & shift::kCapsLock;
      (step.numLock ? num : caps) = step.on;
      keyboard_->setLocks(num, caps);
      break;
    }
    case ScriptStep::Kind::wait:
      waitEndUs_ = nowUs_ + static_cast<std::int64_t>(std::llround(step.seconds * 1e6));
      break;
    case ScriptStep::Kind::text:
      writeCapture(CaptureKind::text, captures_, step.file, *display_);
      break;
    case ScriptStep::Kind::png:
      writeCapture(CaptureKind::png, captures_, step.file, *display_);
      break;
    case ScriptStep::Kind::png4x3:
      writeCapture(CaptureKind::png4x3, captures_, step.file, *display_);
      break;
    case ScriptStep::Kind::beeps:
      out_ << beeps_ << '\n';
      out_.flush();
      break;
  }
}

}  // namespace bq
