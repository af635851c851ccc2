/*
 * Arms the quit key, then draws and asks one question after another in a loop without an exit.
 */
#include "board/quit_confirmation.h"
#include "game/game.h"
#include "questions/question_turn.h"
#include "state/key_traps.h"

namespace bq {

void runAutomaticGame(Game& g) {
  g.con.setKeyHandler(trap::kQuit, [&g] { confirmQuit(g); });
  g.con.enableKeyTrap(trap::kQuit);
  for (;;) {
    g.con.checkPoint();
    automaticDraw(g);
    askQuestion(g);
  }
}

}  // namespace bq
