#include "game/game.h"
#include "board/board.h"
#include "board/quit_confirmation.h"
#include "platform/keyboard.h"
#include "questions/question_turn.h"
#include "results/journey_board.h"

namespace bq {

void runGameboardGame(Game& g) {
  Console& con = g.con;
  GameState& s = g.state;
  con.setKeyHandler(10, [&g] { confirmQuit(g); });
  con.setKeyHandler(2, [&g] { startNewRound(g); });
  con.setKeyHandler(11, [&g] { moveCursorUp(g); });
  con.setKeyHandler(12, [&g] { moveCursorLeft(g); });
  con.setKeyHandler(13, [&g] { moveCursorRight(g); });
  con.setKeyHandler(14, [&g] { moveCursorDown(g); });
  con.defineUserKey(15, 0, scan::kInsert);
  con.setKeyHandler(15, [&g] { pickQuestion(g); });
  con.enableKeyTrap(10);
  for (;;) {
    drawBoardScreen(g);
    drawCursorBox(g);
    drawCellLabels(g);
    for (;;) {
      s.waitingForKey = -1;
      s.previousCursorCell = s.cursorCell;
      if (s.roundQuestionCount == kBoardCells) {
        s.roundQuestionCount = 0;
        startNewRound(g);
      }
      if (s.boardRedrawPending) break;
      boardKeyWait(g);
      if (s.questionPending) {
        askQuestion(g);
        showJourneyBoard(g);
      } else {
        drawCursorBox(g);
        drawCellFrame(g);
      }
      s.questionPending = 0;
    }
  }
}

}  // namespace bq
