/*
 * A key press reaches the PC keyboard by one of two routes. keyDown looks up the PC key and either
 * delivers it at once through input_ or, for a key that types, stores its make code and shift bits
 * and leaves the press to the text event. text then makes a press of each character it can
 * convert, using the stored values. dropText_ links the two, so events must be handed over in
 * SDL's order: key down, its text, key up. Until a keyboard is attached, presses are discarded.
 */
#include "hosts/sdl/sdl_keys.h"

#include <string_view>
#include <utility>

#include "platform/keyboard.h"
#include "records/cp437.h"

namespace bq {

namespace {

// Works only while PcKey lists each run in the order of SDL's scancodes: for C, SDL_SCANCODE_C -
// SDL_SCANCODE_A is 2, so keyA + 2 must be keyC.
PcKey offset(PcKey first, int n) {
  return static_cast<PcKey>(static_cast<int>(first) + n);
}

// SDL's scancodes name keys by their place (USB usages), as the PC key table does.
PcKey pcKeyAt(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return offset(PcKey::keyA, sc - SDL_SCANCODE_A);
  // SDL puts 0 after 9, so the 0 key is nine steps past digit1.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
    return offset(PcKey::digit1, sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return offset(PcKey::f1, sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return offset(PcKey::numpad1, sc - SDL_SCANCODE_KP_1);
  // The two scancodes for backslash are the US key and the key that ISO boards have in its stead.
  static constexpr std::pair<SDL_Scancode, PcKey> kOthers[] = {
      {SDL_SCANCODE_ESCAPE, PcKey::escape},
      {SDL_SCANCODE_GRAVE, PcKey::backquote},
      {SDL_SCANCODE_MINUS, PcKey::minus},
      {SDL_SCANCODE_EQUALS, PcKey::equal},
      {SDL_SCANCODE_BACKSPACE, PcKey::backspace},
      {SDL_SCANCODE_TAB, PcKey::tab},
      {SDL_SCANCODE_LEFTBRACKET, PcKey::bracketLeft},
      {SDL_SCANCODE_RIGHTBRACKET, PcKey::bracketRight},
      {SDL_SCANCODE_BACKSLASH, PcKey::backslash},
      {SDL_SCANCODE_NONUSHASH, PcKey::backslash},
      {SDL_SCANCODE_SEMICOLON, PcKey::semicolon},
      {SDL_SCANCODE_APOSTROPHE, PcKey::quote},
      {SDL_SCANCODE_RETURN, PcKey::enter},
      {SDL_SCANCODE_COMMA, PcKey::comma},
      {SDL_SCANCODE_PERIOD, PcKey::period},
      {SDL_SCANCODE_SLASH, PcKey::slash},
      {SDL_SCANCODE_NONUSBACKSLASH, PcKey::intlBackslash},
      {SDL_SCANCODE_SPACE, PcKey::space},
      {SDL_SCANCODE_LSHIFT, PcKey::shiftLeft},
      {SDL_SCANCODE_RSHIFT, PcKey::shiftRight},
      {SDL_SCANCODE_LCTRL, PcKey::controlLeft},
      {SDL_SCANCODE_RCTRL, PcKey::controlRight},
      {SDL_SCANCODE_LALT, PcKey::altLeft},
      {SDL_SCANCODE_RALT, PcKey::altRight},
      {SDL_SCANCODE_CAPSLOCK, PcKey::capsLock},
      {SDL_SCANCODE_NUMLOCKCLEAR, PcKey::numLock},
      {SDL_SCANCODE_SCROLLLOCK, PcKey::scrollLock},
      {SDL_SCANCODE_INSERT, PcKey::insert},
      {SDL_SCANCODE_DELETE, PcKey::del},
      {SDL_SCANCODE_HOME, PcKey::home},
      {SDL_SCANCODE_END, PcKey::end},
      {SDL_SCANCODE_PAGEUP, PcKey::pageUp},
      {SDL_SCANCODE_PAGEDOWN, PcKey::pageDown},
      {SDL_SCANCODE_UP, PcKey::arrowUp},
      {SDL_SCANCODE_LEFT, PcKey::arrowLeft},
      {SDL_SCANCODE_DOWN, PcKey::arrowDown},
      {SDL_SCANCODE_RIGHT, PcKey::arrowRight},
      {SDL_SCANCODE_KP_DIVIDE, PcKey::numpadDivide},
      {SDL_SCANCODE_KP_MULTIPLY, PcKey::numpadMultiply},
      {SDL_SCANCODE_KP_MINUS, PcKey::numpadSubtract},
      {SDL_SCANCODE_KP_PLUS, PcKey::numpadAdd},
      {SDL_SCANCODE_KP_ENTER, PcKey::numpadEnter},
      {SDL_SCANCODE_KP_PERIOD, PcKey::numpadDecimal},
      {SDL_SCANCODE_KP_0, PcKey::numpad0},
  };
  for (const auto& [scancode, key] : kOthers) {
    if (scancode == sc) return key;
  }
  return PcKey::none;
}

// Keys that only change how others type: nothing of their own goes to the PC.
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

}  // namespace

// On a French board the key at the US Q place has sym 'a' and gives keyA. On a Russian board its
// sym is outside a-z, so the place decides and gives keyQ. Digits and signs go by place on every
// layout.
PcKey pcKeyOf(const SDL_Keysym& k) {
  // A layout without Latin letters keeps the keys' US letters.
  if (k.sym >= 'a' && k.sym <= 'z') return offset(PcKey::keyA, static_cast<int>(k.sym - 'a'));
  return pcKeyAt(k.scancode);
}

// The two Shift keys have a bit each, while left and right Ctrl share one, as do the two Alts.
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

void SdlKeys::syncLocks(bool force) {
  const SDL_Keymod mod = SDL_GetModState();
  const auto now =
      static_cast<std::uint8_t>(((mod & KMOD_NUM) ? 1 : 0) | ((mod & KMOD_CAPS) ? 2 : 0));
  // locks_ is empty before the first call, so that call reports even when both locks are off. It
  // is also updated with no keyboard attached, which is why attach has to force the report.
  if (!force && locks_ == now) return;
  locks_ = now;
  if (keyboard_) keyboard_->setLocks(now & 1, now & 2);
}

// Right Alt is AltGr on many layouts: it types a character of its own (AltGr+Q is @ on a
// German keyboard) where Alt only passes the key's own letter through.
bool SdlKeys::altGrText(const SDL_KeyboardEvent& e) {
  const Uint16 mod = e.keysym.mod;
  if (mod & KMOD_MODE) return true;
  if (!(mod & KMOD_RALT) || (mod & KMOD_LALT)) return false;
  SDL_Event next;
  // Peeking leaves the text event queued for text. The range covers all event types, so only the
  // very next event counts: a text further back is not taken for this key's.
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
      next.type != SDL_TEXTINPUT) {
    return false;
  }
  // With right Alt on a US board, Q brings 'q', or 'Q' with Shift ('q' - 'a' + 'A'). Both are the
  // key's own letter, so the press stays an Alt press.
  std::size_t pos = 0;
  const char32_t typed = nextUtf8(next.text.text, pos);
  const char32_t own = static_cast<char32_t>(e.keysym.sym);
  return typed != own && !(own >= 'a' && own <= 'z' && typed == own - 'a' + 'A');
}

bool SdlKeys::keyDown(const SDL_KeyboardEvent& e) {
  const SDL_Scancode sc = e.keysym.scancode;
  const Uint16 mod = e.keysym.mod;
  const bool ctrl = mod & KMOD_CTRL;
  const bool alt = mod & KMOD_ALT;
  // Leaves before dropText_ is touched, so pressing Shift alone does not swallow input-method text
  // that comes next.
  if (isModifierKey(sc)) return false;
  dropText_ = true;
  // A held Alt+Enter repeats, and only the first event may switch, or the window would flip back
  // and forth. The PC gets no press.
  if (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) return !e.repeat;

  const PcKey key = pcKeyOf(e.keysym);
  const std::uint8_t shifts = shiftBits(mod);
  // A typing key without Ctrl and Alt (AltGr is neither) types the character of the user's
  // layout, which comes with the text event; a key the PC lacked may bring text too.
  if ((key == PcKey::none || isTypingKey(key)) && ((!ctrl && !alt) || (alt && altGrText(e)))) {
    // Nothing is pressed yet: a dead key may bring no text at all, and then the PC sees nothing of
    // it.
    dropText_ = false;
    textMake_ = pcKeyInfo(key).make;
    textShifts_ = shifts;
    return false;
  }
  if (keyboard_ && key != PcKey::none) input_.keyDown(*keyboard_, key, shifts);
  return false;
}

void SdlKeys::keyUp(const SDL_KeyboardEvent& e) {
  // A key such as F1 sets dropText_ but brings no text. Clearing it here keeps the next text that
  // arrives on its own from being lost.
  dropText_ = false;
  const SDL_Scancode sc = e.keysym.scancode;
  if ((sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT) && keyboard_)
    input_.altReleased(*keyboard_, shiftBits(e.keysym.mod));
}

void SdlKeys::text(const char* utf8) {
  if (dropText_) {
    dropText_ = false;
    return;
  }
  const std::string_view s(utf8);
  for (std::size_t pos = 0; pos < s.size();) {
    // nextUtf8 moves pos on past the character it reads. One that code page 437 lacks is skipped,
    // and the rest of the text still goes through, each character with the same make code and
    // shifts.
    const auto b = unicodeToCp437(nextUtf8(s, pos));
    if (b && keyboard_) keyboard_->press(KeyPress{*b, textMake_, textShifts_, textMake_});
  }
}

}  // namespace bq
