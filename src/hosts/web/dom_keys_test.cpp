#include "hosts/web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace bq {
namespace {

struct Case {
  const char* what;
  DomKeyEvent event;
  std::optional<KeyPress> expected;
};

DomKeyEvent ev(const char* code, const char* key) {
  return DomKeyEvent{.code = code, .key = key};
}
DomKeyEvent withShift(DomKeyEvent e) {
  e.shift = true;
  return e;
}
DomKeyEvent withCtrl(DomKeyEvent e) {
  e.ctrl = true;
  return e;
}
DomKeyEvent withAlt(DomKeyEvent e) {
  e.alt = true;
  return e;
}
DomKeyEvent withCaps(DomKeyEvent e) {
  e.capsLock = true;
  return e;
}
DomKeyEvent withNum(DomKeyEvent e) {
  e.numLock = true;
  return e;
}

KeyPress kp(int ch, int scan, int shifts = 0) {
  return KeyPress{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan),
                  static_cast<std::uint8_t>(shifts)};
}

std::string show(const std::optional<KeyPress>& k) {
  if (!k) return "nothing";
  return std::to_string(k->ch) + "/" + std::to_string(k->scan) + "/" + std::to_string(k->shifts);
}

TEST(DomKeys, EachKeyGivesWhatThePcGives) {
  using namespace shift;
  const Case cases[] = {
      {"a letter", ev("KeyA", "a"), kp('a', 30)},
      {"a capital with Shift", withShift(ev("KeyA", "A")), kp('A', 30, kLeftShift)},
      {"Caps Lock's capital, and its bit", withCaps(ev("KeyA", "A")), kp('A', 30, kCapsLock)},
      {"a letter where the layout puts it (AZERTY's A)", ev("KeyQ", "a"), kp('a', 30)},
      {"a digit", ev("Digit3", "3"), kp('3', 4)},
      {"a layout's own character", ev("Semicolon", "\xc3\xa9"), kp(0x82, 39)},
      {"a character code page 437 lacks", ev("KeyE", "\xe2\x82\xac"), std::nullopt},
      {"Enter", ev("Enter", "Enter"), kp(13, 28)},
      {"the keypad's Enter", ev("NumpadEnter", "Enter"), kp(13, 28)},
      {"Esc", ev("Escape", "Escape"), kp(27, 1)},
      {"Backspace", ev("Backspace", "Backspace"), kp(8, 14)},
      {"Tab", ev("Tab", "Tab"), kp(9, 15)},
      {"Shift+Tab", withShift(ev("Tab", "Tab")), kp(0, 15, kLeftShift)},
      {"Space", ev("Space", " "), kp(' ', 57)},
      {"F2", ev("F2", "F2"), kp(0, 60)},
      {"F10", ev("F10", "F10"), kp(0, 68)},
      {"Shift+F10", withShift(ev("F10", "F10")), kp(0, 93, kLeftShift)},
      {"Alt+F4", withAlt(ev("F4", "F4")), kp(0, 107, kAlt)},
      {"F12", ev("F12", "F12"), kp(0, 134)},
      {"Up", ev("ArrowUp", "ArrowUp"), kp(0, 72)},
      {"Ctrl+Right", withCtrl(ev("ArrowRight", "ArrowRight")), kp(0, 116, kCtrl)},
      {"Alt+Left", withAlt(ev("ArrowLeft", "ArrowLeft")), kp(0, 155, kAlt)},
      {"Insert", ev("Insert", "Insert"), kp(0, 82)},
      {"keypad 8 typing a digit", withNum(ev("Numpad8", "8")), kp('8', 72, kNumLock)},
      {"keypad 8 as an arrow", ev("Numpad8", "ArrowUp"), kp(0, 72)},
      {"keypad 0 as Insert", ev("Numpad0", "Insert"), kp(0, 82)},
      {"keypad point", withNum(ev("NumpadDecimal", ",")), kp('.', 83, kNumLock)},
      {"an unnamed keypad key with Num Lock", withNum(ev("Numpad4", "Unidentified")),
       kp('4', 75, kNumLock)},
      {"an unnamed keypad key without it", ev("Numpad4", "Unidentified"), kp(0, 75)},
      {"keypad minus", ev("NumpadSubtract", "-"), kp('-', 74)},
      {"Ctrl+C", withCtrl(ev("KeyC", "c")), kp(3, 46, kCtrl)},
      {"Ctrl+[", withCtrl(ev("BracketLeft", "[")), kp(27, 26, kCtrl)},
      {"Alt+X", withAlt(ev("KeyX", "x")), kp(0, 45, kAlt)},
      {"Alt+1", withAlt(ev("Digit1", "1")), kp(0, 120, kAlt)},
      {"AltGr's own character",
       DomKeyEvent{.code = "KeyQ", .key = "@", .ctrl = true, .alt = true, .altGraph = true},
       kp('@', 16)},
      {"a lone Shift", withShift(ev("ShiftLeft", "Shift")), std::nullopt},
      {"Caps Lock itself", ev("CapsLock", "CapsLock"), std::nullopt},
      {"a dead key", ev("BracketLeft", "Dead"), std::nullopt},
      {"a key the PC lacks", ev("AudioVolumeUp", "AudioVolumeUp"), std::nullopt},
  };
  for (const Case& c : cases) {
    DomKeyTranslator t;
    EXPECT_EQ(show(t.keyDown(c.event)), show(c.expected)) << c.what;
  }
}

TEST(DomKeys, ShiftBitsFollowWhichShiftIsHeld) {
  DomKeyTranslator t;
  EXPECT_FALSE(t.keyDown(withShift(ev("ShiftRight", "Shift"))));
  EXPECT_EQ(show(t.keyDown(withShift(ev("KeyB", "B")))), show(kp('B', 48, shift::kRightShift)));
  EXPECT_FALSE(t.keyUp(ev("ShiftRight", "Shift")));
  EXPECT_EQ(show(t.keyDown(withShift(ev("KeyB", "B")))), show(kp('B', 48, shift::kLeftShift)));
}

TEST(DomKeys, AltAndKeypadDigitsTypeACharacterByItsCode) {
  DomKeyTranslator t;
  EXPECT_FALSE(t.keyDown(withAlt(ev("AltLeft", "Alt"))));
  for (const char* code : {"Numpad1", "Numpad3", "Numpad0"}) {
    EXPECT_FALSE(t.keyDown(withAlt(withNum(ev(code, "Unidentified"))))) << code;
  }
  // 130 is é in code page 437.
  EXPECT_EQ(show(t.keyUp(withNum(ev("AltLeft", "Alt")))), show(kp(130, 0, shift::kNumLock)));
  // Alt alone, let go, types nothing.
  EXPECT_FALSE(t.keyDown(withAlt(ev("AltLeft", "Alt"))));
  EXPECT_FALSE(t.keyUp(ev("AltLeft", "Alt")));
}

TEST(DomKeys, ScanCodesByPlace) {
  EXPECT_EQ(pcScanOfDomCode("KeyQ"), 16);
  EXPECT_EQ(pcScanOfDomCode("Numpad2"), 80);
  EXPECT_EQ(pcScanOfDomCode("IntlBackslash"), 86);
  EXPECT_EQ(pcScanOfDomCode("MetaLeft"), 0);
  EXPECT_EQ(pcScanOfDomCode(""), 0);
}

}  // namespace
}  // namespace bq
