#include "board/quit_confirmation.h"

#include <string>

#include "game/game.h"
#include "results/results.h"

namespace bq {

void confirmQuit(Game& g) {
  Console& con = g.con;
  con.moveCursor(24, 1);
  con.setColor(28);
  con.printText("Do you want to quit (y or n)?           ");
  // Keys typed before the question was shown cannot answer it.
  for (int i = 0; i < 10; ++i) {
    con.checkPoint();
    con.readKey();
  }
  con.waitUntilKeyWaiting();
  const std::string answer = con.readKey();
  if (answer == "y" || answer == "Y") showResults(g);
  con.moveCursor(24, 1);
  con.printText(std::string(60, ' '));
}

}  // namespace bq
