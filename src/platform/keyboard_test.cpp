/*
 * Checks how Keyboard traps, buffers and drops key presses, and what key names turn into. Most
 * presses come from the scripted host's keyFromName, so translation and trapping are tested
 * together. In the trap tests a press only marks a handler as waiting, and runPendingHandlers, the
 * check point, runs it. The fixture's log then shows which handlers ran, in what order and how
 * they nested.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/scripted/scripted_host.h"

namespace bq {
namespace {

KeyPress key(const std::string& name, std::uint8_t locks = 0) {
  return keyFromName(name, locks);
}

// A case holds a key name, the locks in force, and the character and scan code the press must
// carry. Shift and Caps Lock cancel out on a letter, so Shift+a under Caps Lock is 'a'. The é has
// scan code 0 because no key of the table types it.
TEST(KeyNames, ExtendedKeysAndCharacters) {
  struct Case {
    std::string name;
    std::uint8_t locks;
    int ch, scan;
  };
  const std::vector<Case> cases = {
      {"y", 0, 'y', 21},
      {"Y", 0, 'Y', 21},
      {"3", 0, '3', 4},
      {"Enter", 0, 13, 28},
      {"Esc", 0, 27, 1},
      {"F1", 0, 0, 59},
      {"F10", 0, 0, 68},
      {"Shift+F10", 0, 0, 93},
      {"Ctrl+Right", 0, 0, 116},
      {"Alt+Right", 0, 0, 157},
      {"Up", 0, 0, 72},
      {"Insert", 0, 0, 82},
      {"KP8", 0, 0, 72},
      {"KP8", shift::kNumLock, '8', 72},
      {"KP0", shift::kNumLock, '0', 82},
      {"KP0", 0, 0, 82},
      {"Ctrl+c", 0, 3, 46},
      {"Alt+x", 0, 0, 45},
      {"é", 0, 0x82, 0},
      {"a", shift::kCapsLock, 'A', 30},
      {"Shift+a", shift::kCapsLock, 'a', 30},
      {"A", 0, 'A', 30},
      {"|", 0, '|', 43},
  };
  for (const Case& c : cases) {
    const KeyPress k = key(c.name, c.locks);
    EXPECT_EQ(k.ch, c.ch) << c.name;
    EXPECT_EQ(k.scan, c.scan) << c.name;
  }
  EXPECT_THROW(key("Hyper"), std::invalid_argument);
}

// Gives a test its own Keyboard and an empty log. The handlers capture this fixture, and kb, a
// member of it, holds them, so they do not outlive the log they write to.
struct Traps : ::testing::Test {
  Keyboard kb;
  std::vector<std::string> log;
  // Sets a handler that logs "in" and "out" with the trap's number around an optional body, then
  // enables the trap, since a trap starts switched off. The body is tested first because calling
  // an empty std::function throws.
  void trap(int n, std::function<void()> body = {}) {
    kb.setHandler(n, [this, n, body = std::move(body)] {
      log.push_back("in" + std::to_string(n));
      if (body) body();
      log.push_back("out" + std::to_string(n));
    });
    kb.enableTrap(n);
  }
};

// The first check point uses up the press, so the second must leave the log at two entries.
TEST_F(Traps, TrappedKeyRunsAtTheCheckPointAndNeverReachesTheBuffer) {
  trap(10);
  kb.press(key("F10"));
  EXPECT_FALSE(kb.keyWaiting());
  EXPECT_TRUE(log.empty());
  kb.runPendingHandlers();
  EXPECT_EQ(log, (std::vector<std::string>{"in10", "out10"}));
  kb.runPendingHandlers();
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Traps, KeyOfAnOffTrapGoesToTheBuffer) {
  trap(10);
  kb.disableTrap(10);
  kb.press(key("F10"));
  kb.runPendingHandlers();
  EXPECT_TRUE(log.empty());
  // Stops the test if the buffer is empty, because the next line dereferences what take returns.
  ASSERT_TRUE(kb.keyWaiting());
  EXPECT_EQ(kb.take()->scan, scan::kF10);
}

// The trap is on again before the check point, so an empty log shows that disableTrap dropped the
// press and did not just hold it back.
TEST_F(Traps, SwitchingATrapOffForgetsItsWaitingPress) {
  trap(11);
  kb.press(key("Up"));
  kb.disableTrap(11);
  kb.enableTrap(11);
  kb.runPendingHandlers();
  EXPECT_TRUE(log.empty());
}

TEST_F(Traps, OwnKeyPressedWhileRunningIsHeldUntilItReturns) {
  trap(10, [this] {
    // True in the first run only: the second finds three entries (in10, out10, in10), so the key
    // is pressed again just once and the loop ends.
    if (log.size() == 1) {
      kb.press(key("F10"));
      kb.runPendingHandlers();  // a check point inside the handler
    }
  });
  kb.press(key("F10"));
  kb.runPendingHandlers();
  // The inner check point skips trap 10 while it runs; the outer one finds it still waiting
  // afterwards. Nested runs would give in10, in10 instead.
  EXPECT_EQ(log, (std::vector<std::string>{"in10", "out10", "in10", "out10"}));
}

TEST_F(Traps, OtherHandlersRunAtCheckPointsInsideAHandler) {
  trap(11);
  trap(10, [this] {
    kb.press(key("KP8", shift::kNumLock));  // the keypad arrow with Num Lock on
    kb.runPendingHandlers();
  });
  kb.press(key("F10"));
  kb.runPendingHandlers();
  // Trap 11 is not running, so the inner check point runs it at once, between the entries of trap
  // 10.
  EXPECT_EQ(log, (std::vector<std::string>{"in10", "in11", "out11", "out10"}));
}

TEST_F(Traps, FunctionKeysAndArrowsTrapByTheKeyWhateverItsModifiers) {
  const std::vector<std::pair<std::string, int>> keys = {
      {"F1", 1},   {"F2", 2},   {"F10", 10}, {"Up", 11},  {"Left", 12}, {"Right", 13}, {"Down", 14},
      {"KP8", 11}, {"KP4", 12}, {"KP6", 13}, {"KP2", 14}, {"F5", 5},    {"F9", 9},
  };
  const std::vector<std::string> modifiers = {"",     "Shift+",    "Ctrl+",
                                              "Alt+", "Ctrl+Alt+", "Shift+Ctrl+"};
  const std::vector<std::uint8_t> locks = {0, shift::kNumLock, shift::kCapsLock};
  for (int t = 1; t <= 14; ++t) trap(t);
  for (const auto& [name, number] : keys) {
    for (const std::string& m : modifiers) {
      for (std::uint8_t l : locks) {
        const std::string what = m + name + " locks " + std::to_string(l);
        log.clear();
        // An earlier round with this key left its trap off; the handler is still set.
        kb.enableTrap(number);
        kb.press(key(m + name, l));
        kb.runPendingHandlers();
        EXPECT_EQ(log, (std::vector<std::string>{"in" + std::to_string(number),
                                                 "out" + std::to_string(number)}))
            << what;
        EXPECT_FALSE(kb.keyWaiting()) << what;
        // With its trap off the key reaches the buffer as the PC delivers it.
        kb.disableTrap(number);
        const KeyPress sent = key(m + name, l);
        kb.press(sent);
        const auto got = kb.take();
        if (sent.ch == 0 && sent.scan == 0) {
          EXPECT_FALSE(got) << what;  // Alt with a keypad digit: nothing of its own
        } else {
          ASSERT_TRUE(got) << what;
          EXPECT_EQ(got->ch, sent.ch) << what;
          EXPECT_EQ(got->scan, sent.scan) << what;
          EXPECT_EQ(got->shifts, sent.shifts) << what;
        }
      }
    }
  }
  // A key that only shares a BIOS code with a trapped key does not trip it: Ctrl+Left buffers
  // 115, the code of no F-key or arrow, and Shift+F1 buffers 84, which is not F1's make code.
  EXPECT_EQ(key("Ctrl+Left").scan, 115);
  log.clear();
  kb.press(KeyPress{0, scan::kF10, 0, 0});  // a code without a key, as an Alt code could be
  kb.runPendingHandlers();
  EXPECT_TRUE(log.empty());
}

TEST_F(Traps, UserKeyIgnoresTheLockKeysButNotShiftCtrlAlt) {
  kb.defineUserKey(15, 0, scan::kInsert);
  trap(15);
  struct Case {
    std::string name;
    std::uint8_t locks;
    bool fires;
  };
  const std::vector<Case> cases = {
      {"Insert", 0, true},
      {"Insert", shift::kNumLock, true},
      {"Insert", shift::kCapsLock, true},
      {"KP0", 0, true},
      {"KP0", shift::kNumLock, true},
      {"Shift+Insert", 0, false},
      {"Ctrl+Insert", shift::kNumLock, false},
      {"Alt+Insert", 0, false},
  };
  for (const Case& c : cases) {
    log.clear();
    // A press that did not fire stays in the buffer and would spoil the keyWaiting check of the
    // next case.
    while (kb.take()) {
    }
    kb.press(key(c.name, c.locks));
    kb.runPendingHandlers();
    EXPECT_EQ(!log.empty(), c.fires) << c.name << " locks " << int(c.locks);
    EXPECT_EQ(kb.keyWaiting(), !c.fires) << c.name;
  }
}

// Of 'a' to 't' the first fifteen, 'a' to 'o', are kept. Taking 'a' frees one place, which 'z'
// fills at the end. Make code 0 matches no trap.
TEST(KeyBuffer, HoldsFifteenKeysAndDropsTheRest) {
  Keyboard kb;
  for (int i = 0; i < 20; ++i) kb.press(KeyPress{static_cast<std::uint8_t>('a' + i), 0, 0});
  EXPECT_EQ(kb.buffered(), kKeyBufferSize);
  EXPECT_EQ(kb.take()->ch, 'a');
  kb.press(KeyPress{'z', 0, 0});
  std::string order;
  while (auto k = kb.take()) order += static_cast<char>(k->ch);
  EXPECT_EQ(order, "bcdefghijklmnoz");
}

}  // namespace
}  // namespace bq
