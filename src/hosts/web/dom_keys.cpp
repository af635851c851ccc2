#include "hosts/web/dom_keys.h"

#include <optional>

#include "platform/keyboard.h"
#include "records/cp437.h"

namespace bq {

namespace {

// The one character a `key` stands for, or nothing for a named key ("Enter", "Dead").
std::optional<char32_t> typedChar(std::string_view key) {
  std::size_t pos = 0;
  const char32_t c = nextUtf8(key, pos);
  if (key.empty() || pos != key.size()) return std::nullopt;
  return c;
}

}  // namespace

PcKey pcKeyOf(const DomKeyEvent& e) {
  const PcKey atPlace = pcKeyFromCode(e.code);
  if (pcKeyInfo(atPlace).kind == PcKeyKind::letter) {
    if (const auto c = typedChar(e.key)) {
      const char32_t lower = *c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c;
      if (lower >= 'a' && lower <= 'z') {
        return static_cast<PcKey>(static_cast<int>(PcKey::keyA) + static_cast<int>(lower - 'a'));
      }
    }
  }
  return atPlace;
}

std::uint8_t DomKeys::shiftBits(const DomKeyEvent& e) const {
  std::uint8_t s = 0;
  if (e.shift) {
    if (rightShiftDown_) s |= shift::kRightShift;
    if (leftShiftDown_ || !rightShiftDown_) s |= shift::kLeftShift;
  }
  // AltGr, which some systems report as Ctrl and Alt, is neither to the PC.
  if (e.ctrl && !e.altGraph) s |= shift::kCtrl;
  if (e.alt && !e.altGraph) s |= shift::kAlt;
  if (e.numLock) s |= shift::kNumLock;
  if (e.capsLock) s |= shift::kCapsLock;
  return s;
}

void DomKeys::keyDown(Keyboard& keyboard, const DomKeyEvent& e) {
  if (e.code == "ShiftLeft") leftShiftDown_ = true;
  if (e.code == "ShiftRight") rightShiftDown_ = true;
  if (!e.shift) leftShiftDown_ = rightShiftDown_ = false;
  // A dead key or an input method's key types nothing yet.
  if (e.key == "Dead" || e.key == "Process" || e.key == "AltGraph") return;
  const PcKey key = pcKeyOf(e);
  const std::uint8_t shifts = shiftBits(e);
  // A typing key without Ctrl and Alt types the character of the user's layout; so does a key
  // the PC lacked that types one.
  if ((key == PcKey::none || isTypingKey(key)) && !(shifts & (shift::kCtrl | shift::kAlt))) {
    const auto c = typedChar(e.key);
    const auto b = c ? unicodeToCp437(*c) : std::nullopt;
    if (!b) return;
    std::uint8_t make = pcKeyInfo(key).make;
    std::uint8_t held = shifts;
    // Text with no key of its own (a soft keyboard's): the key of the US board that types it,
    // with Shift where that key needs it.
    if (e.code.empty()) {
      if (const auto by = pcKeyTyping(*b)) {
        make = pcKeyInfo(by->key).make;
        if (by->shift) held |= shift::kLeftShift;
      }
    }
    keyboard.press(KeyPress{*b, make, held, make});
    return;
  }
  input_.keyDown(keyboard, key, shifts);
}

void DomKeys::keyUp(Keyboard& keyboard, const DomKeyEvent& e) {
  if (e.code == "ShiftLeft") leftShiftDown_ = false;
  if (e.code == "ShiftRight") rightShiftDown_ = false;
  if (e.code == "AltLeft" || e.code == "AltRight") input_.altReleased(keyboard, shiftBits(e));
}

}  // namespace bq
