#include "hosts/sdl/sdl_keys.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace bq {

namespace {

// PC scan codes (set 1) of the letters a-z.
constexpr std::array<std::uint8_t, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                      36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                      31, 20, 22, 47, 17, 45, 21, 44};

// The PC scan code of a physical key; 0 for keys the PC keyboard did not have.
std::uint8_t pcScan(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetterScan[sc - SDL_SCANCODE_A];
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return 2 + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return 59 + (sc - SDL_SCANCODE_F1);
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
      return 1;
    case SDL_SCANCODE_MINUS:
      return 12;
    case SDL_SCANCODE_EQUALS:
      return 13;
    case SDL_SCANCODE_BACKSPACE:
      return 14;
    case SDL_SCANCODE_TAB:
      return 15;
    case SDL_SCANCODE_LEFTBRACKET:
      return 26;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 27;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return 28;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return 29;
    case SDL_SCANCODE_SEMICOLON:
      return 39;
    case SDL_SCANCODE_APOSTROPHE:
      return 40;
    case SDL_SCANCODE_GRAVE:
      return 41;
    case SDL_SCANCODE_LSHIFT:
      return 42;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return 43;
    case SDL_SCANCODE_COMMA:
      return 51;
    case SDL_SCANCODE_PERIOD:
      return 52;
    case SDL_SCANCODE_SLASH:
    case SDL_SCANCODE_KP_DIVIDE:
      return 53;
    case SDL_SCANCODE_RSHIFT:
      return 54;
    case SDL_SCANCODE_KP_MULTIPLY:
      return 55;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return 56;
    case SDL_SCANCODE_SPACE:
      return 57;
    case SDL_SCANCODE_CAPSLOCK:
      return 58;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return 69;
    case SDL_SCANCODE_SCROLLLOCK:
      return 70;
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_KP_7:
      return 71;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_KP_8:
      return 72;
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_KP_9:
      return 73;
    case SDL_SCANCODE_KP_MINUS:
      return 74;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_KP_4:
      return 75;
    case SDL_SCANCODE_KP_5:
      return 76;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_KP_6:
      return 77;
    case SDL_SCANCODE_KP_PLUS:
      return 78;
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_KP_1:
      return 79;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_2:
      return 80;
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_KP_3:
      return 81;
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_KP_0:
      return 82;
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_KP_PERIOD:
      return 83;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 86;
    case SDL_SCANCODE_F11:
      return 87;
    case SDL_SCANCODE_F12:
      return 88;
    default:
      return 0;
  }
}

bool isModifierKey(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_MODE:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// The digit of a keypad key (10 for its point), or -1.
int keypadDigit(SDL_Scancode sc) {
  if (sc == SDL_SCANCODE_KP_0) return 0;
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 1 + (sc - SDL_SCANCODE_KP_1);
  if (sc == SDL_SCANCODE_KP_PERIOD) return 10;
  return -1;
}

std::uint8_t shiftBits(Uint16 mod) {
  std::uint8_t s = 0;
  if (mod & KMOD_RSHIFT) s |= shift::kRightShift;
  if (mod & KMOD_LSHIFT) s |= shift::kLeftShift;
  if (mod & KMOD_CTRL) s |= shift::kCtrl;
  if (mod & KMOD_ALT) s |= shift::kAlt;
  if (mod & KMOD_NUM) s |= shift::kNumLock;
  if (mod & KMOD_CAPS) s |= shift::kCapsLock;
  return s;
}

// The letter a key stands for, or 0. Letters follow the user's layout, so Alt+Q is Alt+Q
// wherever the layout puts the Q; a layout without Latin letters keeps the keys' US letters.
char letterOf(const SDL_Keysym& k) {
  if (k.sym >= 'a' && k.sym <= 'z') return static_cast<char>(k.sym);
  if (k.sym >= 0x80 && k.sym < SDLK_SCANCODE_MASK && k.scancode >= SDL_SCANCODE_A &&
      k.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (k.scancode - SDL_SCANCODE_A));
  }
  return 0;
}

// The PC scan code of a key; a letter has the code of that letter's key on the PC.
std::uint8_t keyScan(const SDL_Keysym& k) {
  const char letter = letterOf(k);
  return letter ? kLetterScan[letter - 'a'] : pcScan(k.scancode);
}

