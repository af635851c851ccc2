#include "game/game.h"

namespace bq {

void runGameboardGame(Game& g) {
  // The board comes next; until it is built the gameboard game ends here.
  g.con.endProgram();
}

}  // namespace bq
