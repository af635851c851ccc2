/*
 * Plays the gameboard game from a key script and checks the resulting screen and GameState.
 * BoardRun carries most tests: it sets up two players, chooses the game, applies a test's changes
 * and lets the loop run until the script is exhausted, which leaves the game stopped inside a wait
 * for inspection. Its helpers read frames, labels and colours back through the same cell geometry
 * that the drawing uses. The last test calls boardKeyWait directly, without the loop around it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/board.h"
#include "game/game.h"
#include "hosts/scripted/captures.h"
#include "hosts/scripted/test_support.h"

namespace bq {
namespace {

// The expected tops and bottoms are five characters wide, the full width of a cell's frame; box()
// compares the screen with them.
const std::string kSingleTop = "\xDA\xC4\xC4\xC4\xBF";
const std::string kSingleBottom = "\xC0\xC4\xC4\xC4\xD9";
const std::string kDoubleTop = "\xC9\xCD\xCD\xCD\xBB";
const std::string kDoubleBottom = "\xC8\xCD\xCD\xCD\xBC";
const std::string kBlock = "\xDB\xDB\xDB";

// The gameboard game from the game choice, on the given key steps, until the script runs out
// at a board wait. prepare runs after the game choice, before the board is drawn.
struct BoardRun {
  // The leading key 1 answers chooseGameType, so the steps a test passes start at the board.
  explicit BoardRun(const std::string& steps,
                    const std::function<void(BoardRun&)>& prepare = nullptr)
      : t("key 1\n" + steps), g(t.pc) {
    GameState& s = g.state;
    s.playerCount = 2;
    s.players[1].name = "Ann";
    s.players[2].name = "Bob";
    s.currentPlayerName = "Ann";
    chooseGameType(g);
    if (prepare) prepare(*this);
    // Running out of script is the expected end. A run that returned normally would fail here.
    EXPECT_THROW(runGameboardGame(g), ScriptExhausted);
  }
  // Rows and columns count from 1 as on the console, while substr counts from 0.
  std::string at(int row, int col, int n) const { return t.row(row).substr(col - 1, n); }
  // "double", "single" or what the frame position of the cell shows.
  std::string box(int cell) const {
    const int r = cellFrameRow(cell);
    const int c = cellFrameColumn(cell);
    const std::string sides = at(r + 1, c, 1) + at(r + 1, c + 4, 1);
    // Twelve characters in all: top, left side, right side, bottom. Anything that matches neither
    // box is returned raw, so a failed check shows what was on the screen.
    std::string all = at(r, c, 5) + sides + at(r + 2, c, 5);
    if (all == kDoubleTop + "\xBA\xBA" + kDoubleBottom) return "double";
    if (all == kSingleTop + "\xB3\xB3" + kSingleBottom) return "single";
    return all;
  }
  std::string label(int cell) const {
    return at(cellFrameRow(cell) + 1, cellFrameColumn(cell) + 1, 3);
  }
  // Every cell shows its label in a box, and only the cursor's box is double.
  void expectBoard(int cursor) const {
    for (int cell = 1; cell <= kBoardCells; ++cell) {
      const std::string value = std::to_string((cell - 1) / 5 + 1) + "00";
      // Labels are checked against cellUsed as the run left it, so a test need not list the taken
      // cells again.
      EXPECT_EQ(label(cell), g.state.cellUsed[cell] ? kBlock : value) << cell;
      EXPECT_EQ(box(cell), cell == cursor ? "double" : "single") << cell;
      const int r = cellFrameRow(cell);
      const int c = cellFrameColumn(cell);
      // The frame's corner carries the box colour, red for the cursor and blue otherwise, while
      // the label next to it must keep its magenta in both cases.
      EXPECT_EQ(t.pc.display.cell(r, c).attr, cell == cursor ? 0x04 : 0x01) << cell;
      EXPECT_EQ(t.pc.display.cell(r + 1, c + 1).attr, 0x05) << cell;
    }
  }
  testing::TestPc t;
  Game g;
};

TEST(BoardScreen, ShowsRoundPlayerHelpHeadingsCellsAndTheReminder) {
  BoardRun b("");
  // The number is printed with a leading space, hence two spaces before the 1. 35, 8 and 37
  // characters fill the 80 columns.
  EXPECT_EQ(b.t.row(1), std::string(35, ' ') + "Round  1" + std::string(37, ' '));
  EXPECT_EQ(b.at(2, 1, 12), "Player: Ann ");
  EXPECT_EQ(b.t.row(3),
            "Use arrow keys (2,4,6,8) to move double box to select  category and difficulty. ");
  EXPECT_EQ(b.at(4, 1, 73),
            "Use insert key (0) to get question.  Use F2 for a new round of questions.");
  EXPECT_EQ(b.t.row(5), std::string(80, ' '));
  EXPECT_EQ(b.at(6, 1, 66), "              Old        Old       Geography,   Life of       New ");
  EXPECT_EQ(b.at(7, 1, 69),
            "            Test. A     Test. B      etc.        Jesus     Testament ");
  // One position in each text line, the first letter of each; the headings start at columns 15 and
  // 13.
  for (auto [row, col] : {std::pair{1, 36}, {2, 1}, {3, 1}, {4, 1}, {6, 15}, {7, 13}})
    EXPECT_EQ(b.t.display().cell(row, col).attr, 0x07) << row;
  // Rows 11, 15 and 19 are the gaps between the frames, which are three lines high on a pitch of
  // four.
  for (int row : {11, 15, 19, 23, 24}) EXPECT_EQ(b.t.row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(b.at(25, 21, 36), "F2:  Get new round.       F10:  Quit");
  EXPECT_EQ(b.t.display().cell(25, 21).attr, 0x09);
  b.expectBoard(1);
  EXPECT_EQ(b.g.state.boardRedrawPending, 0);
}

TEST(BoardCursor, MovesWrapAroundTheEdges) {
  struct Case {
    int from;
    const char* steps;
    int to;
  };
  const std::vector<Case> cases = {
      {1, "key Left", 5},
      {1, "key Up", 16},
      {20, "key Right", 16},
      {20, "key Down", 5},
      {3, "key Up", 18},
      {5, "key Right", 1},
      {16, "key Left", 20},
      {7, "key Right", 8},
      {7, "key Down", 12},
      // The keypad moves the cursor whether Num Lock is on or off.
      {7, "lock NumLock on\nkey KP8", 2},
      {7, "key KP4", 6},
      {7, "lock NumLock on\nkey KP6", 8},
      {7, "key KP2", 12},
  };
  // Each case starts a fresh game. expectBoard also proves that the cell the cursor left got its
  // single frame back.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.steps);
    BoardRun b(c.steps,
               [&](BoardRun& r) { r.g.state.cursorCell = static_cast<std::int16_t>(c.from); });
    EXPECT_EQ(b.g.state.cursorCell, c.to);
    b.expectBoard(c.to);
  }
}

TEST(BoardCursor, FivePressesAlongARowAndFourAlongAColumnComeBack) {
  for (const char* key : {"Left", "Right", "Up", "Down"}) {
    // A row has five cells and a column four. From 8, Left passes 7, 6, 10 and 9 before it
    // returns; Up passes 3, 18 and 13.
    const int presses = std::string(key) == "Left" || std::string(key) == "Right" ? 5 : 4;
    std::string steps;
    for (int i = 0; i < presses; ++i) steps += std::string("key ") + key + "\n";
    BoardRun b(steps, [](BoardRun& r) {
      GameState& s = r.g.state;
      s.cursorCell = 8;
      // Cells 7, 9 and 13 lie on the cursor's path and 8 is its start, so the test also shows that
      // taken cells neither stop the cursor nor lose their blocks.
      s.cellUsed[7] = s.cellUsed[8] = s.cellUsed[9] = s.cellUsed[13] = 1;
      s.roundQuestionCount = 4;
    });
    SCOPED_TRACE(key);
    EXPECT_EQ(b.g.state.cursorCell, 8);
    b.expectBoard(8);
  }
}

TEST(BoardPick, TakenCellOnlyBeeps) {
  const auto takeCellOne = [](BoardRun& r) {
    r.g.state.cellUsed[1] = 1;
    r.g.state.roundQuestionCount = 1;
  };
  // The same position without the key press gives the screen that the refused pick must leave
  // unchanged.
  BoardRun untouched("", takeCellOne);
  BoardRun b("key Insert", takeCellOne);
  EXPECT_EQ(b.t.host.beeps(), 1);
  EXPECT_EQ(captureText(b.t.display()), captureText(untouched.t.display()));
  const GameState& s = b.g.state;
  EXPECT_EQ(s.cursorCell, 1);
  EXPECT_EQ(s.roundQuestionCount, 1);
  EXPECT_EQ(s.questionPending, 0);
  EXPECT_EQ(s.boardRedrawPending, 0);
  // The wait is still on, since the refused pick returned before clearing the flag.
  EXPECT_NE(s.waitingForKey, 0);
}

TEST(BoardPick, ShiftInsertIsNoPick) {
  BoardRun b("key Shift+Insert");
  EXPECT_EQ(b.g.state.cellUsed[1], 0);
  EXPECT_EQ(b.g.state.questionPending, 0);
  EXPECT_EQ(b.t.host.beeps(), 0);
  EXPECT_EQ(b.t.keyboard().buffered(), 1);  // an untrapped key, waiting for nobody
}

TEST(BoardRound, F2FreesEveryCellAndPutsTheCursorOnCellOne) {
  BoardRun b("key F2", [](BoardRun& r) {
    GameState& s = r.g.state;
    s.cellUsed[1] = s.cellUsed[7] = s.cellUsed[20] = 1;
    s.roundQuestionCount = 3;
    s.cursorCell = 9;
    // Player 2 is set so that the check below can tell a kept turn from a reset to player 1.
    s.currentPlayer = 2;
    s.currentPlayerName = "Bob";
  });
  const GameState& s = b.g.state;
  EXPECT_EQ(s.roundNumber, 2);
  EXPECT_EQ(s.roundQuestionCount, 0);
  EXPECT_EQ(s.cursorCell, 1);
  EXPECT_EQ(s.currentPlayer, 2);
  for (int cell = 1; cell <= kBoardCells; ++cell) EXPECT_EQ(s.cellUsed[cell], 0) << cell;
  EXPECT_EQ(b.at(1, 36, 9), "Round  2 ");
  EXPECT_EQ(b.at(2, 1, 12), "Player: Bob ");
  b.expectBoard(1);
}

TEST(BoardRound, DeclinedQuitKeepsTheWaitGoing) {
  // Right moves the cursor from 4 to 5 before the question is asked; the answer n must leave it
  // there and blank row 24 again.
  BoardRun b("key Right\nkey F10\nkey n", [](BoardRun& r) { r.g.state.cursorCell = 4; });
  EXPECT_EQ(b.g.state.cursorCell, 5);
  EXPECT_EQ(b.t.row(24), std::string(80, ' '));
  b.expectBoard(5);
}

TEST(BoardKeyWait, DropsSevenTypedKeysAndSwitchesTheBoardKeysOnOnlyWhileItWaits) {
  testing::TestPc t("key Up\n");
  Game g(t.pc);
  g.state.cursorCell = 1;
  t.con().setKeyHandler(11, [&g] { moveCursorUp(g); });
  // Eight letters against a discard of seven: a to g are dropped and h must remain in the buffer.
  for (char ch : std::string("abcdefgh")) t.keyboard().press(keyFromName(std::string(1, ch), 0));
  boardKeyWait(g, true);
  // The scripted Up still works after the discard: from cell 1 it wraps to 16 and ends the wait.
  EXPECT_EQ(g.state.cursorCell, 16);
  EXPECT_EQ(g.state.waitingForKey, 0);
  ASSERT_EQ(t.keyboard().buffered(), 1);
  EXPECT_EQ(t.keyboard().take()->ch, 'h');
  for (int trap : {2, 11, 12, 13, 14, 15}) EXPECT_FALSE(t.keyboard().trapEnabled(trap)) << trap;
  EXPECT_EQ(t.row(25).substr(20, 36), "F2:  Get new round.       F10:  Quit");
}

}  // namespace
}  // namespace bq
