// Gameboard games on small question files whose right answer is always "a": picks, rounds,
// the journey race and a whole game to the scoreboard.

#include <gtest/gtest.h>

#include <fstream>

#include "support/game_fixture.h"

namespace bq {
namespace {

const std::string kPick = "key Insert\n";
const std::string kRight = "key a\nkey Enter\nkey Enter\n";  // answer, feedback, journey board
const std::string kWrong = "key b\nkey Enter\nkey Enter\n";

struct GameboardGame : ::testing::Test {
  testing::TempFolder folder;
  void SetUp() override {
    testing::writeTitlePlanes();
    testing::writeQuestionFiles([](int, int) { return 'a'; });
  }
  static std::string start() { return testing::startScript({"Ann", "Bob"}, 1); }
  static std::vector<std::string> textRows(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> rows;
    for (std::string l; rows.size() < 25 && std::getline(in, l);) rows.push_back(l);
    return rows;
  }
};

TEST_F(GameboardGame, PickAsksTheCellsCategoryAndLevel) {
  struct Case {
    std::string steps;  // moves, then the pick key
    int category, level;
  };
  const std::vector<Case> cases = {
      {kPick, 1, 1},
      {"key Down\nkey Down\nkey Right\nkey Right\n" + kPick, 3, 3},
      {"key Left\nkey Up\n" + kPick, 5, 4},
      {"key KP0\n", 1, 1},
      {"lock NumLock on\nkey KP2\nkey KP0\n", 1, 2},
      // Keyboards without Insert or a keypad: Enter and the main row's 0, locks or not.
      {"key Enter\n", 1, 1},
      {"key Right\nkey 0\n", 2, 1},
      {"lock CapsLock on\nlock NumLock on\nkey Down\nkey 0\n", 1, 2},
      {"key Left\nkey KPEnter\n", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    testing::GameRun r(start() + c.steps);
    EXPECT_FALSE(r.play());  // stops at the answer
    const GameState& s = r.game.state;
    EXPECT_EQ(s.category, c.category);
    EXPECT_EQ(s.difficultyIndex, c.level - 1);
    EXPECT_GT(s.recordNumber, 40 * (c.level - 1));
    EXPECT_LE(s.recordNumber, 40 * c.level);
    EXPECT_EQ(r.row(4).substr(0, 9), "CATEGORY:");
    EXPECT_EQ(r.row(4).substr(10, categoryName(c.category).size()), categoryName(c.category));
    EXPECT_EQ(r.row(4).substr(49, 15), "DIFFICULTY:  " + std::to_string(c.level) + " ");
    EXPECT_EQ(r.row(7).substr(0, 11), "Question " + std::to_string(c.category) + ".");
  }
}

TEST_F(GameboardGame, TheTwentiethPickBringsTheNextRoundWithoutAKey) {
  std::string script = start();
  for (int cell = 1; cell <= 20; ++cell) {
    script += kPick + kRight;
    if (cell % 5 != 0) {
      script += "key Right\n";
    } else if (cell < 20) {
      script += "key Right\nkey Down\n";  // back to the row's first cell, then one row down
    }
  }
  testing::GameRun r(script);
  EXPECT_FALSE(r.play());  // the script ends with the twentieth journey board's key
  const GameState& s = r.game.state;
  EXPECT_EQ(s.totalQuestions, 20);
  EXPECT_EQ(s.roundNumber, 2);
  EXPECT_EQ(s.roundQuestionCount, 0);
  EXPECT_EQ(s.cursorCell, 1);
  for (int cell = 1; cell <= kBoardCells; ++cell) EXPECT_EQ(s.cellUsed[cell], 0) << cell;
  EXPECT_EQ(r.row(1).substr(35, 9), "Round  2 ");
  EXPECT_EQ(r.row(9).substr(13, 5),
            "\xBA"
            "100\xBA");
  EXPECT_EQ(r.row(21).substr(61, 5),
            "\xB3"
            "400\xB3");
  for (int level = 1; level <= 4; ++level) {
    const std::string v = std::to_string(level) + "00";
    EXPECT_EQ(r.row(4 * level + 5).substr(62, 3), v);
    EXPECT_EQ(r.row(4 * level + 5).substr(38, 3), v);
  }
}

TEST_F(GameboardGame, PickDuringTheQuitPromptClearsTheScreenAndThePromptStillWaits) {
  testing::GameRun r(start() + "key F10\ntext prompt.txt\nkey Insert\ntext picked.txt\nkey n\n");
  EXPECT_FALSE(r.play());
  EXPECT_EQ(textRows("prompt.txt")[23].substr(0, 29), "Do you want to quit (y or n)?");
  for (const std::string& row : textRows("picked.txt")) EXPECT_EQ(row, std::string(80, ' '));
  // The quit was declined: the question follows.
  EXPECT_EQ(r.row(4).substr(49, 15), "DIFFICULTY:  1 ");
  EXPECT_EQ(r.game.state.cellUsed[1], 1);
}

// Held with Shift, Ctrl or Alt the pick keys pick nothing; at the quit prompt Enter and 0 answer
// the prompt, as any key but y does, and pick nothing either.
TEST_F(GameboardGame, EnterAndZeroPickOnlyAtTheBoardAndAlone) {
  for (const char* steps : {"key Shift+Enter\n", "key Ctrl+Enter\n", "key Shift+0\n", "key Alt+0\n",
                            "key F10\nkey Enter\n", "key F10\nkey 0\n"}) {
    SCOPED_TRACE(steps);
    testing::GameRun r(start() + steps + "text board.txt\n");
    EXPECT_FALSE(r.play());  // still at the board
    EXPECT_EQ(r.game.state.cellUsed[1], 0);
    EXPECT_EQ(r.row(1).substr(35, 9), "Round  1 ");
    EXPECT_EQ(r.row(24), std::string(80, ' '));  // no prompt left open
  }
}

// However the game ended, a quit at the board included, every key ends the results: the board's
// keys run none of their handlers over them.
TEST_F(GameboardGame, TheResultsAfterAQuitAtTheBoardEndOnAnyKey) {
  for (const char* last : {"Insert", "F2", "Up", "Enter", "0", "KP0", "F10", "Space"}) {
    SCOPED_TRACE(last);
    testing::GameRun r(start() + "key F10\nkey y\ntext results.txt\nkey " + last + "\n");
    std::string scoreboard;
    r.host.onKeyWait = [&] { scoreboard = r.row(1); };
    EXPECT_TRUE(r.play());  // the program ended
    EXPECT_EQ(scoreboard.substr(34, 10), "SCOREBOARD");
    EXPECT_EQ(textRows("results.txt")[0].substr(34, 10), "SCOREBOARD");
  }
}

TEST_F(GameboardGame, TheResultsAfterAQuitDuringAQuestionEndOnF10) {
  testing::GameRun r(start() + kPick + "key F10\nkey y\nkey F10\n");
  EXPECT_TRUE(r.play());
}

// The cell under the cursor always shows the double box, also when the moves of one board
// wait bring the cursor back to where it was.
TEST_F(GameboardGame, TheCursorCellAlwaysShowsTheDoubleBox) {
  struct Case {
    std::string steps;
    int cell;  // where the cursor ends
  };
  const std::vector<Case> cases = {
      {"key F10\nkey Right\nkey n\n", 2},            // a move handled under the quit prompt
      {"key F10\nkey Right\nkey Left\nkey n\n", 1},  // two that come back
      {"key F10\nkey Down\nkey Up\nkey n\nkey Right\n", 2},
      {"text board.txt\nbuffer Right Left\n", 1},  // two opposite arrows at one check point
      {"text board.txt\nbuffer Up Down Right\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    testing::GameRun r(start() + c.steps);
    EXPECT_FALSE(r.play());  // stops at the board's next wait
    EXPECT_EQ(r.game.state.cursorCell, c.cell);
    int boxes = 0;
    for (int cell = 1; cell <= kBoardCells; ++cell) {
      const int row = 4 * ((cell - 1) / 5 + 1) + 4;
      const int col = 12 * ((cell - 1) % 5 + 1) + 2;
      const bool box = r.row(row).substr(col - 1, 5) == "\xC9\xCD\xCD\xCD\xBB" &&
                       r.row(row + 2).substr(col - 1, 5) == "\xC8\xCD\xCD\xCD\xBC" &&
                       r.attr(row, col) == 4;
      const bool frame = r.row(row).substr(col - 1, 5) == "\xDA\xC4\xC4\xC4\xBF";
      EXPECT_NE(box, frame) << "cell " << cell;
      EXPECT_EQ(box, cell == c.cell) << "cell " << cell;
      boxes += box;
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(r.row(24).substr(0, 29), std::string(29, ' '));  // the prompt is gone
  }
}

TEST_F(GameboardGame, RightAnswerMovesTheTokenByTheLevelWrongMovesNobody) {
  // Ann takes a 300 question and answers right, Bob a 200 one and answers wrong.
  const std::string script = start() + "key Down\nkey Down\nkey Right\nkey Right\n" + kPick +
                             kRight + "key Up\n" + kPick + kWrong;
  testing::GameRun r(script);
  std::vector<std::array<int, 3>> boards;  // the journey boards: squares of Ann and Bob
  r.host.onKeyWait = [&] {
    if (r.pc.display.mode() != ScreenMode::graphics || r.row(25).substr(32, 14) != "Press any key.")
      return;
    const GameState& s = r.game.state;
    const int ann = s.players[1].journeySquare;
    const int bob = s.players[2].journeySquare;
    boards.push_back({ann, bob, r.pc.display.pixel(s.spotX[1][ann], s.spotY[1][ann])});
  };
  EXPECT_FALSE(r.play());
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0], (std::array<int, 3>{4, 1, 7}));
  EXPECT_EQ(boards[1], (std::array<int, 3>{4, 1, 7}));
  EXPECT_EQ(r.game.state.cursorCell, 8);
  EXPECT_EQ(r.row(13).substr(38, 3), "\xDB\xDB\xDB");  // cell 8, taken, under the cursor
}

TEST_F(GameboardGame, TwoPlayersUntilABandIsUsedUp) {
  // Every round Ann takes cell 1 (right in odd rounds) and Bob cell 20 (always right), then F2.
  // The fortieth draw from cell 1's band ends the game.
  std::string script = start();
  for (int round = 1; round < 40; ++round) {
    script += kPick;
    script += round % 2 ? kRight : kWrong;
    script += "key Left\nkey Up\n" + kPick;
    script += kRight + "key F2\n";
  }
  script += kPick + "key Enter\nkey Enter\n";  // the notice's key, the scoreboard's key
  testing::GameRun r(script);
  std::string notice;
  std::vector<std::string> scoreboard;
  int journeyBoards = 0;
  int banners = 0;
  r.host.onKeyWait = [&] {
    if (r.row(12).substr(0, 17) == "You have depleted") notice = r.row(12) + r.row(13);
    if (r.row(1).find("SCOREBOARD") != std::string::npos) {
      scoreboard.clear();
      for (int row = 1; row <= 10; ++row) scoreboard.push_back(r.row(row));
    }
    if (r.pc.display.mode() == ScreenMode::graphics &&
        r.row(25).substr(32, 14) == "Press any key.") {
      ++journeyBoards;
      banners += r.row(13).substr(38, 3) == "BOB";
    }
  };
  EXPECT_TRUE(r.play());
  EXPECT_EQ(journeyBoards, 78);
  EXPECT_EQ(banners, 7);  // Bob reaches Canaan with every fifth 400 answer
  EXPECT_EQ(notice.substr(0, 58), "You have depleted category  1  at difficulty level  1     ");
  EXPECT_EQ(notice.substr(80, 13), "Game must end");
  ASSERT_EQ(scoreboard.size(), 10u);
  // Ann: 20 of 39 right at 100; Bob: 39 of 39 at 400.
  EXPECT_EQ(scoreboard[5].substr(2, 3), "Ann");
  EXPECT_EQ(scoreboard[5].substr(18, 4), " 51 ");
  EXPECT_EQ(scoreboard[5].substr(24, 6), " 2000 ");
  EXPECT_EQ(scoreboard[5].substr(33, 5), std::string(4, '\xDB') + " ");
  EXPECT_EQ(scoreboard[7].substr(2, 3), "Bob");
  EXPECT_EQ(scoreboard[7].substr(18, 5), " 100 ");
  EXPECT_EQ(scoreboard[7].substr(24, 7), " 15600 ");
  EXPECT_EQ(scoreboard[7].substr(33, 32), std::string(31, '\xDB') + " ");
  const GameState& s = r.game.state;
  EXPECT_EQ(s.players[1].askedCount, 39);
  EXPECT_EQ(s.players[2].askedCount, 39);
  EXPECT_EQ(s.roundNumber, 40);
}

}  // namespace
}  // namespace bq
