/*
 * Shows the title picture, sets the players' start values and waits for a key before switching to
 * text mode. The picture is built from four files, one for each colour plane.
 */
#include <array>

#include "game/game.h"
#include "state/screen_words.h"

namespace bq {

void showTitle(Game& g) {
  Console& con = g.con;
  Graphics& gfx = g.gfx;
  GameState& s = g.state;

  gfx.setScreenMode(ScreenMode::graphics);
  struct PlaneFile {
    const char* name;
    int mask;
  };
  constexpr std::array<PlaneFile, 4> kPlanes = {
      {{"blue", 1}, {"green", 2}, {"red", 4}, {"bright", 8}}};
  for (const PlaneFile& p : kPlanes) {
    con.checkPoint();
    gfx.setPlaneMask(p.mask);
    gfx.loadPlanePicture(p.name);
  }
  // 1 + 2 + 4 + 8: later drawing reaches all four planes again.
  gfx.setPlaneMask(15);

  // Deals one flat list out by player and square: with 20 squares each, entry 25 is player 2,
  // square 6.
  for (int i = 0; i < 60; ++i) {
    const int player = i / kJourneySquares + 1;
    const int square = i % kJourneySquares + 1;
    s.spotX[player][square] = kJourneySpots[i].x;
    s.spotY[player][square] = kJourneySpots[i].y;
  }
  for (int p = 1; p <= kMaxPlayers; ++p) {
    s.players[p].askedCount = 0;
    s.players[p].points = 0;
  }
  s.questionPending = 0;
  for (int p = 1; p <= kMaxPlayers; ++p) s.players[p].journeySquare = 1;

  con.hideKeyLabels();
  con.delaySeconds(1);
  con.moveCursor(23, 30);
  con.printText("Press any key to continue.", true);
  {
    const OfferedWait offer = con.offerWait(withWords(anyKeyWait("Continue"), titleWords()));
    con.waitForKey();
  }
  s.players[1].rightCount = 0;
  gfx.setScreenMode(ScreenMode::text);
  // Seeded after the key wait, so the moment of the key press counts.
  con.seedRandom(con.timerSeconds());
}

}  // namespace bq
