// When the scripted host runs each step of a script, seen through an editing line: keys and
// captures wait for the game to wait, and keys given all at once are the game's to handle
// before the next such step.
#include "hosts/scripted/scripted_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "hosts/scripted/test_support.h"
#include "support/game_fixture.h"

namespace bq {
namespace {

std::string firstLine(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(ScriptSteps, ACaptureAfterBufferedKeysShowsThemHandled) {
  testing::TempFolder folder;
  struct Case {
    std::string script;
    std::string line;     // what the editing line returns
    std::string capture;  // the start of the capture's first row
  };
  const std::vector<Case> cases = {
      {"buffer a b c\ntext cap.txt\nkey Enter\n", "abc", "> abc "},
      // Buffered keys that come at a key wait, after a capture or a lock there.
      {"key a\ntext first.txt\nbuffer b c\ntext cap.txt\nkey Enter\n", "abc", "> abc "},
      {"key a\nlock CapsLock on\nbuffer b c\ntext cap.txt\nkey Enter\n", "aBC", "> aBC "},
      {"key a\ntext cap.txt\nbuffer b c\nkey Enter\n", "abc", "> a "},
      // A capture right after a wait runs when its time has passed, whatever the game does.
      {"buffer a\nwait 0\ntext cap.txt\nkey Enter\n", "a", "> a "},
  };
  for (const Case& c : cases) {
    testing::TestPc t(c.script);
    EXPECT_EQ(t.con().readLine("> "), c.line) << c.script;
    EXPECT_EQ(firstLine("cap.txt").substr(0, c.capture.size()), c.capture) << c.script;
  }
}

TEST(ScriptSteps, AScriptEndingInBufferedKeysLetsTheGameReadThem) {
  testing::TempFolder folder;
  testing::TestPc t("key x\ntext first.txt\nbuffer a b Enter\n");
  EXPECT_EQ(t.con().readLine("> "), "xab");
  EXPECT_THROW(t.con().waitForKey(), ScriptExhausted);
}

}  // namespace
}  // namespace bq
