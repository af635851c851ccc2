// Every screen of the game, played on small question files and compared whole, characters and
// colours, with its capture in tests/golden. After an intended change to a screen, remake them:
//   BQ_UPDATE_GOLDEN=1 ctest -R GoldenScreens   (or: make golden)
// and look at the difference in git before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/scripted/captures.h"
#include "questions/question_turn.h"
#include "records/cp437.h"
#include "support/game_fixture.h"

namespace bq {
namespace {

const std::string kGoldenDir = BQ_GOLDEN_DIR;

bool updating() {
  const char* v = std::getenv("BQ_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first line that differs, with both versions, so a failure says what changed.
std::string firstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want);
  std::istringstream b(got);
  std::string la;
  std::string lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) return "no difference";
    if (!moreA || !moreB || la != lb) {
      return "line " + std::to_string(line) + ":\n  golden: " + (moreA ? la : "(none)") +
             "\n  now:    " + (moreB ? lb : "(none)");
    }
  }
}

void expectGolden(const std::string& name, const std::string& capture) {
  const std::string path = kGoldenDir + "/" + name + ".txt";
  if (updating()) {
    std::ofstream(path, std::ios::binary) << capture;
    return;
  }
  const std::string golden = readFile(path);
  ASSERT_FALSE(golden.empty()) << path << " is missing: make it with BQ_UPDATE_GOLDEN=1";
  EXPECT_TRUE(golden == capture) << name << " differs from " << path << ", "
                                 << firstDifference(golden, capture)
                                 << "\nIf the change is meant: BQ_UPDATE_GOLDEN=1 ctest -R "
                                    "GoldenScreens, then review the diff";
}

// The scripted host, also keeping the screen while the game waits out a delay that shows
// `text` on row 1 (screens that wait for no key).
class DelayWatchingHost : public testing::WatchingHost {
 public:
  using WatchingHost::WatchingHost;
  void waitEvent(std::optional<std::uint64_t> untilTick) override {
    if (untilTick && !seen && display_ != nullptr) {
      std::string row;
      for (int c = 1; c <= kColumns; ++c) row += static_cast<char>(display_->cell(1, c).ch);
      if (row.starts_with(watchFor)) seen = captureText(*display_);
    }
    WatchingHost::waitEvent(untilTick);
  }
  void attach(Display& display, Keyboard& keyboard) override {
    display_ = &display;
    WatchingHost::attach(display, keyboard);
  }
  // The words of the screen's wait; not those handed back while the game unwinds at the end.
  void waitOffered(const KeyWait& wait) override {
    if (std::uncaught_exceptions() == 0) words = wait.summary;
    WatchingHost::waitOffered(wait);
  }
  std::string watchFor = "\x01";
  std::optional<std::string> seen;
  std::string words;

 private:
  Display* display_ = nullptr;
};

struct ScreenRun {
  explicit ScreenRun(const std::string& script)
      : host(parseScript(script), out), pc(host), game(pc) {}
  // Plays `routine` until the script runs out at a key wait, or the program ends.
  void play(const std::function<void(Game&)>& routine) {
    try {
      routine(game);
    } catch (const ProgramEnd&) {
    } catch (const ScriptExhausted&) {
    }
  }
  std::ostringstream out;
  DelayWatchingHost host;
  Platform pc;
  Game game;
};

// Up to the game's start, with a change to the state before the game itself begins.
std::function<void(Game&)> startThen(const std::function<void(GameState&)>& change) {
  return [change](Game& g) {
    showTitle(g);
    registerPlayers(g);
    chooseGameType(g);
    change(g.state);
    if (g.state.gameType == GameType::automatic) runAutomaticGame(g);
    runGameboardGame(g);
  };
}

struct GoldenScreens : ::testing::Test {
  testing::TempFolder folder;
  void SetUp() override {
    testing::writeTitlePlanes();
    testing::writeQuestionFiles([](int, int) { return 'a'; });
  }
};

TEST_F(GoldenScreens, EveryScreenAsCommitted) {
  const std::string two = testing::startScript({"Ann", "Bob"}, 1);
  const std::string one = testing::startScript({"Eve"}, 2);
  // Ann takes Old Testament for 200 and answers right; the journey board follows.
  const std::string toJourney = two + "key Down\nkey Insert\nkey a\nkey Space\n";
  struct Case {
    const char* name;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"title", "time 10:00:00\n"},
      {"player_count", "time 10:00:00\nkey Space\nkey 7\n"},
      {"name", "time 10:00:00\nkey Space\nkey 2\ntype Ann\nkey Enter\ntype Bo\n"},
      {"menu", "time 10:00:00\nkey Space\nkey 1\ntype Ann\nkey Enter\nkey 5\n"},
      {"first_board", two},
      {"question", two + "key Right\nkey Insert\n"},
      {"feedback_wrong", two + "key Right\nkey Insert\nkey b\n"},
      {"feedback_right", two + "key Down\nkey Insert\nkey a\n"},
      {"journey", toJourney},
      {"board", toJourney + "key Space\n"},
      {"quit_prompt", toJourney + "key Space\nkey F10\n"},
      {"scoreboard", toJourney + "key Space\nkey F10\nkey y\n"},
      {"automatic_question", one},
      {"summary", one + "key a\nkey Space\nkey F10\nkey y\n"},
  };
  // What each screen announces, beside its picture: a changed screen changes both.
  std::string announcements;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenRun r(c.script);
    r.play(playGame);
    expectGolden(c.name, captureText(r.pc.display));
    announcements += std::string(c.name) + ": " + cp437ToUtf8(r.host.words) + "\n";
  }
  expectGolden("announcements", announcements);
}

TEST_F(GoldenScreens, TheLevelUsedUp) {
  ScreenRun r(testing::startScript({"Ann"}, 1) + "key Insert\n");
  r.play(startThen([](GameState& s) {
    for (int record = 1; record <= 39; ++record) s.questionUsed[record][1] = 1;
    s.bandDrawCount[1][1] = 39;
  }));
  expectGolden("depletion", captureText(r.pc.display));
  EXPECT_EQ(r.host.words,
            "You have depleted category 1 at difficulty level 1. Game must end. Press any key.");
}

TEST_F(GoldenScreens, TheQuestionLimit) {
  ScreenRun r(testing::startScript({"Ann"}, 2) + "key a\nkey Space\n");
  r.host.watchFor = "Game ends after 450 questions.";
  r.play(startThen([](GameState& s) { s.totalQuestions = 449; }));
  ASSERT_TRUE(r.host.seen.has_value()) << "the limit's notice never showed";
  expectGolden("question_limit", *r.host.seen);
}

}  // namespace
}  // namespace bq