// The extended codes the BIOS gives the cursor keys with Ctrl, indexed by scan code - 71.
constexpr std::array<std::uint8_t, 13> kCtrlCursor = {119, 141, 132, 142, 115, 143, 116,
                                                      144, 117, 145, 118, 146, 147};

// Keys whose code does not depend on the layout: function, cursor, keypad and editing keys.
// Nothing when the key is not one of them; {0, 0} when it is but the PC gives nothing.
std::optional<PcCode> fixedKey(SDL_Scancode sc, std::uint8_t scan, Uint16 mod) {
  const bool shifted = mod & KMOD_SHIFT;
  const bool ctrl = mod & KMOD_CTRL;
  const bool alt = mod & KMOD_ALT;
  auto extended = [](int code) { return PcCode{0, static_cast<std::uint8_t>(code)}; };

  if ((sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)) {
    const int n = sc - SDL_SCANCODE_F1;
    return extended((alt ? 104 : ctrl ? 94 : shifted ? 84 : 59) + n);
  }
  if (sc == SDL_SCANCODE_F11 || sc == SDL_SCANCODE_F12) {
    const int n = sc - SDL_SCANCODE_F11;
    return extended((alt ? 139 : ctrl ? 137 : shifted ? 135 : 133) + n);
  }

  const int digit = keypadDigit(sc);
  const bool cursorBlock = sc == SDL_SCANCODE_HOME || sc == SDL_SCANCODE_END ||
                           sc == SDL_SCANCODE_PAGEUP || sc == SDL_SCANCODE_PAGEDOWN ||
                           sc == SDL_SCANCODE_UP || sc == SDL_SCANCODE_DOWN ||
                           sc == SDL_SCANCODE_LEFT || sc == SDL_SCANCODE_RIGHT ||
                           sc == SDL_SCANCODE_INSERT || sc == SDL_SCANCODE_DELETE;
  if (cursorBlock || digit >= 0) {
    if (ctrl) return extended(kCtrlCursor[scan - 71]);
    if (alt) return extended(cursorBlock ? scan + 80 : 0);
    // Num Lock turns the keypad into digits; Shift turns it back for one key.
    if (digit >= 0 && ((mod & KMOD_NUM) != 0) != shifted) {
      return PcCode{static_cast<std::uint8_t>(digit == 10 ? '.' : '0' + digit), scan};
    }
    return extended(scan);
  }

  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return PcCode{static_cast<std::uint8_t>(ctrl ? 10 : 13), 28};
    case SDL_SCANCODE_ESCAPE:
      return alt ? extended(1) : PcCode{27, 1};
    case SDL_SCANCODE_BACKSPACE:
      if (alt) return extended(14);
      return PcCode{static_cast<std::uint8_t>(ctrl ? 127 : 8), 14};
    case SDL_SCANCODE_TAB:
      if (alt) return extended(165);
      if (ctrl) return extended(148);
      return shifted ? extended(15) : PcCode{9, 15};
    case SDL_SCANCODE_KP_DIVIDE:
      return alt ? extended(164) : ctrl ? extended(149) : PcCode{'/', 53};
    case SDL_SCANCODE_KP_MULTIPLY:
      return alt ? extended(55) : ctrl ? extended(150) : PcCode{'*', 55};
    case SDL_SCANCODE_KP_MINUS:
      return alt ? extended(74) : ctrl ? extended(142) : PcCode{'-', 74};
    case SDL_SCANCODE_KP_PLUS:
      return alt ? extended(78) : ctrl ? extended(144) : PcCode{'+', 78};
    default:
      return std::nullopt;
  }
}

// Ctrl with a typing key: the control characters.
PcCode ctrlKey(const SDL_Keysym& k) {
  const std::uint8_t scan = keyScan(k);
  if (const char letter = letterOf(k)) return {static_cast<std::uint8_t>(letter - 'a' + 1), scan};
  switch (k.sym) {
    case '[':
      return {27, scan};
    case '\\':
      return {28, scan};
    case ']':
      return {29, scan};
    case '6':
      return {30, scan};
    case '-':
      return {31, scan};
    case '2':
      return {0, scan};
    case ' ':
      return {' ', scan};
    default:
      return {0, 0};
  }
}

