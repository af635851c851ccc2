/*
 * Checks the key table, its lookups and the translation of a held key into a KeyPress, then the
 * character codes that PcKeyInput gathers from Alt and the keypad. The first two tests need no
 * Keyboard: one runs a list of cases through translateKey, the other feeds the code, name and
 * character of the table's keys back into the lookups. The last test drives one Keyboard and one
 * PcKeyInput from step to step, so its order matters.
 */
#include "platform/pc_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace bq {
namespace {

constexpr std::uint8_t kShift = shift::kLeftShift;
constexpr std::uint8_t kCtrl = shift::kCtrl;
constexpr std::uint8_t kAlt = shift::kAlt;
constexpr std::uint8_t kNum = shift::kNumLock;
constexpr std::uint8_t kCaps = shift::kCapsLock;

TEST(PcKeys, WhatTheBiosBuffersForAKeyAndItsShifts) {
  struct Case {
    PcKey key;
    std::uint8_t shifts;
    int ch, scan;
  };
  // Caps Lock swaps Shift for letters alone: with both held keyA gives 'a' again, while digit1
  // under Caps Lock stays '1'. Num Lock does the same for the keypad, so numpad8 with Num Lock and
  // Shift is back to the cursor key, 0 with scan 72. The scan code can differ from the make code:
  // F10 gives 68 alone, 93 with Shift, 103 with Ctrl and 113 with Alt.
  const std::vector<Case> cases = {
      {PcKey::keyA, 0, 'a', 0x1E},
      {PcKey::keyA, kShift, 'A', 0x1E},
      {PcKey::keyA, kCaps, 'A', 0x1E},
      {PcKey::keyA, kCaps | kShift, 'a', 0x1E},
      {PcKey::keyA, shift::kRightShift, 'A', 0x1E},
      {PcKey::keyA, kCtrl, 1, 0x1E},
      {PcKey::keyA, kCtrl | kCaps, 1, 0x1E},
      {PcKey::keyZ, kAlt, 0, 0x2C},
      {PcKey::digit1, kShift, '!', 0x02},
      {PcKey::digit1, kCaps, '1', 0x02},
      {PcKey::digit1, kCtrl, 0, 0},
      {PcKey::digit1, kAlt, 0, 0x78},
      {PcKey::digit2, kCtrl, 0, 0x03},
      {PcKey::digit6, kCtrl, 0x1E, 0x07},
      {PcKey::minus, kCtrl, 0x1F, 0x0C},
      {PcKey::bracketLeft, kCtrl, 27, 0x1A},
      {PcKey::semicolon, kShift, ':', 0x27},
      {PcKey::quote, kShift, '"', 0x28},
      {PcKey::space, kCtrl, ' ', 0x39},
      {PcKey::space, kAlt, ' ', 0x39},
      {PcKey::escape, kAlt, 0, 0x01},
      {PcKey::backspace, kCtrl, 127, 0x0E},
      {PcKey::tab, kShift, 0, 0x0F},
      {PcKey::tab, kCtrl, 0, 0x94},
      {PcKey::enter, kCtrl, 10, 0x1C},
      {PcKey::numpadEnter, kAlt, 0, 0xA6},
      {PcKey::f1, 0, 0, 59},
      {PcKey::f10, 0, 0, 68},
      {PcKey::f10, kShift, 0, 93},
      {PcKey::f10, kCtrl, 0, 103},
      {PcKey::f10, kAlt, 0, 113},
      {PcKey::f11, 0, 0, 133},
      {PcKey::f12, kAlt, 0, 140},
      {PcKey::arrowRight, 0, 0, 77},
      {PcKey::arrowRight, kShift, 0, 77},
      {PcKey::arrowRight, kCtrl, 0, 116},
      {PcKey::arrowRight, kAlt, 0, 157},
      {PcKey::arrowRight, kCtrl | kAlt, 0, 157},  // Alt wins
      {PcKey::arrowUp, kNum, 0, 72},
      {PcKey::insert, kCtrl, 0, 146},
      {PcKey::numpad8, 0, 0, 72},
      {PcKey::numpad8, kShift, '8', 72},
      {PcKey::numpad8, kNum, '8', 72},
      {PcKey::numpad8, kNum | kShift, 0, 72},
      {PcKey::numpad8, kCtrl, 0, 141},
      {PcKey::numpad8, kAlt, 0, 0},  // a character code begins
      {PcKey::numpad5, 0, 0, 76},
      {PcKey::numpad0, kNum, '0', 82},
      {PcKey::numpadDecimal, kNum, '.', 83},
      {PcKey::numpadDivide, 0, '/', 53},
      {PcKey::numpadMultiply, kCtrl, 0, 150},
      {PcKey::shiftLeft, kShift, 0, 0},
      {PcKey::capsLock, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const KeyPress k = translateKey(c.key, c.shifts);
    const std::string what = std::string(pcKeyInfo(c.key).name) + " shifts " +
                             std::to_string(static_cast<int>(c.shifts));
    EXPECT_EQ(k.ch, c.ch) << what;
    EXPECT_EQ(k.scan, c.scan) << what;
    // The shift state comes back unchanged, lock bits included, even where Alt overrides Ctrl.
    EXPECT_EQ(k.shifts, c.shifts) << what;
    // The make code must be there even when ch and scan are both 0, as for Ctrl+1.
    EXPECT_EQ(k.make, pcKeyInfo(c.key).make) << what;
  }
}

TEST(PcKeys, NamesCodesAndCharactersFindTheirKeys) {
  std::set<std::string_view> codes, names;
  for (const PcKeyInfo& k : pcKeys()) {
    EXPECT_NE(k.key, PcKey::none);
    // insert reports false for a value already in the set, so two keys with the same code or name
    // fail here.
    EXPECT_TRUE(codes.insert(k.code).second) << k.code;
    EXPECT_TRUE(names.insert(k.name).second) << k.name;
    EXPECT_EQ(pcKeyFromCode(k.code), k.key) << k.code;
    EXPECT_EQ(pcKeyFromName(k.name), k.key) << k.name;
    // pcKeyTyping names a single key for a character, so this round trip suits only keys whose
    // character leads back to them; intlBackslash is left out.
    if (isTypingKey(k.key) && k.key != PcKey::intlBackslash) {
      // The low byte is the character, the high byte the scan code: keyA holds 0x1E61, which gives
      // 0x61, 'a'.
      const auto plain = pcKeyTyping(static_cast<std::uint8_t>(k.plain & 0xFF));
      ASSERT_TRUE(plain) << k.name;
      EXPECT_EQ(plain->key, k.key) << k.name;
    }
  }
  // PcKey::count also counts none, which has no entry in the table.
  EXPECT_EQ(pcKeys().size(), static_cast<std::size_t>(PcKey::count) - 1);
  EXPECT_EQ(pcKeyFromCode("Numpad8"), PcKey::numpad8);
  EXPECT_EQ(pcKeyFromCode("MetaLeft"), PcKey::none);
  EXPECT_EQ(pcKeyFromName("PgUp"), PcKey::pageUp);
  EXPECT_EQ(pcKeyFromName("Hyper"), PcKey::none);

  struct Typed {
    std::uint8_t ch;
    PcKey key;
    bool shift;
  };
  for (const Typed& t : {Typed{'a', PcKey::keyA, false}, Typed{'A', PcKey::keyA, true},
                         Typed{'|', PcKey::backslash, true}, Typed{' ', PcKey::space, false},
                         Typed{'~', PcKey::backquote, true}, Typed{'0', PcKey::digit0, false}}) {
    const auto by = pcKeyTyping(t.ch);
    ASSERT_TRUE(by) << t.ch;
    EXPECT_EQ(by->key, t.key) << t.ch;
    EXPECT_EQ(by->shift, t.shift) << t.ch;
  }
  EXPECT_FALSE(pcKeyTyping(0x82));  // é: no key of the US board types it
  EXPECT_FALSE(pcKeyTyping(13));
  EXPECT_EQ(keypadDigit(PcKey::numpad0), 0);
  EXPECT_EQ(keypadDigit(PcKey::numpad9), 9);
  EXPECT_EQ(keypadDigit(PcKey::numpadDecimal), -1);
  EXPECT_EQ(keypadDigit(PcKey::digit1), -1);
}

// Empties the buffer, keeping just the characters, so that the next expectation starts with
// nothing left over.
std::vector<int> typed(Keyboard& kb) {
  std::vector<int> out;
  while (auto k = kb.take()) out.push_back(k->ch);
  return out;
}

TEST(PcKeyInput, AltAndKeypadDigitsTypeACharacterCode) {
  Keyboard kb;
  PcKeyInput in;
  // The digits read as a decimal number, first digit first: 1, 13, 130.
  for (PcKey k : {PcKey::numpad1, PcKey::numpad3, PcKey::numpad0}) in.keyDown(kb, k, kAlt);
  EXPECT_FALSE(kb.keyWaiting());  // nothing until Alt is let go
  in.altReleased(kb, 0);
  auto k = kb.take();
  ASSERT_TRUE(k);
  EXPECT_EQ(k->ch, 130);
  EXPECT_EQ(k->scan, 0);
  // The character comes from no single key, so it carries neither a scan nor a make code.
  EXPECT_EQ(k->make, 0);

  // The code is counted in a byte; 0 types nothing; another key with Alt starts afresh.
  for (PcKey k2 : {PcKey::numpad3, PcKey::numpad2, PcKey::numpad1}) in.keyDown(kb, k2, kAlt);
  in.altReleased(kb, 0);
  // A lone 0 makes code 0, for which the release buffers nothing; the 0 expected below comes from
  // Alt+X instead.
  in.keyDown(kb, PcKey::numpad0, kAlt);
  in.altReleased(kb, 0);
  in.keyDown(kb, PcKey::numpad7, kAlt);
  // X drops the 7 gathered so far, so the 6 and 5 that follow make 65, 'A', and not 765.
  in.keyDown(kb, PcKey::keyX, kAlt);
  in.keyDown(kb, PcKey::numpad6, kAlt);
  in.keyDown(kb, PcKey::numpad5, kAlt);
  in.altReleased(kb, kNum);
  EXPECT_EQ(typed(kb), (std::vector<int>{321 % 256, 0, 'A'}));  // Alt+X buffers 0 and its scan

  // A keypad digit whose trap takes it adds nothing.
  kb.setHandler(11, [] {});
  kb.enableTrap(11);
  // Trap 11 takes the 8, so 6 and 5 are left to make 65, 'A'. Had the 8 counted, 685 would have
  // wrapped to 173.
  for (PcKey k3 : {PcKey::numpad6, PcKey::numpad8, PcKey::numpad5}) in.keyDown(kb, k3, kAlt);
  in.altReleased(kb, 0);
  EXPECT_EQ(typed(kb), (std::vector<int>{'A'}));
  EXPECT_TRUE(kb.handlerPending());
}

}  // namespace
}  // namespace bq
