#include "hosts/web/dom_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace bq {

namespace {

struct CodeScan {
  std::string_view code;
  std::uint8_t scan;
};

// PC scan codes (set 1) by the place of the key on the keyboard.
constexpr std::array<CodeScan, 100> kCodeScans = {{
    {"Escape", 1},
    {"Digit1", 2},
    {"Digit2", 3},
    {"Digit3", 4},
    {"Digit4", 5},
    {"Digit5", 6},
    {"Digit6", 7},
    {"Digit7", 8},
    {"Digit8", 9},
    {"Digit9", 10},
    {"Digit0", 11},
    {"Minus", 12},
    {"Equal", 13},
    {"Backspace", 14},
    {"Tab", 15},
    {"KeyQ", 16},
    {"KeyW", 17},
    {"KeyE", 18},
    {"KeyR", 19},
    {"KeyT", 20},
    {"KeyY", 21},
    {"KeyU", 22},
    {"KeyI", 23},
    {"KeyO", 24},
    {"KeyP", 25},
    {"BracketLeft", 26},
    {"BracketRight", 27},
    {"Enter", 28},
    {"NumpadEnter", 28},
    {"ControlLeft", 29},
    {"ControlRight", 29},
    {"KeyA", 30},
    {"KeyS", 31},
    {"KeyD", 32},
    {"KeyF", 33},
    {"KeyG", 34},
    {"KeyH", 35},
    {"KeyJ", 36},
    {"KeyK", 37},
    {"KeyL", 38},
    {"Semicolon", 39},
    {"Quote", 40},
    {"Backquote", 41},
    {"ShiftLeft", 42},
    {"Backslash", 43},
    {"KeyZ", 44},
    {"KeyX", 45},
    {"KeyC", 46},
    {"KeyV", 47},
    {"KeyB", 48},
    {"KeyN", 49},
    {"KeyM", 50},
    {"Comma", 51},
    {"Period", 52},
    {"Slash", 53},
    {"NumpadDivide", 53},
    {"ShiftRight", 54},
    {"NumpadMultiply", 55},
    {"AltLeft", 56},
    {"AltRight", 56},
    {"Space", 57},
    {"CapsLock", 58},
    {"F1", 59},
    {"F2", 60},
    {"F3", 61},
    {"F4", 62},
    {"F5", 63},
    {"F6", 64},
    {"F7", 65},
    {"F8", 66},
    {"F9", 67},
    {"F10", 68},
    {"NumLock", 69},
    {"ScrollLock", 70},
    {"Home", 71},
    {"Numpad7", 71},
    {"ArrowUp", 72},
    {"Numpad8", 72},
    {"PageUp", 73},
    {"Numpad9", 73},
    {"NumpadSubtract", 74},
    {"ArrowLeft", 75},
    {"Numpad4", 75},
    {"Numpad5", 76},
    {"ArrowRight", 77},
    {"Numpad6", 77},
    {"NumpadAdd", 78},
    {"End", 79},
    {"Numpad1", 79},
    {"ArrowDown", 80},
    {"Numpad2", 80},
    {"PageDown", 81},
    {"Numpad3", 81},
    {"Insert", 82},
    {"Numpad0", 82},
    {"Delete", 83},
    {"NumpadDecimal", 83},
    {"IntlBackslash", 86},
    {"F11", 87},
    {"F12", 88},
}};

// PC scan codes of the letters a-z.
constexpr std::array<std::uint8_t, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                      36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                      31, 20, 22, 47, 17, 45, 21, 44};

// The extended codes the BIOS gives the cursor keys with Ctrl, indexed by scan code - 71.
constexpr std::array<std::uint8_t, 13> kCtrlCursor = {119, 141, 132, 142, 115, 143, 116,
                                                      144, 117, 145, 118, 146, 147};

bool isModifier(std::string_view code) {
  constexpr std::array<std::string_view, 14> kModifiers = {
      "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft",
      "AltRight",  "MetaLeft",   "MetaRight",   "OSLeft",       "OSRight",
      "CapsLock",  "NumLock",    "ScrollLock",  "ContextMenu"};
  for (std::string_view m : kModifiers) {
    if (code == m) return true;
  }
  return false;
}

// The digit of a keypad key (10 for its point), or -1.
int keypadDigit(std::string_view code) {
  constexpr std::string_view kPrefix = "Numpad";
  if (code == "NumpadDecimal") return 10;
  if (code.size() == kPrefix.size() + 1 && code.substr(0, kPrefix.size()) == kPrefix) {
    const char d = code.back();
    if (d >= '0' && d <= '9') return d - '0';
  }
  return -1;
}

