/*
 * Shows one turn of the race: draws the board and legend, lets moveJourney change the state,
 * flashes a "BACK TWO" square that was hit, and only then draws the tokens, so they appear once,
 * on their final squares. A win is announced over that board and then on a banner that replaces
 * it. Everything is painted in palette attributes, so recolouring an attribute changes what is
 * already on the screen; the flash works that way.
 */
#include "results/journey_board.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "results/journey_race.h"
#include "state/game_context.h"
#include "state/key_traps.h"
#include "state/screen_words.h"

namespace bq {

namespace {

struct Square {
  int x1, y1, x2, y2;
  int attr;
};

// The path, in square order: down the left edge, along the bottom, up the right edge to the
// middle row, back along it, up the third column and along the top to Canaan. Neighbours share
// an edge line, which the later square overwrites.
constexpr std::array<Square, kJourneySquares> kSquares = {{
    {0, 0, 105, 69, 1},      {0, 69, 105, 139, 2},    {0, 139, 105, 209, 3},
    {0, 209, 105, 279, 4},   {0, 279, 105, 349, 1},   {105, 279, 211, 349, 6},
    {211, 279, 317, 349, 3}, {317, 279, 424, 349, 4}, {424, 279, 531, 349, 1},
    {531, 279, 638, 349, 2}, {531, 209, 638, 279, 3}, {531, 139, 638, 209, 4},
    {424, 139, 531, 209, 1}, {317, 139, 424, 209, 2}, {211, 139, 317, 209, 3},
    {211, 69, 317, 139, 4},  {211, 0, 317, 69, 1},    {317, 0, 424, 69, 5},
    {424, 0, 531, 69, 3},    {531, 0, 638, 69, 4},
}};

// Each "BACK TWO" square has an attribute of its own, so its flash leaves the others alone.
constexpr int kBackTwoFirstAttr = 6;   // square 6
constexpr int kBackTwoSecondAttr = 5;  // square 18
// Indexed by player number, which counts from 1. Neither the squares nor the banner use attributes
// 7 to 9.
constexpr int kPlayerAttr[] = {0, 7, 8, 9};

// Takes the centre from the player's own entry for the square. The circle and the triangle are
// drawn as closed outlines first, because the flood fill spreads from the centre until it meets
// their attribute; a gap would let it run out over the board.
void drawToken(Game& g, int player) {
  Graphics& gfx = g.gfx;
  const GameState& s = g.state;
  const int square = s.players[player].journeySquare;
  const int x = s.spotX[player][square];
  const int y = s.spotY[player][square];
  const int attr = kPlayerAttr[player];
  switch (player) {
    case 1:
      gfx.drawCircle(x, y, 8, attr);
      gfx.floodFill(x, y, attr);
      break;
    case 2:
      gfx.fillBox(x - 7, y - 7, x + 7, y + 7, attr);
      break;
    default:
      gfx.drawLine(x, y - 6, x - 7, y + 6, attr);
      gfx.drawLine(x - 7, y + 6, x + 7, y + 6, attr);
      gfx.drawLine(x + 7, y + 6, x, y - 6, attr);
      gfx.floodFill(x, y, attr);
      break;
  }
}

void drawLegend(Game& g) {
  Console& con = g.con;
  Graphics& gfx = g.gfx;
  const GameState& s = g.state;
  gfx.drawCircle(369, 90, 6, kPlayerAttr[1]);
  gfx.floodFill(369, 90, kPlayerAttr[1]);
  con.moveCursor(7, 51);
  con.printText(s.players[1].name, true);
  if (s.playerCount >= 2) {
    gfx.fillBox(364, 100, 374, 110, kPlayerAttr[2]);
    con.moveCursor(8, 51);
    con.printText(s.players[2].name, true);
  }
  if (s.playerCount == 3) {
    gfx.drawLine(369, 116, 364, 125, kPlayerAttr[3]);
    gfx.drawLine(364, 125, 376, 125, kPlayerAttr[3]);
    gfx.drawLine(376, 125, 369, 116, kPlayerAttr[3]);
    gfx.floodFill(369, 120, kPlayerAttr[3]);
    con.moveCursor(9, 51);
    con.printText(s.players[3].name, true);
  }
}

// The screen is cleared before the palette changes, or the old board would show for a moment in
// the banner's colours. The patterns overlap, so their order decides which one is on top.
void drawBanner(Game& g) {
  Console& con = g.con;
  Graphics& gfx = g.gfx;
  constexpr double kPi = std::numbers::pi;
  con.clearScreen();
  gfx.setPalette(1, 9);
  gfx.setPalette(2, 37);
  gfx.setPalette(3, 40);
  gfx.setPalette(4, 49);
  gfx.setPalette(5, 52);
  gfx.setPalette(6, 15);
  // 71 steps of 9 end at 639, the right edge.
  for (int x = 0; x <= 639; x += 9) gfx.drawLine(x, 0, x, 349, 1);
  for (int i = 1; i <= 169; i += 6) {
    gfx.drawLine(1, 176 - i, 639, 174 + i, 2);
    gfx.drawLine(639, 176 - i, 1, 174 + i, 2);
  }
  // Each corner draws only the quarter circle that faces into the screen.
  for (int r = 1; r <= 313; r += 13) {
    gfx.drawCircle(0, 0, r, 6, 3 * kPi / 2, 2 * kPi);
    gfx.drawCircle(639, 0, r, 6, kPi, 3 * kPi / 2);
    gfx.drawCircle(0, 349, r, 6, 0.0, kPi / 2);
    gfx.drawCircle(639, 349, r, 6, kPi / 2, kPi);
  }
  for (int i = 1; i <= 636; i += 5) {
    gfx.drawLine(i, 349, 320, 1, 5);
    gfx.drawLine(640 - i, 1, 320, 349, 5);
  }
  // The largest j, 636, gives k = 347, which is still inside the 350 rows.
  for (int j = 0; j <= 636; j += 4) {
    const int k = 547 * j / 1000;  // the whole part of 0.547 j, without rounding error
    gfx.drawLine(0, k, j, 0, 3);
    gfx.drawLine(639 - j, 349, 639, 349 - k, 3);
  }
}

// Expects the tokens to be drawn already. Resetting the squares changes only the state, so the
// winner's token still stands on Canaan during the pause. The capitals are written back to
// winnerName.
void announceWinner(Game& g) {
  Console& con = g.con;
  GameState& s = g.state;
  startJourneyOver(s);
  con.moveCursor(17, 16);
  con.printText("AND THE WINNER IS ... ", true);
  con.delaySeconds(2);
  drawBanner(g);
  s.winnerName = capitalName(s.winnerName);
  // Three letters give 38.5 + 0.5 and start in column 39; fourteen give 33.5, cut to column 33.
  const int length = static_cast<int>(s.winnerName.size());
  // An odd length stands one column right of the centre.
  con.moveCursor(13, static_cast<int>(std::floor((80 - length) / 2.0 + 0.5)));
  con.printText(s.winnerName, true);
}

}  // namespace

std::string capitalName(const std::string& name) {
  // Code page 437's small letters ä ö ü é ñ å ç and their capitals.
  constexpr std::pair<unsigned char, unsigned char> kAccented[] = {
      {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x82, 0x90},
      {0xA4, 0xA5}, {0x86, 0x8F}, {0x87, 0x80}};
  std::string out = name;
  for (char& ch : out) {
    // Unsigned, because a char above 0x7F may be negative and would then match nothing in the
    // table. The tests below read b and not ch, so a letter is converted once.
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 'a' && b <= 'z') ch = static_cast<char>(b - 'a' + 'A');
    for (const auto& [small, capital] : kAccented) {
      if (b == small) ch = static_cast<char>(capital);
    }
  }
  return out;
}

