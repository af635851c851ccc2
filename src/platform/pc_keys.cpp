/*
 * Turns a physical key and the shift state into the character and scan code a BIOS program would
 * read. One constant table, built at compile time by small row helpers, gives each key its make
 * code, its kind and four codes: alone, with Shift, with Ctrl and with Alt. The lookups search or
 * index that table, and translateKey picks one of the four codes. PcKeyInput passes the result to
 * the Keyboard and gathers the digits typed on the keypad with Alt held, which become one
 * character when altReleased is called.
 */
#include "platform/pc_keys.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace bq {

namespace {

// Packs the scan code into the high byte and the character into the low one, so word(0x15, 'y') is
// 0x1579. A low byte of 0 marks an extended key.
constexpr std::uint16_t word(int scan, int ch = 0) {
  return static_cast<std::uint16_t>(scan << 8 | ch);
}

using Kind = PcKeyKind;

// The letters, by their lower-case character.
constexpr PcKeyInfo letter(PcKey key, std::string_view code, std::string_view name, int make) {
  // The other characters are worked out from this one: 'c' (99) gives 'C' (67) and, with Ctrl, 3.
  // The name must therefore be a single lower-case ASCII letter.
  const int c = static_cast<unsigned char>(name[0]);
  return {key,
          code,
          name,
          static_cast<std::uint8_t>(make),
          Kind::letter,
          word(make, c),
          word(make, c - 'a' + 'A'),
          word(make, c - 'a' + 1),
          word(make)};
}

// A key of the typing block: its two characters, its control character (0: none) and, with
// Alt, the extended code (0: the key's own scan code).
constexpr PcKeyInfo typing(PcKey key, std::string_view code, std::string_view name, int make,
                           int shifted, int ctrl = -1, int altScan = 0) {
  // A negative ctrl gives code 0, so the key buffers nothing with Ctrl, while a ctrl of 0 still
  // carries the scan code: Ctrl+2 is 0x0300. The digits pass an altScan, so Alt+1 is 0x7800; the
  // backquote passes none and gets 0x2900 from its own make code.
  return {key,
          code,
          name,
          static_cast<std::uint8_t>(make),
          Kind::typing,
          word(make, static_cast<unsigned char>(name[0])),
          word(make, shifted),
          ctrl < 0 ? std::uint16_t{0} : word(make, ctrl),
          word(altScan != 0 ? altScan : make)};
}

// An extended key: the same code alone and with Shift, its own with Ctrl and with Alt.
constexpr PcKeyInfo extended(PcKey key, std::string_view code, std::string_view name, int make,
                             int ctrlScan, int altScan) {
  // The character is 0 in all four codes, so only the scan code tells them apart: Right is 0x4D00,
  // with Ctrl 0x7400 and with Alt 0x9D00.
  return {key,          code,       name,       static_cast<std::uint8_t>(make),
          Kind::fixed,  word(make), word(make), word(ctrlScan),
          word(altScan)};
}

// A digit or the point of the keypad: a cursor key, or its character with Shift (Num Lock
// swaps the two); with Alt it types a character code instead.
constexpr PcKeyInfo keypad(PcKey key, std::string_view code, std::string_view name, int make,
                           int ch, int ctrlScan) {
  // The last 0 means that Alt with this key buffers nothing by itself; for a digit, keyDown adds
  // it to the character code instead. The kind is what makes translateKey apply Num Lock.
  return {key,
          code,
          name,
          static_cast<std::uint8_t>(make),
          Kind::keypad,
          word(make),
          word(make, ch),
          word(ctrlScan),
          0};
}

// Takes bare scan codes for Shift, Ctrl and Alt. F10 is 0x44 alone and 0x5D (93) with Shift, but
// its make code stays 0x44, and that is what a key trap compares.
constexpr PcKeyInfo functionKey(PcKey key, std::string_view code, std::string_view name, int make,
                                int shifted, int ctrl, int alt) {
  return {key,         code,       name,          static_cast<std::uint8_t>(make),
          Kind::fixed, word(make), word(shifted), word(ctrl),
          word(alt)};
}

// For keys whose codes follow no common pattern. Unlike the other helpers it takes finished codes,
// so each must go through word: a bare scan code would land in the low byte and be read as a
// character.
constexpr PcKeyInfo plainKey(PcKey key, std::string_view code, std::string_view name, int make,
                             std::uint16_t plain, std::uint16_t shifted, std::uint16_t ctrl,
                             std::uint16_t alt) {
  return {key, code, name, static_cast<std::uint8_t>(make), Kind::fixed, plain, shifted, ctrl, alt};
}

// A row with no codes at all, for the modifiers, the locks and the "none" entry. keyDown returns
// early for these, so they never reach the Keyboard from there.
constexpr PcKeyInfo silent(PcKey key, std::string_view code, std::string_view name, int make,
                           Kind kind) {
  return {key, code, name, static_cast<std::uint8_t>(make), kind, 0, 0, 0, 0};
}

using K = PcKey;

// The codes are those of the AT's enhanced BIOS, as a program reading the keyboard through
// the BIOS (character 0 and the scan code for an extended key) receives them.
constexpr std::array<PcKeyInfo, static_cast<std::size_t>(PcKey::count)> kKeys = {{
    silent(K::none, "", "", 0, Kind::fixed),
    plainKey(K::escape, "Escape", "Esc", 0x01, word(0x01, 27), word(0x01, 27), word(0x01, 27),
             word(0x01)),
    functionKey(K::f1, "F1", "F1", 0x3B, 0x54, 0x5E, 0x68),
    functionKey(K::f2, "F2", "F2", 0x3C, 0x55, 0x5F, 0x69),
    functionKey(K::f3, "F3", "F3", 0x3D, 0x56, 0x60, 0x6A),
    functionKey(K::f4, "F4", "F4", 0x3E, 0x57, 0x61, 0x6B),
    functionKey(K::f5, "F5", "F5", 0x3F, 0x58, 0x62, 0x6C),
    functionKey(K::f6, "F6", "F6", 0x40, 0x59, 0x63, 0x6D),
    functionKey(K::f7, "F7", "F7", 0x41, 0x5A, 0x64, 0x6E),
    functionKey(K::f8, "F8", "F8", 0x42, 0x5B, 0x65, 0x6F),
    functionKey(K::f9, "F9", "F9", 0x43, 0x5C, 0x66, 0x70),
    functionKey(K::f10, "F10", "F10", 0x44, 0x5D, 0x67, 0x71),
    // F11 and F12 came with the enhanced board: their codes differ from their make codes.
    plainKey(K::f11, "F11", "F11", 0x57, word(0x85), word(0x87), word(0x89), word(0x8B)),
    plainKey(K::f12, "F12", "F12", 0x58, word(0x86), word(0x88), word(0x8A), word(0x8C)),
    typing(K::backquote, "Backquote", "`", 0x29, '~'),
    typing(K::digit1, "Digit1", "1", 0x02, '!', -1, 0x78),
    typing(K::digit2, "Digit2", "2", 0x03, '@', 0, 0x79),
    typing(K::digit3, "Digit3", "3", 0x04, '#', -1, 0x7A),
    typing(K::digit4, "Digit4", "4", 0x05, '$', -1, 0x7B),
    typing(K::digit5, "Digit5", "5", 0x06, '%', -1, 0x7C),
    typing(K::digit6, "Digit6", "6", 0x07, '^', 0x1E, 0x7D),
    typing(K::digit7, "Digit7", "7", 0x08, '&', -1, 0x7E),
    typing(K::digit8, "Digit8", "8", 0x09, '*', -1, 0x7F),
    typing(K::digit9, "Digit9", "9", 0x0A, '(', -1, 0x80),
    typing(K::digit0, "Digit0", "0", 0x0B, ')', -1, 0x81),
    typing(K::minus, "Minus", "-", 0x0C, '_', 0x1F, 0x82),
    typing(K::equal, "Equal", "=", 0x0D, '+', -1, 0x83),
    plainKey(K::backspace, "Backspace", "Backspace", 0x0E, word(0x0E, 8), word(0x0E, 8),
             word(0x0E, 127), word(0x0E)),
    plainKey(K::tab, "Tab", "Tab", 0x0F, word(0x0F, 9), word(0x0F), word(0x94), word(0xA5)),
    letter(K::keyA, "KeyA", "a", 0x1E),
    letter(K::keyB, "KeyB", "b", 0x30),
    letter(K::keyC, "KeyC", "c", 0x2E),
    letter(K::keyD, "KeyD", "d", 0x20),
    letter(K::keyE, "KeyE", "e", 0x12),
    letter(K::keyF, "KeyF", "f", 0x21),
    letter(K::keyG, "KeyG", "g", 0x22),
    letter(K::keyH, "KeyH", "h", 0x23),
    letter(K::keyI, "KeyI", "i", 0x17),
    letter(K::keyJ, "KeyJ", "j", 0x24),
    letter(K::keyK, "KeyK", "k", 0x25),
    letter(K::keyL, "KeyL", "l", 0x26),
    letter(K::keyM, "KeyM", "m", 0x32),
    letter(K::keyN, "KeyN", "n", 0x31),
    letter(K::keyO, "KeyO", "o", 0x18),
    letter(K::keyP, "KeyP", "p", 0x19),
    letter(K::keyQ, "KeyQ", "q", 0x10),
    letter(K::keyR, "KeyR", "r", 0x13),
    letter(K::keyS, "KeyS", "s", 0x1F),
    letter(K::keyT, "KeyT", "t", 0x14),
    letter(K::keyU, "KeyU", "u", 0x16),
    letter(K::keyV, "KeyV", "v", 0x2F),
    letter(K::keyW, "KeyW", "w", 0x11),
    letter(K::keyX, "KeyX", "x", 0x2D),
    letter(K::keyY, "KeyY", "y", 0x15),
    letter(K::keyZ, "KeyZ", "z", 0x2C),
    typing(K::bracketLeft, "BracketLeft", "[", 0x1A, '{', 0x1B),
    typing(K::bracketRight, "BracketRight", "]", 0x1B, '}', 0x1D),
    typing(K::backslash, "Backslash", "\\", 0x2B, '|', 0x1C),
    typing(K::semicolon, "Semicolon", ";", 0x27, ':'),
    typing(K::quote, "Quote", "'", 0x28, '"'),
    plainKey(K::enter, "Enter", "Enter", 0x1C, word(0x1C, 13), word(0x1C, 13), word(0x1C, 10),
             word(0x1C)),
    typing(K::comma, "Comma", ",", 0x33, '<'),
    typing(K::period, "Period", ".", 0x34, '>'),
    typing(K::slash, "Slash", "/", 0x35, '?'),
    // The 102nd key, beside the left Shift; the BIOS treats it as a second backslash key.
    {K::intlBackslash, "IntlBackslash", "IntlBackslash", 0x56, Kind::typing, word(0x56, '\\'),
     word(0x56, '|'), 0, 0},
    {K::space, "Space", "Space", 0x39, Kind::typing, word(0x39, ' '), word(0x39, ' '),
     word(0x39, ' '), word(0x39, ' ')},
    silent(K::shiftLeft, "ShiftLeft", "LeftShift", 0x2A, Kind::modifier),
    silent(K::shiftRight, "ShiftRight", "RightShift", 0x36, Kind::modifier),
    silent(K::controlLeft, "ControlLeft", "LeftCtrl", 0x1D, Kind::modifier),
    silent(K::controlRight, "ControlRight", "RightCtrl", 0x1D, Kind::modifier),
    silent(K::altLeft, "AltLeft", "LeftAlt", 0x38, Kind::modifier),
    silent(K::altRight, "AltRight", "RightAlt", 0x38, Kind::modifier),
    silent(K::capsLock, "CapsLock", "CapsLock", 0x3A, Kind::lock),
    silent(K::numLock, "NumLock", "NumLock", 0x45, Kind::lock),
    silent(K::scrollLock, "ScrollLock", "ScrollLock", 0x46, Kind::lock),
    // The gray cursor block: the make codes of the keypad's keys (behind an E0 prefix).
    extended(K::insert, "Insert", "Insert", 0x52, 0x92, 0xA2),
    extended(K::del, "Delete", "Delete", 0x53, 0x93, 0xA3),
    extended(K::home, "Home", "Home", 0x47, 0x77, 0x97),
    extended(K::end, "End", "End", 0x4F, 0x75, 0x9F),
    extended(K::pageUp, "PageUp", "PgUp", 0x49, 0x84, 0x99),
    extended(K::pageDown, "PageDown", "PgDn", 0x51, 0x76, 0xA1),
    extended(K::arrowUp, "ArrowUp", "Up", 0x48, 0x8D, 0x98),
    extended(K::arrowLeft, "ArrowLeft", "Left", 0x4B, 0x73, 0x9B),
    extended(K::arrowDown, "ArrowDown", "Down", 0x50, 0x91, 0xA0),
    extended(K::arrowRight, "ArrowRight", "Right", 0x4D, 0x74, 0x9D),
    plainKey(K::numpadDivide, "NumpadDivide", "KP/", 0x35, word(0x35, '/'), word(0x35, '/'),
             word(0x95), word(0xA4)),
    plainKey(K::numpadMultiply, "NumpadMultiply", "KP*", 0x37, word(0x37, '*'), word(0x37, '*'),
             word(0x96), word(0x37)),
    plainKey(K::numpadSubtract, "NumpadSubtract", "KP-", 0x4A, word(0x4A, '-'), word(0x4A, '-'),
             word(0x8E), word(0x4A)),
    plainKey(K::numpadAdd, "NumpadAdd", "KP+", 0x4E, word(0x4E, '+'), word(0x4E, '+'), word(0x90),
             word(0x4E)),
    plainKey(K::numpadEnter, "NumpadEnter", "KPEnter", 0x1C, word(0x1C, 13), word(0x1C, 13),
             word(0x1C, 10), word(0xA6)),
    keypad(K::numpadDecimal, "NumpadDecimal", "KP.", 0x53, '.', 0x93),
    keypad(K::numpad1, "Numpad1", "KP1", 0x4F, '1', 0x75),
    keypad(K::numpad2, "Numpad2", "KP2", 0x50, '2', 0x91),
    keypad(K::numpad3, "Numpad3", "KP3", 0x51, '3', 0x76),
    keypad(K::numpad4, "Numpad4", "KP4", 0x4B, '4', 0x73),
    keypad(K::numpad5, "Numpad5", "KP5", 0x4C, '5', 0x8F),
    keypad(K::numpad6, "Numpad6", "KP6", 0x4D, '6', 0x74),
    keypad(K::numpad7, "Numpad7", "KP7", 0x47, '7', 0x77),
    keypad(K::numpad8, "Numpad8", "KP8", 0x48, '8', 0x8D),
    keypad(K::numpad9, "Numpad9", "KP9", 0x49, '9', 0x84),
    keypad(K::numpad0, "Numpad0", "KP0", 0x52, '0', 0x92),
}};

// pcKeyInfo uses a key's enum value as its index, so a row out of place would give one key the
// codes of another. Passing also proves that PcKey::none is 0, which lets pcKeys skip exactly that
// row.
constexpr bool inPcKeyOrder() {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (static_cast<std::size_t>(kKeys[i].key) != i) return false;
  }
  return true;
}
static_assert(inPcKeyOrder(), "the key table must list the keys in PcKey order");

}  // namespace