// Alt with a typing key: extended codes.
PcCode altKey(const SDL_Keysym& k) {
  const std::uint8_t scan = keyScan(k);
  if (letterOf(k)) return {0, scan};
  if (scan >= 2 && scan <= 13) return {0, static_cast<std::uint8_t>(scan + 118)};  // 1-0, -, =
  if (scan == 57) return {' ', scan};
  return {0, scan};
}

}  // namespace

void SdlKeys::syncLocks(bool force) {
  const SDL_Keymod mod = SDL_GetModState();
  const auto now =
      static_cast<std::uint8_t>(((mod & KMOD_NUM) ? 1 : 0) | ((mod & KMOD_CAPS) ? 2 : 0));
  if (!force && locks_ == now) return;
  locks_ = now;
  if (keyboard_) keyboard_->setLocks(now & 1, now & 2);
}

void SdlKeys::deliver(PcCode p, std::uint8_t shifts) {
  if ((p.ch == 0 && p.scan == 0) || !keyboard_) return;
  keyboard_->press(KeyPress{p.ch, p.scan, shifts});
}

// Right Alt is AltGr on many layouts: it types a character of its own (AltGr+Q is @ on a
// German keyboard) where Alt only passes the key's own letter through.
bool SdlKeys::altGrText(const SDL_KeyboardEvent& e) {
  const Uint16 mod = e.keysym.mod;
  if (mod & KMOD_MODE) return true;
  if (!(mod & KMOD_RALT) || (mod & KMOD_LALT)) return false;
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
      next.type != SDL_TEXTINPUT) {
    return false;
  }
  std::size_t pos = 0;
  const char32_t typed = nextUtf8(next.text.text, pos);
  const char32_t own = static_cast<char32_t>(e.keysym.sym);
  return typed != own && !(own >= 'a' && own <= 'z' && typed == own - 'a' + 'A');
}

bool SdlKeys::keyDown(const SDL_KeyboardEvent& e) {
  const SDL_Scancode sc = e.keysym.scancode;
  const Uint16 mod = e.keysym.mod;
  const std::uint8_t shifts = shiftBits(mod);
  const bool ctrl = mod & KMOD_CTRL;
  const bool alt = mod & KMOD_ALT;
  if (isModifierKey(sc)) return false;
  dropText_ = true;

  if (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) return !e.repeat;
  // Alt and keypad digits type a character by its code, which comes when Alt is let go.
  if (alt && !ctrl && keypadDigit(sc) >= 0 && keypadDigit(sc) <= 9) {
    altCode_ = (altCode_ * 10 + keypadDigit(sc)) % 1000;
    altCodeTyped_ = true;
    return false;
  }
  const std::uint8_t scan = pcScan(sc);
  if (auto fixed = fixedKey(sc, scan, mod)) {
    deliver(*fixed, shifts);
    return false;
  }
  if (alt && !altGrText(e)) {
    deliver(altKey(e.keysym), shifts);
    return false;
  }
  if (ctrl && !alt) {
    deliver(ctrlKey(e.keysym), shifts);
    return false;
  }
  // A typing key: its character, in the user's layout, comes with the text event.
  dropText_ = false;
  textScan_ = keyScan(e.keysym);
  textShifts_ = shifts;
  return false;
}

void SdlKeys::keyUp(const SDL_KeyboardEvent& e) {
  dropText_ = false;
  const SDL_Scancode sc = e.keysym.scancode;
  if ((sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT) && altCodeTyped_) {
    if (altCode_ % 256 != 0) {
      deliver({static_cast<std::uint8_t>(altCode_ % 256), 0}, shiftBits(e.keysym.mod));
    }
    altCode_ = 0;
    altCodeTyped_ = false;
  }
}

void SdlKeys::text(const char* utf8) {
  if (dropText_) {
    dropText_ = false;
    return;
  }
  const std::string_view s(utf8);
  for (std::size_t pos = 0; pos < s.size();) {
    if (auto b = unicodeToCp437(nextUtf8(s, pos))) deliver({*b, textScan_}, textShifts_);
  }
}

}  // namespace bq
