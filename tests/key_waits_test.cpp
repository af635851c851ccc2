// What the game tells its host it waits for, at every screen of whole games: the kind of wait,
// the keys with their labels, and where the choices stand on the screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace bq {
namespace {

struct Expected {
  std::string key;  // the script's key step
  WaitKind kind;
  std::vector<std::string> labels;  // of the keys offered, in order
};

const std::vector<std::string> kAnswerLabels = {"a", "b", "c", "d", "Quit"};
const std::vector<std::string> kBoardLabels = {
    "Up", "Down", "Left", "Right", "Take this question", "New round", "Quit"};

std::string scriptOf(const std::vector<Expected>& steps) {
  std::string s = "time 10:00:00\n";
  for (const Expected& e : steps) s += "key " + e.key + "\n";
  return s;
}

std::vector<std::string> labelsOf(const KeyWait& w) {
  std::vector<std::string> labels;
  for (const WaitKey& k : w.keys) labels.push_back(k.label);
  return labels;
}

struct KeyWaits : ::testing::Test {
  testing::TempFolder folder;
  void SetUp() override {
    testing::writeTitlePlanes();
    testing::writeQuestionFiles([](int, int) { return 'a'; });
  }
  // Plays the steps and checks the wait offered when each key came.
  static std::unique_ptr<testing::GameRun> play(const std::vector<Expected>& steps, bool ends) {
    auto r = std::make_unique<testing::GameRun>(scriptOf(steps));
    EXPECT_EQ(r->play(), ends);
    const auto& got = r->host.offeredAtKeys();
    EXPECT_EQ(got.size(), steps.size());
    for (std::size_t i = 0; i < steps.size() && i < got.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1) + ": key " + steps[i].key);
      EXPECT_EQ(got[i].kind, steps[i].kind);
      EXPECT_EQ(labelsOf(got[i]), steps[i].labels);
    }
    return r;
  }
};

TEST_F(KeyWaits, EveryScreenOfAGameboardGameSaysWhatItTakes) {
  const std::vector<Expected> steps = {
      {"Space", WaitKind::anyKey, {"Continue"}},
      {"9", WaitKind::choice, {"1 player", "2 players", "3 players"}},  // refused: asked again
      {"2", WaitKind::choice, {"1 player", "2 players", "3 players"}},
      {"A", WaitKind::name, {"Done"}},
      {"Enter", WaitKind::name, {"Done"}},
      {"Enter", WaitKind::name, {"Done"}},  // empty: asked again
      {"B", WaitKind::name, {"Done"}},
      {"Enter", WaitKind::name, {"Done"}},
      {"1", WaitKind::choice, {"Gameboard game", "Automatic game"}},
      {"Right", WaitKind::board, kBoardLabels},
      {"Insert", WaitKind::board, kBoardLabels},
      {"x", WaitKind::choice, kAnswerLabels},  // not an answer: asked again
      {"a", WaitKind::choice, kAnswerLabels},
      {"Enter", WaitKind::anyKey, {"Continue", "Quit"}},
      {"Enter", WaitKind::anyKey, {"Continue"}},  // the journey board
      {"F10", WaitKind::board, kBoardLabels},
      {"n", WaitKind::choice, {"Yes", "No"}},
      {"F2", WaitKind::board, kBoardLabels},  // the quit prompt handed the board's wait back
      {"Insert", WaitKind::board, kBoardLabels},
      {"F10", WaitKind::choice, kAnswerLabels},
      {"y", WaitKind::choice, {"Yes", "No"}},
      {"Space", WaitKind::anyKey, {"End"}},
  };
  const auto r = play(steps, true);
  const auto& got = r->host.offeredAtKeys();
  ASSERT_EQ(got.size(), steps.size());
  EXPECT_EQ(got[3].prompt, "Player one's first name");
  EXPECT_EQ(got[6].prompt, "Player two's first name");
  EXPECT_EQ(r->host.offered().kind, WaitKind::none);  // nothing once the program ended
}

TEST_F(KeyWaits, EveryScreenOfAnAutomaticGameSaysWhatItTakes) {
  const std::vector<Expected> steps = {
      {"Space", WaitKind::anyKey, {"Continue"}},
      {"3", WaitKind::choice, {"1 player", "2 players", "3 players"}},
      {"A", WaitKind::name, {"Done"}},
      {"Enter", WaitKind::name, {"Done"}},
      {"B", WaitKind::name, {"Done"}},
      {"Enter", WaitKind::name, {"Done"}},
      {"C", WaitKind::name, {"Done"}},
      {"Enter", WaitKind::name, {"Done"}},
      {"3", WaitKind::choice, {"Gameboard game", "Automatic game"}},  // refused: asked again
      {"2", WaitKind::choice, {"Gameboard game", "Automatic game"}},
      {"b", WaitKind::choice, kAnswerLabels},
      {"F10", WaitKind::anyKey, {"Continue", "Quit"}},
      {"n", WaitKind::choice, {"Yes", "No"}},  // declined: the feedback waits again
      {"Enter", WaitKind::anyKey, {"Continue", "Quit"}},
      {"F10", WaitKind::choice, kAnswerLabels},
      {"Y", WaitKind::choice, {"Yes", "No"}},
      {"Enter", WaitKind::anyKey, {"End"}},
  };
  const auto r = play(steps, true);
  ASSERT_EQ(r->host.offeredAtKeys().size(), steps.size());
  EXPECT_EQ(r->host.offeredAtKeys()[6].prompt, "Player three's first name");
}

