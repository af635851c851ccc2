/*
 * Paints the board on the text screen from GameState. drawBoardScreen clears everything and lays
 * down the headings and twenty single frames, so the labels and the cursor's box have to be drawn
 * after it. After a cursor move, drawCellFrame and drawCursorBox can repaint just two boxes,
 * because drawBox leaves the label inside untouched. Each function sets its own colour first and
 * leaves a text colour current for whatever prints next.
 */
#include <string>

#include "board/board.h"
#include "platform/colors.h"
#include "state/game_context.h"

namespace bq {

namespace {

constexpr int kFrameColour = color::kBlue;
constexpr int kCursorColour = color::kRed;
constexpr int kLabelColour = color::kMagenta;
constexpr int kTextColour = color::kLightGrey;
constexpr int kPromptColour = color::kLightBlue;

// The four prints of a box: its top, its two sides (single characters, so the label between
// them stays), its bottom.
void drawBox(Console& con, int cell, const std::string& top, const std::string& side,
             const std::string& bottom) {
  // Cell 7 gives row 12 and column 26: the top goes on row 12, the sides on row 13 at columns 26
  // and 30, the bottom on row 14. Columns 27 to 29 of row 13 stay free for the label.
  const int row = cellFrameRow(cell);
  const int col = cellFrameColumn(cell);
  con.moveCursor(row, col);
  con.printText(top, true);
  con.moveCursor(row + 1, col);
  con.printText(side, true);
  con.moveCursor(row + 1, col + 4);
  con.printText(side, true);
  con.moveCursor(row + 2, col);
  con.printText(bottom, true);
}

}  // namespace

void drawBoardScreen(Game& g) {
  Console& con = g.con;
  GameState& s = g.state;
  con.checkPoint();
  con.clearScreen();
  con.setColor(kTextColour, color::kBlack);
  con.checkPoint();
  con.moveCursor(1, 36);
  con.printText("Round ");
  con.printNumber(s.roundNumber, true);
  con.checkPoint();
  con.moveCursor(2, 1);
  con.printText("Player: ");
  con.printText(s.currentPlayerName, true);
  con.checkPoint();
  con.moveCursor(3, 1);
  con.printText("Use arrow keys (2,4,6,8) to move double box to select  category and difficulty.",
                true);
  con.checkPoint();
  // No cursor move is needed from here to the headings: each print with true ends its line, so the
  // texts fall on rows 4 to 7, with row 5 blank.
  con.printText("Use insert key (0) to get question.  Use F2 for a new round of questions.", true);
  con.checkPoint();
  con.printText("", true);
  con.checkPoint();
  con.printText("              Old        Old       Geography,   Life of       New", true);
  con.checkPoint();
  con.printText("            Test. A     Test. B      etc.        Jesus     Testament", true);
  con.checkPoint();
  // The frames go down in one piece: no handler runs between them.
  con.setColor(kFrameColour, color::kBlack);
  // Prints five frames side by side, one screen line at a time. The tops fall on rows 8, 12, 16
  // and 20 and the left edges on columns 14, 26, 38, 50 and 62. These must agree with cellFrameRow
  // and cellFrameColumn, or drawBox would miss the frames it is to replace.
  for (int row = 1; row <= 4; ++row) {
    con.moveCursor(4 * row + 4, 1);
    for (const std::string* piece : {&s.singleBoxTop, &s.singleBoxMiddle, &s.singleBoxBottom}) {
      for (int col = 1; col <= 5; ++col) {
        con.printAtColumn(12 * col + 2);
        con.printText(*piece);
      }
      con.printText("", true);
    }
  }
  con.checkPoint();
  s.boardRedrawPending = 0;
  con.checkPoint();
  con.setColor(kPromptColour, color::kBlack);
}

void drawCellLabels(Game& g) {
  Console& con = g.con;
  const GameState& s = g.state;
  static const char* const kValues[] = {"100", "200", "300", "400"};
  con.checkPoint();
  con.setColor(kLabelColour, color::kBlack);
  for (int cell = 1; cell <= kBoardCells; ++cell) {
    con.checkPoint();
    con.moveCursor(cellFrameRow(cell) + 1, cellFrameColumn(cell) + 1);
    // The block is three characters wide like the values, so it covers a label completely. Cell 20
    // takes index 19 / 5 = 3, which is 400.
    con.printText(s.cellUsed[cell] == 1 ? "\xDB\xDB\xDB" : kValues[(cell - 1) / 5], true);
  }
  con.checkPoint();
  con.setColor(kTextColour, color::kBlack);
}

void drawCursorBox(Game& g) {
  Console& con = g.con;
  const GameState& s = g.state;
  con.checkPoint();
  con.setColor(kCursorColour, color::kBlack);
  con.checkPoint();
  // cursorCell is passed by value, so all four prints of the box go to the same cell.
  drawBox(con, s.cursorCell, s.doubleBoxTop, "\xBA", s.doubleBoxBottom);
  con.checkPoint();
  con.setColor(kTextColour, color::kBlack);
}

// Writes the same screen positions as drawCursorBox when previousCursorCell equals cursorCell, so
// whichever runs last decides which box is seen.
void drawCellFrame(Game& g) {
  Console& con = g.con;
  const GameState& s = g.state;
  con.setColor(kFrameColour, color::kBlack);
  drawBox(con, s.previousCursorCell, s.singleBoxTop, "\xB3", s.singleBoxBottom);
  con.setColor(kTextColour, color::kBlack);
}

}  // namespace bq
