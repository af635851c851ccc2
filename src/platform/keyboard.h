#pragma once
// The PC keyboard as a program sees it: a 15-key type-ahead buffer of (character, scan code)
// pairs, the shift state, and key traps whose handlers run at check points.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace bq {

// Shift-state bits as the BIOS keeps them.
namespace shift {
inline constexpr std::uint8_t kShift = 0x03;  // either Shift key
inline constexpr std::uint8_t kRightShift = 0x01;
inline constexpr std::uint8_t kLeftShift = 0x02;
inline constexpr std::uint8_t kCtrl = 0x04;
inline constexpr std::uint8_t kAlt = 0x08;
inline constexpr std::uint8_t kNumLock = 0x20;
inline constexpr std::uint8_t kCapsLock = 0x40;
}  // namespace shift

// Scan codes the game cares about.
namespace scan {
inline constexpr std::uint8_t kDigit0 = 11;  // the main row's 0
inline constexpr std::uint8_t kEnter = 28;
inline constexpr std::uint8_t kF1 = 59;  // F1-F10 are 59-68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kInsert = 82;
}  // namespace scan

// A key as the keyboard interrupt sees it: what the BIOS would buffer, and the key itself.
struct KeyPress {
  std::uint8_t ch = 0;      // code page 437 character; 0 for an extended key
  std::uint8_t scan = 0;    // scan code buffered (Shift+F10: 93); ch and scan 0: nothing
  std::uint8_t shifts = 0;  // shift state when it was pressed (shift:: bits)
  std::uint8_t make = 0;    // make code of the key pressed (F10: 68, whatever the shifts)
};

inline constexpr int kKeyBufferSize = 15;
inline constexpr int kTrapCount = 25;  // 1-10 F1-F10, 11-14 arrows, 15-25 user keys

class Keyboard {
 public:
  using Handler = std::function<void()>;

  // A key press from the host: it is trapped when an enabled trap matches it (true), otherwise
  // what it types goes to the buffer (dropped when the buffer is full, as the BIOS does).
  bool press(KeyPress key);
  void setLocks(bool numLock, bool capsLock);
  std::uint8_t lockState() const { return locks_; }

  bool keyWaiting() const { return !buffer_.empty(); }
  std::optional<KeyPress> take();
  int buffered() const { return static_cast<int>(buffer_.size()); }

  void setHandler(int trap, Handler handler);
  void enableTrap(int trap);
  // A trap switched off forgets a press that is still waiting for its check point.
  void disableTrap(int trap);
  bool trapEnabled(int trap) const;
  void defineUserKey(int trap, std::uint8_t shifts, std::uint8_t scanCode);

  // A check point: runs, once each, the handlers of trapped keys that were pressed. A handler's
  // own key pressed again while it runs waits until it has returned.
  void runPendingHandlers();
  bool handlerPending() const;

 private:
  struct Trap {
    Handler handler;
    bool enabled = false;
    bool pending = false;
    bool running = false;
    std::uint8_t userShifts = 0;
    std::uint8_t userScan = 0;  // 0: no user key defined
  };
  std::optional<int> matchTrap(const KeyPress& key) const;

  std::deque<KeyPress> buffer_;
  std::array<Trap, kTrapCount + 1> traps_{};  // index 0 unused
  std::deque<int> pendingOrder_;
  std::uint8_t locks_ = 0;
};

}  // namespace bq
