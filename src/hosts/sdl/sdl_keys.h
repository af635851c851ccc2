#pragma once
// The window's keys: SDL's key and text events turned into the presses of a PC keyboard, through
// the PC key table that every host shares.

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/pc_keys.h"

namespace bq {

class Keyboard;

// The PC key at a key's place; letters go by the letter the user's layout puts there, so that
// Ctrl+Z is Ctrl+Z on a German board. PcKey::none for keys the PC's board did not have.
PcKey pcKeyOf(const SDL_Keysym& key);
// SDL's modifier and lock state as the BIOS's shift bits.
std::uint8_t shiftBits(Uint16 mod);

class SdlKeys {
 public:
  void attach(Keyboard& kb) {
    keyboard_ = &kb;
    syncLocks(true);
  }
  // True when the key asks to switch between a window and full screen (Alt+Enter).
  bool keyDown(const SDL_KeyboardEvent& e);
  void keyUp(const SDL_KeyboardEvent& e);
  void text(const char* utf8);
  // Tells the keyboard the lock keys' state when it changed (or always, when forced).
  void syncLocks(bool force);

 private:
  static bool altGrText(const SDL_KeyboardEvent& e);

  Keyboard* keyboard_ = nullptr;
  PcKeyInput input_;
  // Text events bring the characters of typing keys, and come right after the key's own event.
  // A key delivered from its key event drops the text that follows it; text of an input method
  // arriving on its own goes with the last typing key.
  bool dropText_ = false;
  std::uint8_t textMake_ = 0;
  std::uint8_t textShifts_ = 0;
  std::optional<std::uint8_t> locks_;
};

}  // namespace bq