// Leaves out row 0, the "none" entry, so that loops see real keys only. The span points into the
// constant table and stays valid for the whole run.
std::span<const PcKeyInfo> pcKeys() {
  return std::span<const PcKeyInfo>(kKeys).subspan(1);
}

// A value beyond the table gets the "none" row, whose codes are all 0, so translating it gives a
// press that buffers nothing.
const PcKeyInfo& pcKeyInfo(PcKey key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeys.size() ? kKeys[i] : kKeys[0];
}

// Compares the whole code, with upper and lower case distinct. An unknown code gives PcKey::none,
// which keyDown ignores, so a caller may pass the result straight on.
PcKey pcKeyFromCode(std::string_view domCode) {
  for (const PcKeyInfo& k : pcKeys()) {
    if (k.code == domCode) return k.key;
  }
  return PcKey::none;
}

// Letters are listed by their lower-case character, so "y" is found and "Y" is not; pcKeyTyping
// finds 'Y' as the same key with Shift.
PcKey pcKeyFromName(std::string_view name) {
  for (const PcKeyInfo& k : pcKeys()) {
    if (k.name == name) return k.key;
  }
  return PcKey::none;
}

// Finds the key that types a character and whether it needs Shift: '|' gives the backslash key
// with true. A character outside the table's typing keys, such as é, gives nullopt.
std::optional<TypedBy> pcKeyTyping(std::uint8_t ch) {
  // The first key that has it: the backslash key before the 102nd key.
  for (const PcKeyInfo& k : pcKeys()) {
    // Without this test character 0 would match F1, whose code has 0 in its low byte, and 13 would
    // match Enter. Keypad keys are passed over too, so '8' means the key of the main row.
    if (k.kind != Kind::letter && k.kind != Kind::typing) continue;
    // The plain code is tried first, so Space, which types the same with Shift, is reported
    // without it.
    if ((k.plain & 0xFF) == ch) return TypedBy{k.key, false};
    if ((k.shifted & 0xFF) == ch) return TypedBy{k.key, true};
  }
  return std::nullopt;
}

