#pragma once
// A web page's keyboard events turned into PC key presses: the event's `code` (the key's
// place on the keyboard) gives the scan code, its `key` (what the user's layout types) the
// character, its modifier state the shift state.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace bq {

// What the page passes on of a KeyboardEvent.
struct DomKeyEvent {
  std::string_view code;  // "KeyQ", "Numpad8", "F2"
  std::string_view key;   // "q", "@", "ArrowUp", "Dead"
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;
  bool capsLock = false;
  bool numLock = false;
  bool repeat = false;
};

// The PC scan code of the key at a DOM code's place; 0 for keys the PC keyboard did not have.
std::uint8_t pcScanOfDomCode(std::string_view code);

// Follows the keys that are held between events (which Shift, Alt for a character typed by its
// code on the keypad) and turns each key event into what the PC's keyboard gives for it.
class DomKeyTranslator {
 public:
  // Nothing for a key that gives the PC nothing (a lone modifier, a dead key).
  std::optional<KeyPress> keyDown(const DomKeyEvent& e);
  std::optional<KeyPress> keyUp(const DomKeyEvent& e);

 private:
  std::uint8_t shiftBits(const DomKeyEvent& e) const;

  bool leftShiftDown_ = false;
  bool rightShiftDown_ = false;
  int altCode_ = 0;
  bool altCodeTyped_ = false;
};

}  // namespace bq
