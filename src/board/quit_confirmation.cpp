#include "board/quit_confirmation.h"

#include <string>

#include "platform/colors.h"
#include "results/results.h"
#include "state/game_context.h"
#include "state/key_traps.h"

namespace bq {

void confirmQuit(Game& g) {
  Console& con = g.con;
  // Enter and 0 answer the question, as ever, even over the board, where they would pick.
  const bool overBoard = con.keyTrapEnabled(trap::kPickEnter);
  if (overBoard) {
    for (int t : {trap::kPickEnter, trap::kPickZero}) con.disableKeyTrap(t);
  }

  con.moveCursor(24, 1);
  con.setColor(color::kLightRed + color::kBlink);
  con.printText("Do you want to quit (y or n)?           ");
  con.discardTypedAhead(10);
  const OfferedWait offer = con.offerWait(withWords(
      choiceWait({{PcKey::keyY, "Yes"}, {PcKey::keyN, "No"}}), "Do you want to quit (y or n)?"));
  con.waitUntilKeyWaiting();
  const Key answer = con.readKey();
  if (answer.lower() == 'y') {
    // This handler runs until the program ends: F10 at the results is a key like any other.
    con.disableKeyTrap(trap::kQuit);
    showResults(g);
  }
  con.moveCursor(24, 1);
  con.printText(std::string(60, ' '));
  if (overBoard) {
    for (int t : {trap::kPickEnter, trap::kPickZero}) con.enableKeyTrap(t);
  }
}

}  // namespace bq
