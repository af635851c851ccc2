#include "board/quit_confirmation.h"

#include <string>

#include "platform/colors.h"
#include "results/results.h"
#include "state/game_context.h"

namespace bq {

void confirmQuit(Game& g) {
  Console& con = g.con;

  con.moveCursor(24, 1);
  con.setColor(color::kLightRed + color::kBlink);
  con.printText("Do you want to quit (y or n)?           ");
  const OfferedWait offer = con.offerWait(withWords(
      choiceWait({{PcKey::keyY, "Yes"}, {PcKey::keyN, "No"}}), "Do you want to quit (y or n)?"));
  con.discardTypedAhead(10);
  con.waitUntilKeyWaiting();
  const Key answer = con.readKey();
  if (answer.lower() == 'y') showResults(g);
  con.moveCursor(24, 1);
  con.printText(std::string(60, ' '));
}

}  // namespace bq