bool isCursorBlock(std::string_view code) {
  constexpr std::array<std::string_view, 10> kCursorBlock = {
      "Home",      "End",       "PageUp",     "PageDown", "ArrowUp",
      "ArrowDown", "ArrowLeft", "ArrowRight", "Insert",   "Delete"};
  for (std::string_view c : kCursorBlock) {
    if (code == c) return true;
  }
  return false;
}

// The one character a `key` stands for, or nothing for a named key ("Enter", "Dead").
std::optional<char32_t> typedChar(std::string_view key) {
  std::size_t pos = 0;
  const char32_t c = nextUtf8(key, pos);
  if (key.empty() || pos != key.size()) return std::nullopt;
  return c;
}

// The letter a key stands for, or 0. Letters follow the user's layout, so Alt+Q is Alt+Q
// wherever the layout puts the Q; a layout without Latin letters keeps the keys' US letters.
char letterOf(const DomKeyEvent& e) {
  if (const auto c = typedChar(e.key)) {
    if (*c >= 'a' && *c <= 'z') return static_cast<char>(*c);
    if (*c >= 'A' && *c <= 'Z') return static_cast<char>(*c - 'A' + 'a');
  }
  if (e.code.size() == 4 && e.code.substr(0, 3) == "Key") {
    const char c = e.code[3];
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  }
  return 0;
}

// The scan code of a typing key: a letter has the code of that letter's key on the PC.
std::uint8_t typingScan(const DomKeyEvent& e) {
  const char letter = letterOf(e);
  return letter ? kLetterScan[letter - 'a'] : pcScanOfDomCode(e.code);
}

struct Press {
  std::uint8_t ch;
  std::uint8_t scan;
};

Press extended(int code) {
  return {0, static_cast<std::uint8_t>(code)};
}

// Keys whose code does not depend on the layout: function, cursor, keypad and editing keys.
// Nothing when the key is not one of them; {0, 0} when it is but the PC gives nothing.
std::optional<Press> fixedKey(const DomKeyEvent& e, std::uint8_t scan) {
  const bool shifted = e.shift;
  const bool ctrl = e.ctrl && !e.altGraph;
  const bool alt = e.alt && !e.altGraph;

  if (scan >= 59 && scan <= 68) {
    const int n = scan - 59;
    return extended((alt ? 104 : ctrl ? 94 : shifted ? 84 : 59) + n);
  }
  if (scan == 87 || scan == 88) {
    const int n = scan - 87;
    return extended((alt ? 139 : ctrl ? 137 : shifted ? 135 : 133) + n);
  }

  const int digit = keypadDigit(e.code);
  const bool cursorBlock = isCursorBlock(e.code);
  if (cursorBlock || digit >= 0) {
    if (ctrl) return extended(kCtrlCursor[scan - 71]);
    if (alt) return cursorBlock ? extended(scan + 80) : Press{0, 0};
    if (digit >= 0) {
      // The system has applied Num Lock and Shift already: a key that types is a digit, one
      // named "ArrowUp" or "Home" a cursor key. Only a key it left unnamed follows the PC's rule.
      bool typesDigit = typedChar(e.key).has_value();
      if (e.key.empty() || e.key == "Unidentified") typesDigit = e.numLock != shifted;
      if (typesDigit)
        return Press{static_cast<std::uint8_t>(digit == 10 ? '.' : '0' + digit), scan};
    }
    return extended(scan);
  }

  if (e.code == "Enter" || e.code == "NumpadEnter") {
    return Press{static_cast<std::uint8_t>(ctrl ? 10 : 13), 28};
  }
  if (e.code == "Escape") return alt ? extended(1) : Press{27, 1};
  if (e.code == "Backspace") {
    if (alt) return extended(14);
    return Press{static_cast<std::uint8_t>(ctrl ? 127 : 8), 14};
  }
  if (e.code == "Tab") {
    if (alt) return extended(165);
    if (ctrl) return extended(148);
    return shifted ? extended(15) : Press{9, 15};
  }
  if (e.code == "NumpadDivide") return alt ? extended(164) : ctrl ? extended(149) : Press{'/', 53};
  if (e.code == "NumpadMultiply") return alt ? extended(55) : ctrl ? extended(150) : Press{'*', 55};
  if (e.code == "NumpadSubtract") return alt ? extended(74) : ctrl ? extended(142) : Press{'-', 74};
  if (e.code == "NumpadAdd") return alt ? extended(78) : ctrl ? extended(144) : Press{'+', 78};
  return std::nullopt;
}