TEST_F(KeyWaits, TheAnswersStandOnTheirLines) {
  const auto r = play(
      {
          {"Space", WaitKind::anyKey, {"Continue"}},
          {"1", WaitKind::choice, {"1 player", "2 players", "3 players"}},
          {"A", WaitKind::name, {"Done"}},
          {"Enter", WaitKind::name, {"Done"}},
          {"2", WaitKind::choice, {"Gameboard game", "Automatic game"}},
          {"a", WaitKind::choice, kAnswerLabels},
      },
      false);
  const KeyWait& w = r->host.offeredAtKeys().back();
  ASSERT_EQ(w.targets.size(), 4u);
  const int record = r->game.state.recordNumber;
  const std::vector<std::string> names = {"Alpha", "Beta", "Gamma", "Delta"};
  for (int i = 0; i < 4; ++i) {
    const WaitTarget& t = w.targets[i];
    const std::string letter(1, static_cast<char>('a' + i));
    EXPECT_EQ(t.label, letter + ") " + names[i] + " " + std::to_string(record));
    EXPECT_EQ(t.area.row, 12 + 2 * i);
    EXPECT_EQ(t.area.column, 12);
    EXPECT_EQ(t.area.rows, 1);
    EXPECT_EQ(t.area.columns, 33);  // "a)" to the answer's 30th column, 44
    EXPECT_EQ(t.keys, std::vector<PcKey>{w.keys[i].key});
    EXPECT_EQ(w.keys[i].key, static_cast<PcKey>(static_cast<int>(PcKey::keyA) + i));
  }
  EXPECT_EQ(w.keys[4].key, PcKey::f10);
  EXPECT_EQ(w.selected, -1);
}

TEST_F(KeyWaits, EachSquareOfTheBoardGivesTheKeysThatBringTheBoxThere) {
  // F3 does nothing at the board: the wait offered when it comes is the board's.
  testing::GameRun r(testing::startScript({"Ann"}, 1) +
                     "key Left\nkey Insert\nkey a\nkey Enter\nkey Enter\nkey F3\n");
  EXPECT_FALSE(r.play());
  const KeyWait& w = r.host.offeredAtKeys().back();  // the board after cell 5 was taken
  ASSERT_EQ(w.kind, WaitKind::board);
  ASSERT_EQ(w.targets.size(), 20u);
  EXPECT_EQ(w.selected, 4);
  using K = PcKey;
  struct Square {
    int cell;
    int row, column;
    std::string label;
    std::vector<PcKey> keys;
  };
  const std::vector<Square> squares = {
      {1, 8, 14, "Old Testament, 100 points", {K::arrowRight}},  // across the edge of the row
      {4, 8, 50, "Life of Jesus, 100 points", {K::arrowLeft}},
      {5, 8, 62, "New Testament, 100 points, taken", {K::insert}},  // the box's own square
      {10, 12, 62, "New Testament, 200 points", {K::arrowDown}},
      {20, 20, 62, "New Testament, 400 points", {K::arrowUp}},  // across the top
      {13,
       16,
       38,
       "Geography, etc., 300 points",
       {K::arrowUp, K::arrowUp, K::arrowLeft, K::arrowLeft}},
  };
  for (const Square& sq : squares) {
    SCOPED_TRACE("cell " + std::to_string(sq.cell));
    const WaitTarget& t = w.targets[sq.cell - 1];
    EXPECT_EQ(t.area.row, sq.row);
    EXPECT_EQ(t.area.column, sq.column);
    EXPECT_EQ(t.area.rows, 3);
    EXPECT_EQ(t.area.columns, 5);
    EXPECT_EQ(t.label, sq.label);
    EXPECT_EQ(t.keys, sq.keys);
  }
  // Every way is as short as the wrap-around allows: at most two keys across, two down.
  for (const WaitTarget& t : w.targets) EXPECT_LE(t.keys.size(), 4u);
}

// Pressing the keys of a square, one a wait, brings the box there; its key then takes it.
TEST_F(KeyWaits, FollowingASquaresKeysTakesItsQuestion) {
  for (int cell : {1, 8, 13, 19}) {
    SCOPED_TRACE("cell " + std::to_string(cell));
    std::string script = testing::startScript({"Ann"}, 1);
    // One key at a time, as the page presses them: each from the wait then offered.
    int guard = 0;
    for (;;) {
      testing::GameRun probe(script + "key F3\n");
      probe.play();
      const KeyWait& w = probe.host.offeredAtKeys().back();
      ASSERT_EQ(w.kind, WaitKind::board);
      const PcKey k = w.targets[cell - 1].keys.front();
      const std::string name(pcKeyInfo(k).name);
      script += "key " + name + "\n";
      if (k == PcKey::insert) break;
      ASSERT_LT(++guard, 5);
    }
    testing::GameRun done(script);
    EXPECT_FALSE(done.play());
    EXPECT_EQ(done.game.state.category, (cell - 1) % 5 + 1);
    EXPECT_EQ(done.game.state.difficultyIndex, (cell - 1) / 5);
  }
}

}  // namespace
}  // namespace bq
