/*
 * Feeds made-up DOM key events to DomKeys and compares the press that reaches a Keyboard with the
 * one expected. One test walks the shared key table and takes translateKey as the authority;
 * another lists layouts and keys that table can't cover. Both go through pressOf, which starts
 * from fresh objects, so no held Shift or Alt digits leak between cases. The last two tests keep
 * one DomKeys across several events, because the state it carries is what they check.
 */
#include "hosts/web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "records/cp437.h"

namespace bq {
namespace {

// Writes a press as ch/scan/shifts/make, so a mismatch prints readable numbers: KeyPress{'a', 30,
// 0, 30} becomes "97/30/0/30".
std::string show(const std::optional<KeyPress>& k) {
  if (!k) return "nothing";
  return std::to_string(k->ch) + "/" + std::to_string(k->scan) + "/" + std::to_string(k->shifts) +
         "/" + std::to_string(k->make);
}

// What the keyboard got of one key-down event.
std::string pressOf(const DomKeyEvent& e) {
  Keyboard kb;
  DomKeys keys;
  keys.keyDown(kb, e);
  const auto got = kb.take();
  // One event may give one press at most; a second one left in the queue fails here.
  EXPECT_FALSE(kb.keyWaiting());
  return show(got);
}

// The event has a single shift flag and can't tell the sides apart. DomKeys counts a Shift of
// unknown side as the left one, so states that are to come back unchanged use kLeftShift.
DomKeyEvent withShifts(DomKeyEvent e, std::uint8_t shifts) {
  e.shift = (shifts & shift::kShift) != 0;
  e.ctrl = (shifts & shift::kCtrl) != 0;
  e.alt = (shifts & shift::kAlt) != 0;
  e.capsLock = (shifts & shift::kCapsLock) != 0;
  e.numLock = (shifts & shift::kNumLock) != 0;
  return e;
}

// On a US layout the page gives every key of the PC's board what the shared table gives it.
TEST(DomKeys, EveryKeyAsTheKeyTableGivesIt) {
  const std::uint8_t states[] = {0,
                                 shift::kLeftShift,
                                 shift::kCtrl,
                                 shift::kAlt,
                                 shift::kCapsLock,
                                 shift::kNumLock,
                                 shift::kLeftShift | shift::kNumLock,
                                 shift::kLeftShift | shift::kCapsLock};
  int checked = 0;
  for (const PcKeyInfo& info : pcKeys()) {
    if (info.kind == PcKeyKind::modifier || info.kind == PcKeyKind::lock) continue;
    for (const std::uint8_t shifts : states) {
      const KeyPress pc = translateKey(info.key, shifts);
      // The browser names what the key types: its character, or a word for the others.
      std::string typed = "Unidentified";
      // Control codes have no character to name. Ctrl+A gives 1, so the key stays "Unidentified",
      // and pcKeyOf falls back on the code.
      if (isTypingKey(info.key) && pc.ch >= ' ' && pc.ch != 0x7F) {
        typed.clear();
        appendUtf8(typed, cp437ToUnicode(pc.ch));
      }
      // The event only views the text, so typed has to live until pressOf returns.
      const DomKeyEvent e = withShifts({.code = info.code, .key = typed}, shifts);
      // translateKey answers with character and scan code both 0 for a combination that gives no
      // press.
      const std::optional<KeyPress> expected =
          pc.ch == 0 && pc.scan == 0 ? std::nullopt : std::optional<KeyPress>(pc);
      EXPECT_EQ(pressOf(e), show(expected)) << info.code << " with shifts " << int{shifts};
      ++checked;
    }
  }
  // Guards against a table that is empty or cut short, which the loop would pass without a word.
  // With eight states a key, more than 500 checks take at least 63 keys.
  EXPECT_GT(checked, 500);
}

TEST(DomKeys, TheUsersLayoutAndWhatThePcLacked) {
  struct Case {
    const char* what;
    DomKeyEvent event;
    std::optional<KeyPress> expected;
  };
  // For letters the make code follows the letter typed: KeyQ typing "a" gives 30, the code of A.
  // Other characters keep the code of the key's place, so "@" on KeyQ gives 16.
  const Case cases[] = {
      {"the A of a French board, where the US board has Q",
       {.code = "KeyQ", .key = "a"},
       KeyPress{'a', 30, 0, 30}},
      {"Alt with that A",
       {.code = "KeyQ", .key = "a", .alt = true},
       KeyPress{0, 30, shift::kAlt, 30}},
      // Shift makes the browser name the letter "A": it is still the key that types A.
      {"Shift and Alt with that A",
       {.code = "KeyQ", .key = "A", .shift = true, .alt = true},
       KeyPress{0, 0x1E, shift::kLeftShift | shift::kAlt, 30}},
      {"Ctrl with that A under Caps Lock",
       {.code = "KeyQ", .key = "A", .ctrl = true, .capsLock = true},
       KeyPress{1, 0x1E, shift::kCtrl | shift::kCapsLock, 30}},
      {"a layout's own character (French \xc3\xa9 on the 2)",
       {.code = "Digit2", .key = "\xc3\xa9"},
       KeyPress{0x82, 3, 0, 3}},
      {"AltGr's character, reported as Ctrl and Alt",
       {.code = "KeyQ", .key = "@", .ctrl = true, .alt = true, .altGraph = true},
       KeyPress{'@', 16, 0, 16}},
      {"a key the PC lacked that types", {.code = "IntlRo", .key = "/"}, KeyPress{'/', 0, 0, 0}},
      // A soft keyboard's text comes with no key: the US board's key that types it.
      {"a soft keyboard's a", {.code = "", .key = "a"}, KeyPress{'a', 30, 0, 30}},
      {"a soft keyboard's R", {.code = "", .key = "R"}, KeyPress{'R', 19, shift::kLeftShift, 19}},
      {"a soft keyboard's blank", {.code = "", .key = " "}, KeyPress{' ', 57, 0, 57}},
      {"a soft keyboard's \xc3\xa9, which no key types",
       {.code = "", .key = "\xc3\xa9"},
       KeyPress{0x82, 0, 0, 0}},
      {"a character code page 437 lacks", {.code = "KeyE", .key = "\xe2\x82\xac"}, std::nullopt},
      {"a dead key", {.code = "BracketLeft", .key = "Dead"}, std::nullopt},
      {"a lone Shift", {.code = "ShiftLeft", .key = "Shift", .shift = true}, std::nullopt},
      {"Caps Lock itself", {.code = "CapsLock", .key = "CapsLock"}, std::nullopt},
      {"a key the PC lacked", {.code = "AudioVolumeUp", .key = "AudioVolumeUp"}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pressOf(c.event), show(c.expected)) << c.what;
}

TEST(DomKeys, ShiftBitsFollowWhichShiftIsHeld) {
  Keyboard kb;
  DomKeys keys;
  keys.keyDown(kb, {.code = "ShiftRight", .key = "Shift", .shift = true});
  keys.keyDown(kb, {.code = "KeyB", .key = "B", .shift = true});
  keys.keyUp(kb, {.code = "ShiftRight", .key = "Shift"});
  // Shift is still reported although the right one was let go, so with no side on record it counts
  // as the left.
  keys.keyDown(kb, {.code = "KeyB", .key = "B", .shift = true});
  EXPECT_EQ(show(kb.take()), show(KeyPress{'B', 48, shift::kRightShift, 48}));
  EXPECT_EQ(show(kb.take()), show(KeyPress{'B', 48, shift::kLeftShift, 48}));
}

TEST(DomKeys, AltAndKeypadDigitsTypeACharacterWhenAltIsLetGo) {
  Keyboard kb;
  DomKeys keys;
  keys.keyDown(kb, {.code = "AltLeft", .key = "Alt", .alt = true, .numLock = true});
  for (const char* code : {"Numpad1", "Numpad3", "Numpad0"}) {
    keys.keyDown(kb, {.code = code, .key = "Unidentified", .alt = true, .numLock = true});
  }
  // Digits typed under Alt only build up the number, 1, then 13, then 130; the press comes when
  // Alt goes up.
  EXPECT_FALSE(kb.keyWaiting());
  keys.keyUp(kb, {.code = "AltLeft", .key = "Alt", .numLock = true});
  // 130 is é in code page 437.
  EXPECT_EQ(show(kb.take()), show(KeyPress{130, 0, shift::kNumLock, 0}));
  // Alt pressed and let go without digits types nothing, which also shows that the 130 was not
  // kept.
  keys.keyDown(kb, {.code = "AltLeft", .key = "Alt", .alt = true});
  keys.keyUp(kb, {.code = "AltLeft", .key = "Alt"});
  EXPECT_FALSE(kb.keyWaiting());
}

}  // namespace
}  // namespace bq