// Gives 0-9 for the keypad's digits and -1 for any other key, its decimal point included. The 0
// key needs its own test because it stands after 9 in PcKey; the others count up from numpad1, so
// numpad5 gives 1 + 4.
int keypadDigit(PcKey key) {
  if (key == PcKey::numpad0) return 0;
  if (key >= PcKey::numpad1 && key <= PcKey::numpad9)
    return 1 + static_cast<int>(key) - static_cast<int>(PcKey::numpad1);
  return -1;
}

// True for the same two kinds that pcKeyTyping searches. Space counts, but Enter, Tab and the
// keypad do not, although they can yield characters.
bool isTypingKey(PcKey key) {
  const Kind kind = pcKeyInfo(key).kind;
  return kind == Kind::letter || kind == Kind::typing;
}

// Alt wins over Ctrl and Ctrl over Shift, so Ctrl+Alt+Right gives Alt's code, 0x9D00. The lock
// keys matter only when neither Alt nor Ctrl is held.
KeyPress translateKey(PcKey key, std::uint8_t shifts) {
  const PcKeyInfo& k = pcKeyInfo(key);
  std::uint16_t code = 0;
  if (shifts & shift::kAlt) {
    code = k.alt;
  } else if (shifts & shift::kCtrl) {
    code = k.ctrl;
  } else {
    bool shifted = (shifts & shift::kShift) != 0;
    // A lock reverses Shift instead of adding to it: Shift+A under Caps Lock types 'a', and Shift
    // with keypad 8 under Num Lock is the up arrow again. Caps Lock touches letters only, so the
    // digits keep their characters.
    if (k.kind == Kind::letter && (shifts & shift::kCapsLock)) shifted = !shifted;
    if (k.kind == Kind::keypad && (shifts & shift::kNumLock)) shifted = !shifted;
    code = shifted ? k.shifted : k.plain;
  }
  // Splits the code back into character and scan code. The make code goes along unchanged, so
  // Shift+F10 carries scan 93 and make 68, and a trap on F10 still matches.
  return KeyPress{static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8),
                  shifts, k.make};
}

