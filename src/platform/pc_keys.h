#pragma once
// The PC's keyboard as one table for every host: each key by where it sits on the board (as
// DOM KeyboardEvent.code and SDL scancodes name keys), its make code, and what the BIOS puts in
// the keyboard buffer for it alone, with Shift, Ctrl or Alt, and under Caps Lock and Num Lock.
//
// How a host uses it:
//  1. Turn its own key event into a PcKey: pcKeyFromCode(event.code) in a browser, a small
//     scancode map in the SDL host. A host may take the letter keys by the letter the user's
//     layout puts on them (so that Ctrl+Z is Ctrl+Z on a German board); everything else goes
//     by position.
//  2. Turn its modifier and lock state into shift:: bits (locks included).
//  3. Give every key-down (auto-repeats too) to PcKeyInput::keyDown, and the release of the
//     last Alt key to PcKeyInput::altReleased: that presses the key on the Keyboard, which
//     traps it or buffers what the BIOS gives, and types Alt+keypad character codes.
//  A host that knows the user's layout may instead deliver a typing key held without Ctrl and
//  Alt (isTypingKey) with the character its own text input gives (é on a French board), as
//  KeyPress{ch, info.make, shifts, info.make}; make and scan codes stay the key's.
//  The replay tool names keys by PcKeyInfo::name and types characters with pcKeyTyping.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/keyboard.h"

namespace bq {

// The keys of the PC's 102-key board. The letters, the digit row, F1-F12 and the keypad's
// digits run in order, so hosts can map ranges.
// clang-format off
enum class PcKey : std::uint8_t {
  none,
  escape,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  backquote,
  digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9, digit0,
  minus, equal, backspace, tab,
  keyA, keyB, keyC, keyD, keyE, keyF, keyG, keyH, keyI, keyJ, keyK, keyL, keyM,
  keyN, keyO, keyP, keyQ, keyR, keyS, keyT, keyU, keyV, keyW, keyX, keyY, keyZ,
  bracketLeft, bracketRight, backslash, semicolon, quote, enter,
  comma, period, slash, intlBackslash, space,
  shiftLeft, shiftRight, controlLeft, controlRight, altLeft, altRight,
  capsLock, numLock, scrollLock,
  insert, del, home, end, pageUp, pageDown,
  arrowUp, arrowLeft, arrowDown, arrowRight,
  numpadDivide, numpadMultiply, numpadSubtract, numpadAdd, numpadEnter, numpadDecimal,
  numpad1, numpad2, numpad3, numpad4, numpad5, numpad6, numpad7, numpad8, numpad9, numpad0,
  count
};
// clang-format on

enum class PcKeyKind : std::uint8_t {
  letter,    // types a letter: Caps Lock swaps its Shift
  typing,    // another key of the typing block (digits, punctuation, Space)
  keypad,    // a keypad digit or point: Num Lock swaps its Shift; with Alt a character code
  fixed,     // function, cursor, editing and the other keypad keys
  modifier,  // Shift, Ctrl, Alt: nothing of their own reaches the buffer
  lock,      // Caps Lock, Num Lock, Scroll Lock
};

struct PcKeyInfo {
  PcKey key = PcKey::none;
  std::string_view code;  // DOM KeyboardEvent.code
  std::string_view name;  // the replay script's name: the character of a typing key, else a word
  std::uint8_t make = 0;  // make code (scan code set 1; the gray keys without their E0)
  PcKeyKind kind = PcKeyKind::fixed;
  // What the BIOS buffers, as scan code << 8 | character; 0 when it buffers nothing.
  std::uint16_t plain = 0;
  std::uint16_t shifted = 0;
  std::uint16_t ctrl = 0;
  std::uint16_t alt = 0;
};

// Every key, in PcKey order (from PcKey::none + 1).
std::span<const PcKeyInfo> pcKeys();
const PcKeyInfo& pcKeyInfo(PcKey key);
// PcKey::none for codes and names not on the PC's board.
PcKey pcKeyFromCode(std::string_view domCode);
PcKey pcKeyFromName(std::string_view name);

struct TypedBy {
  PcKey key;
  bool shift;
};
// The key that types a character on the PC's US board, and whether it takes Shift; nothing
// for characters no single key types.
std::optional<TypedBy> pcKeyTyping(std::uint8_t ch);

// 0-9 for the keypad's digit keys, -1 for the others.
int keypadDigit(PcKey key);
bool isTypingKey(PcKey key);

// The key press the PC makes of a key held with the shift state `shifts` (shift:: bits). Alt
// wins over Ctrl, Ctrl over Shift, as in the BIOS; make is always the key's, while ch and scan
// are both 0 when the BIOS buffers nothing (Ctrl+1, Alt with a keypad digit).
KeyPress translateKey(PcKey key, std::uint8_t shifts);

// A host's keyboard input: presses keys on the Keyboard and types the character codes that
// Alt and keypad digits make, which the PC delivers when Alt is let go.
class PcKeyInput {
 public:
  void keyDown(Keyboard& keyboard, PcKey key, std::uint8_t shifts);
  void altReleased(Keyboard& keyboard, std::uint8_t shifts);

 private:
  std::uint8_t altCode_ = 0;
  bool altCodeTyped_ = false;
};

}  // namespace bq
