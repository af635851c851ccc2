#include "game/game.h"
#include "board/board.h"
#include "board/quit_confirmation.h"
#include "platform/keyboard.h"
#include "questions/question_turn.h"
#include "results/journey_board.h"
#include "state/key_traps.h"

namespace bq {

void runGameboardGame(Game& g) {
  Console& con = g.con;
  GameState& s = g.state;
  con.setKeyHandler(trap::kQuit, [&g] { confirmQuit(g); });
  defineBoardKeys(g);
  con.enableKeyTrap(trap::kQuit);
  for (;;) {
    drawBoardScreen(g);
    drawCursorBox(g);
    drawCellLabels(g);
    for (bool wholeBoard = true;; wholeBoard = false) {
      s.waitingForKey = -1;
      s.previousCursorCell = s.cursorCell;
      if (s.roundQuestionCount == kBoardCells) {
        s.roundQuestionCount = 0;
        startNewRound(g);
      }
      if (s.boardRedrawPending) break;
      boardKeyWait(g, wholeBoard);
      if (s.questionPending) {
        askQuestion(g);
        showJourneyBoard(g);
      } else {
        // The old cell's frame first: when the moves brought the cursor back to where it was,
        // the double box drawn last stays on it.
        drawCellFrame(g);
        drawCursorBox(g);
      }
      s.questionPending = 0;
    }
  }
}

}  // namespace bq
