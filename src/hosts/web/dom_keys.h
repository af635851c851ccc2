#pragma once
// A web page's keyboard events turned into PC key presses through the PC key table every host
// shares: the event's `code` (the key's place) gives the key, its `key` (what the user's layout
// types) the character of a typing key, its modifier state the shift bits.

#include <cstdint>
#include <string_view>

#include "platform/pc_keys.h"

namespace bq {

class Keyboard;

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
};

// The PC key of an event; letters go by the letter the user's layout puts on the key, so that
// Alt+Q is Alt+Q on a French board. PcKey::none for keys the PC's board did not have.
PcKey pcKeyOf(const DomKeyEvent& e);

// Presses on the PC's keyboard what each key event gives, following which Shift is held and
// Alt's character codes typed on the keypad.
class DomKeys {
 public:
  void keyDown(Keyboard& keyboard, const DomKeyEvent& e);
  void keyUp(Keyboard& keyboard, const DomKeyEvent& e);
  // The event's modifier and lock state as the BIOS's shift bits.
  std::uint8_t shiftBits(const DomKeyEvent& e) const;

 private:
  PcKeyInput input_;
  bool leftShiftDown_ = false;
  bool rightShiftDown_ = false;
};

}  // namespace bq