void showJourneyBoard(Game& g) {
  Console& con = g.con;
  Graphics& gfx = g.gfx;
  GameState& s = g.state;

  // Until the trap is enabled again at the end, F10 is a key like the others and can end the wait.
  con.disableKeyTrap(trap::kQuit);
  gfx.setScreenMode(ScreenMode::graphics);
  constexpr std::array<int, 10> kPalette = {0, 2, 36, 17, 63, 20, 20, 62, 56, 29};
  // Entries 5 and 6 are the same colour, so the two "BACK TWO" squares look alike until one
  // flashes. Entry 0 is skipped.
  for (int attr = 1; attr <= 9; ++attr) gfx.setPalette(attr, kPalette[attr]);
  for (const Square& q : kSquares) gfx.fillBox(q.x1, q.y1, q.x2, q.y2, q.attr);
  con.moveCursor(1, 5);
  con.printText("EGYPT", true);
  con.moveCursor(1, 71);
  con.printText("CANAAN", true);
  con.moveCursor(1, 43);
  con.printText("BACK TWO", true);
  con.moveCursor(21, 17);
  con.printText("BACK TWO", true);
  drawLegend(g);

  // The squares have to be copied here, since moveJourney overwrites them in the state.
  JourneySquares before{};
  for (int p = 1; p <= kMaxPlayers; ++p) before[p] = s.players[p].journeySquare;
  const JourneyStep step = moveJourney(s);
  // Before the win sends every token back to Egypt.
  std::string words = journeyWords(s, before, step.backTwo != BackTwo::none, step.won);
  if (step.backTwo != BackTwo::none) {
    const int attr = step.backTwo == BackTwo::first ? kBackTwoFirstAttr : kBackTwoSecondAttr;
    // Ten flashes of 0.4 seconds. The attribute is left at 40, not at its colour from before.
    for (int i = 0; i < 10; ++i) {
      gfx.setPalette(attr, 6);
      con.delaySeconds(0.2);
      gfx.setPalette(attr, 40);
      con.delaySeconds(0.2);
    }
  }

  for (int p = 1; p <= s.playerCount; ++p) drawToken(g, p);
  if (step.won) announceWinner(g);

  con.delaySeconds(2);
  con.moveCursor(25, 33);
  con.printText("Press any key.");
  {
    // The block ends the offer before the screen mode changes. Reading the key takes it out of the
    // keyboard, so it does not answer a later wait.
    const OfferedWait offer = con.offerWait(withWords(anyKeyWait("Continue"), std::move(words)));
    con.waitUntilKeyWaiting();
    con.readKey();
  }
  gfx.setScreenMode(ScreenMode::text);
  con.enableKeyTrap(trap::kQuit);
}

}  // namespace bq
