#include "board/board.h"
#include "platform/colors.h"
#include "state/game_context.h"
#include "state/key_traps.h"

namespace bq {

void moveCursorUp(Game& g) {
  std::int16_t& c = g.state.cursorCell;
  c -= 5;
  if (c < 1) c += 20;
  g.state.waitingForKey = 0;
}

void moveCursorLeft(Game& g) {
  std::int16_t& c = g.state.cursorCell;
  c -= 1;
  if (c % 5 == 0) c += 5;
  g.state.waitingForKey = 0;
}

void moveCursorRight(Game& g) {
  std::int16_t& c = g.state.cursorCell;
  c += 1;
  if (c % 5 == 1) c -= 5;
  g.state.waitingForKey = 0;
}

void moveCursorDown(Game& g) {
  std::int16_t& c = g.state.cursorCell;
  c += 5;
  if (c > 20) c -= 20;
  g.state.waitingForKey = 0;
}

void pickQuestion(Game& g) {
  Console& con = g.con;
  GameState& s = g.state;
  const int cell = s.cursorCell;
  if (s.cellUsed[cell] == 1) {
    con.beep();
    return;
  }
  s.cellUsed[cell] = 1;
  // No new round until the next board wait: the question and the journey board come first.
  con.disableKeyTrap(trap::kNewRound);
  ++s.roundQuestionCount;
  con.clearScreen();
  s.category = static_cast<std::int16_t>((cell - 1) % 5 + 1);
  s.difficultyIndex = static_cast<std::int16_t>((cell - 1) / 5);
  s.waitingForKey = 0;
  s.boardRedrawPending = 1;
  s.questionPending = 1;
}

void startNewRound(Game& g) {
  GameState& s = g.state;
  for (int cell = 1; cell <= kBoardCells; ++cell) s.cellUsed[cell] = 0;
  s.waitingForKey = 0;
  s.boardRedrawPending = 1;
  s.cursorCell = 1;
  s.roundQuestionCount = 0;
  ++s.roundNumber;
  g.con.setColor(color::kLightBlue, color::kBlack);
}

void boardKeyWait(Game& g) {
  Console& con = g.con;
  for (int t : {trap::kUp, trap::kLeft, trap::kRight, trap::kDown, trap::kNewRound, trap::kPick})
    con.enableKeyTrap(t);
  con.checkPoint();
  con.hideKeyLabels();
  con.checkPoint();
  con.moveCursor(25, 21);
  con.setColor(color::kLightBlue, color::kBlack);
  con.printText("F2:  Get new round.       F10:  Quit");
  // Keys typed during the question or the journey board do not steer the board.
  con.discardTypedAhead(7);
  con.waitWhile([&g] { return g.state.waitingForKey != 0; });
  for (int t : {trap::kUp, trap::kLeft, trap::kRight, trap::kDown, trap::kPick, trap::kNewRound})
    con.disableKeyTrap(t);
}

}  // namespace bq