// Ctrl with a typing key: the control characters.
Press ctrlKey(const DomKeyEvent& e) {
  const std::uint8_t scan = typingScan(e);
  if (const char letter = letterOf(e)) return {static_cast<std::uint8_t>(letter - 'a' + 1), scan};
  constexpr std::array<std::pair<std::string_view, std::uint8_t>, 7> kControls = {{
      {"BracketLeft", 27},
      {"Backslash", 28},
      {"BracketRight", 29},
      {"Digit6", 30},
      {"Minus", 31},
      {"Digit2", 0},
      {"Space", ' '},
  }};
  for (const auto& [code, ch] : kControls) {
    if (e.code == code) return {ch, scan};
  }
  return {0, 0};
}

// Alt with a typing key: extended codes.
Press altKey(const DomKeyEvent& e) {
  const std::uint8_t scan = typingScan(e);
  if (letterOf(e)) return {0, scan};
  if (scan >= 2 && scan <= 13) return {0, static_cast<std::uint8_t>(scan + 118)};  // 1-0, -, =
  if (scan == 57) return {' ', scan};
  return {0, scan};
}

}  // namespace

std::uint8_t pcScanOfDomCode(std::string_view code) {
  for (const CodeScan& c : kCodeScans) {
    if (c.code == code) return c.scan;
  }
  return 0;
}

std::uint8_t DomKeyTranslator::shiftBits(const DomKeyEvent& e) const {
  std::uint8_t s = 0;
  if (e.shift) {
    if (rightShiftDown_) s |= shift::kRightShift;
    if (leftShiftDown_ || !rightShiftDown_) s |= shift::kLeftShift;
  }
  if (e.ctrl && !e.altGraph) s |= shift::kCtrl;
  if (e.alt && !e.altGraph) s |= shift::kAlt;
  if (e.numLock) s |= shift::kNumLock;
  if (e.capsLock) s |= shift::kCapsLock;
  return s;
}

std::optional<KeyPress> DomKeyTranslator::keyDown(const DomKeyEvent& e) {
  if (e.code == "ShiftLeft") leftShiftDown_ = true;
  if (e.code == "ShiftRight") rightShiftDown_ = true;
  if (!e.shift) leftShiftDown_ = rightShiftDown_ = false;
  if (isModifier(e.code) || e.key == "Dead" || e.key == "Process" || e.key == "AltGraph") {
    return std::nullopt;
  }
  const std::uint8_t shifts = shiftBits(e);
  const bool ctrl = e.ctrl && !e.altGraph;
  const bool alt = e.alt && !e.altGraph;
  auto deliver = [shifts](Press p) -> std::optional<KeyPress> {
    if (p.ch == 0 && p.scan == 0) return std::nullopt;
    return KeyPress{p.ch, p.scan, shifts};
  };

  // Alt and keypad digits type a character by its code, which comes when Alt is let go.
  const int digit = keypadDigit(e.code);
  if (alt && !ctrl && digit >= 0 && digit <= 9) {
    altCode_ = (altCode_ * 10 + digit) % 1000;
    altCodeTyped_ = true;
    return std::nullopt;
  }
  const std::uint8_t scan = pcScanOfDomCode(e.code);
  if (auto fixed = fixedKey(e, scan)) return deliver(*fixed);
  if (alt) return deliver(altKey(e));
  if (ctrl) return deliver(ctrlKey(e));
  // A typing key: the character the user's layout gives it.
  const auto c = typedChar(e.key);
  if (!c) return std::nullopt;
  const auto b = unicodeToCp437(*c);
  if (!b) return std::nullopt;
  return deliver({*b, typingScan(e)});
}

std::optional<KeyPress> DomKeyTranslator::keyUp(const DomKeyEvent& e) {
  if (e.code == "ShiftLeft") leftShiftDown_ = false;
  if (e.code == "ShiftRight") rightShiftDown_ = false;
  if ((e.code == "AltLeft" || e.code == "AltRight") && altCodeTyped_) {
    const int code = altCode_ % 256;
    altCode_ = 0;
    altCodeTyped_ = false;
    if (code != 0) return KeyPress{static_cast<std::uint8_t>(code), 0, shiftBits(e)};
  }
  return std::nullopt;
}

}  // namespace bq
