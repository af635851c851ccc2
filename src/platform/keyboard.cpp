#include "platform/keyboard.h"

#include <algorithm>
#include <stdexcept>

namespace bq {

namespace {
void checkTrap(int trap) {
  if (trap < 1 || trap > kTrapCount) throw std::out_of_range("key trap number out of range");
}
}  // namespace

std::optional<int> Keyboard::matchTrap(const KeyPress& key) const {
  // F1-F10 and the arrows match the key alone, by its make code: whatever Shift, Ctrl and Alt
  // make of it, and the keypad arrows with Num Lock on as well as off.
  if (key.make >= scan::kF1 && key.make <= scan::kF10) return key.make - scan::kF1 + 1;
  switch (key.make) {
    case scan::kUp:
      return 11;
    case scan::kLeft:
      return 12;
    case scan::kRight:
      return 13;
    case scan::kDown:
      return 14;
    default:
      break;
  }
  // User keys need Shift, Ctrl and Alt exactly as defined; the lock keys do not count, or
  // Num Lock (on by default on most keyboards) would silently disable them.
  constexpr std::uint8_t kModifiers = shift::kShift | shift::kCtrl | shift::kAlt;
  auto normalise = [](std::uint8_t s) {
    s &= kModifiers;
    if (s & shift::kShift) s |= shift::kShift;  // left and right Shift alike
    return s;
  };
  for (int t = 15; t <= kTrapCount; ++t) {
    const Trap& trap = traps_[t];
    if (trap.userScan != 0 && trap.userScan == key.make &&
        normalise(trap.userShifts) == normalise(key.shifts)) {
      return t;
    }
  }
  return std::nullopt;
}

bool Keyboard::press(KeyPress key) {
  if (auto t = matchTrap(key); t && traps_[*t].enabled) {
    Trap& trap = traps_[*t];
    if (!trap.pending) {
      trap.pending = true;
      pendingOrder_.push_back(*t);
    }
    return true;
  }
  const bool typesSomething = key.ch != 0 || key.scan != 0;
  if (typesSomething && static_cast<int>(buffer_.size()) < kKeyBufferSize) buffer_.push_back(key);
  return false;
}

void Keyboard::setLocks(bool numLock, bool capsLock) {
  locks_ = static_cast<std::uint8_t>((numLock ? shift::kNumLock : 0) |
                                     (capsLock ? shift::kCapsLock : 0));
}

std::optional<KeyPress> Keyboard::take() {
  if (buffer_.empty()) return std::nullopt;
  KeyPress k = buffer_.front();
  buffer_.pop_front();
  return k;
}

void Keyboard::setHandler(int trap, Handler handler) {
  checkTrap(trap);
  traps_[trap].handler = std::move(handler);
}

void Keyboard::enableTrap(int trap) {
  checkTrap(trap);
  traps_[trap].enabled = true;
}

void Keyboard::disableTrap(int trap) {
  checkTrap(trap);
  Trap& t = traps_[trap];
  t.enabled = false;
  if (t.pending) {
    t.pending = false;
    pendingOrder_.erase(std::remove(pendingOrder_.begin(), pendingOrder_.end(), trap),
                        pendingOrder_.end());
  }
}

bool Keyboard::trapEnabled(int trap) const {
  checkTrap(trap);
  return traps_[trap].enabled;
}

void Keyboard::defineUserKey(int trap, std::uint8_t shifts, std::uint8_t scanCode) {
  checkTrap(trap);
  if (trap < 15) throw std::out_of_range("user keys are traps 15-25");
  traps_[trap].userShifts = shifts;
  traps_[trap].userScan = scanCode;
}

bool Keyboard::handlerPending() const {
  return std::any_of(pendingOrder_.begin(), pendingOrder_.end(),
                     [this](int t) { return !traps_[t].running; });
}

void Keyboard::runPendingHandlers() {
  for (;;) {
    auto it = std::find_if(pendingOrder_.begin(), pendingOrder_.end(),
                           [this](int t) { return !traps_[t].running; });
    if (it == pendingOrder_.end()) return;
    const int t = *it;
    pendingOrder_.erase(it);
    Trap& trap = traps_[t];
    trap.pending = false;
    if (!trap.handler) continue;
    trap.running = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{trap.running};
    Handler h = trap.handler;  // a handler may replace itself while it runs
    h();
  }
}

}  // namespace bq
