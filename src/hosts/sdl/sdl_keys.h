#pragma once
// The window's keys: SDL's key and text events turned into the presses of a PC keyboard.

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace bq {

class Keyboard;

// A key as the BIOS hands it over: character and scan code ({0, 0}: nothing).
struct PcCode {
  std::uint8_t ch;
  std::uint8_t scan;
};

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
  void deliver(PcCode p, std::uint8_t shifts);
  static bool altGrText(const SDL_KeyboardEvent& e);

  Keyboard* keyboard_ = nullptr;
  // Text events bring the characters of typing keys, and come right after the key's own event.
  // A key delivered from its key event drops the text that follows it; text of an input method
  // arriving on its own goes with the last typing key.
  bool dropText_ = false;
  std::uint8_t textScan_ = 0;
  std::uint8_t textShifts_ = 0;
  // A character code typed on the keypad while Alt is held.
  int altCode_ = 0;
  bool altCodeTyped_ = false;
  std::optional<std::uint8_t> locks_;
};

}  // namespace bq
