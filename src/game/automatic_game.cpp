#include "board/quit_confirmation.h"
#include "game/game.h"
#include "questions/question_turn.h"

namespace bq {

void runAutomaticGame(Game& g) {
  g.con.setKeyHandler(10, [&g] { confirmQuit(g); });
  g.con.enableKeyTrap(10);
  for (;;) {
    g.con.checkPoint();
    automaticDraw(g);
    askQuestion(g);
  }
}

}  // namespace bq