void PcKeyInput::keyDown(Keyboard& keyboard, PcKey key, std::uint8_t shifts) {
  const Kind kind = pcKeyInfo(key).kind;
  // Modifiers must leave here: with Alt held, a repeated key-down of Alt itself would count as a
  // non-digit below and wipe the digits typed so far.
  if (key == PcKey::none || kind == Kind::modifier || kind == Kind::lock) return;
  // Trapping comes before the Alt digits. Keypad 8 shares its make code with the up arrow, so
  // while that trap is on, the press belongs to it and adds nothing to the character code.
  const bool trapped = keyboard.press(translateKey(key, shifts));
  if (!(shifts & shift::kAlt)) return;
  // The BIOS adds up the digits in one byte; any other key held with Alt starts it afresh.
  const int digit = keypadDigit(key);
  if (digit >= 0 && !trapped) {
    // Typing 1, 3, 0 runs through 1 and 13 to 130. The cast keeps the low byte, so 3, 0, 0 ends at
    // 300 - 256 = 44.
    altCode_ = static_cast<std::uint8_t>(altCode_ * 10 + digit);
    altCodeTyped_ = true;
  } else if (digit < 0) {
    altCode_ = 0;
    altCodeTyped_ = false;
  }
}

// To be called when Alt goes up; it sends the character gathered by keyDown. A total of 0 sends
// nothing, and neither does an Alt press without digits.
void PcKeyInput::altReleased(Keyboard& keyboard, std::uint8_t shifts) {
  if (altCodeTyped_ && altCode_ != 0) {
    // Scan and make code are 0 because no single key stands behind this character. No trap matches
    // make code 0, so it goes to the buffer if there is room. Alt is taken out of the shift state
    // since it is no longer held.
    keyboard.press(KeyPress{altCode_, 0, static_cast<std::uint8_t>(shifts & ~shift::kAlt), 0});
  }
  // Cleared even when nothing was sent, or the next Alt code would go on from the old number:
  // after 130, a 6 would give 1306, cut to 26.
  altCode_ = 0;
  altCodeTyped_ = false;
}

}  // namespace bq
