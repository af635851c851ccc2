/*
 * Shows the final results in text mode, waits for a key and ends the program. The game type
 * chooses between the scoreboard, a box table with bars and awards, and the summary, plain lines
 * with percentages. Both place each player's part by row and then print the prompt from wherever
 * the cursor was left, so its row depends on what was printed last.
 */
#include "results/results.h"

#include <algorithm>
#include <string>

#include "platform/colors.h"
#include "state/game_context.h"
#include "state/key_traps.h"
#include "state/screen_words.h"

namespace bq {

namespace {

constexpr int kPointsPerBlock = 500;
// Forty blocks stand for 20000 points; higher scores draw the same bar. It fits in the 46 columns
// of the last cell.
constexpr int kLongestBar = 40;

// Box lines are built from their pieces, so each is exactly 80 columns with the bars in
// columns 1, 18, 24, 33 and 80.
std::string boxLine(char left, char fill, char cross, char right) {
  // 1 + 16 + 1 + 5 + 1 + 8 + 1 + 46 + 1 = 80.
  std::string s(1, left);
  s += std::string(16, fill) + cross + std::string(5, fill) + cross + std::string(8, fill) + cross;
  s += std::string(46, fill) + right;
  return s;
}

// Built at the first call and kept until the program ends, so callers may hold its address.
const std::string& topLine() {
  static const std::string s = boxLine('\xDA', '\xC4', '\xC2', '\xBF');
  return s;
}
const std::string& separatorLine() {
  static const std::string s = boxLine('\xC3', '\xC4', '\xC5', '\xB4');
  return s;
}
const std::string& emptyBandLine() {
  static const std::string s = boxLine('\xB3', ' ', '\xB3', '\xB3');
  return s;
}
const std::string& bottomLine() {
  static const std::string s = boxLine('\xC0', '\xC4', '\xC1', '\xD9');
  return s;
}
const std::string& headingLine() {
  static const std::string s = std::string("\xB3    PLAYER      \xB3  %  \xB3 POINTS \xB3") +
                               "               GRAPH OF POINTS                \xB3";
  return s;
}

// Writes into a band that is already on the screen. Each value starts to the right of a bar, so
// the box stays whole.
void bandValues(Game& g, int player, int row) {
  Console& con = g.con;
  const PlayerRecord& p = g.state.players[player];
  con.setColor(color::kLightMagenta, color::kBlack);
  con.moveCursor(row, 3);
  con.printText(p.name, true);
  // A player who was never asked gets an empty cell, which also avoids dividing by zero.
  if (p.askedCount > 0) {
    con.moveCursor(row, 19);
    con.printNumber(100L * p.rightCount / p.askedCount, true);
  }
  con.moveCursor(row, 25);
  con.printNumber(p.points, true);
  con.moveCursor(row, 34);
  // Whole blocks only: 19900 points give 39.
  const int blocks = std::min(p.points / kPointsPerBlock, kLongestBar);
  con.printText(std::string(static_cast<std::size_t>(blocks), '\xDB'), true);
}

// Waits until a key is there but does not read it. The offer ends when the function returns,
// before the screen is cleared.
void waitForTheLastKey(Console& con, std::string words) {
  const OfferedWait offer = con.offerWait(withWords(anyKeyWait("End"), std::move(words)));
  con.waitUntilKeyWaiting();
}

[[noreturn]] void scoreboard(Game& g) {
  Console& con = g.con;
  const GameState& s = g.state;
  con.setColor(color::kLightRed, color::kBlack);
  con.printAtColumn(35);
  con.printText("SCOREBOARD", true);
  con.printText("", true);
  con.setColor(color::kLightBlue, color::kBlack);
  con.moveCursor(3, 1);
  for (const std::string* line :
       {&topLine(), &headingLine(), &separatorLine(), &emptyBandLine(), &bottomLine()}) {
    con.printText(*line, true);
  }
  bandValues(g, 1, 6);
  // Each further band starts on the bottom border of the one before and turns it into a separator:
  // player 2 takes rows 7 to 9, with the values in row 8.
  for (int p = 2; p <= s.playerCount; ++p) {
    const int band = 4 + 2 * p;  // 8, 10
    con.setColor(color::kLightBlue, color::kBlack);
    con.moveCursor(band - 1, 1);
    con.printText(separatorLine(), true);
    con.printText(emptyBandLine(), true);
    con.printText(bottomLine(), true);
    bandValues(g, p, band);
  }
  con.setColor(color::kLightMagenta);
  for (int p = 1; p <= kMaxPlayers; ++p) {
    if (s.players[p].points < kAwardPoints) continue;
    // Rows 15 to 17, one for each player number, so a player without an award leaves a gap.
    con.moveCursor(14 + p, 1);
    con.printText("Berean award for " + s.players[p].name + "!", true);
  }
  // With one player and no award the cursor is in row 7 here and the prompt lands in row 9; after
  // an award in row 15 it lands in row 18.
  con.printText("", true);
  con.printText("", true);
  con.printText("Press any key to end.", true);
  con.hideKeyLabels();
  con.closeAllFiles();
  con.setColor(color::kLightGrey, color::kBlack);
  waitForTheLastKey(con, scoreboardWords(s));
  con.clearScreen();
  con.endProgram();
}

[[noreturn]] void summary(Game& g) {
  Console& con = g.con;
  const GameState& s = g.state;
  for (int p = 1; p <= s.playerCount; ++p) {
    const PlayerRecord& pl = s.players[p];
    const int row = 4 + 4 * p;  // 8, 12, 16
    con.moveCursor(row, 1);
    con.printText(pl.name);
    // printNumber puts a blank before the number, so the first player's line shows two blanks
    // there and the others one.
    con.printText(p == 1 ? ", you had " : ", you had");
    con.printNumber(pl.rightCount);
    con.printText("right out of ");
    con.printNumber(pl.askedCount);
    con.printText("questions.", true);
    con.moveCursor(row + 1, 10);
    // In whole numbers, 2 of 3 gives 403 / 6 = 67 and 1 of 8 gives 208 / 16 = 13. Without
    // questions the row stays empty and the cursor stays in it, so a prompt that follows comes one
    // row higher.
    if (pl.askedCount > 0) {
      con.printText("Percent: ");
      // Rounded half up: the whole part of 100 x right / asked + 0.5.
      con.printNumber((200L * pl.rightCount + pl.askedCount) / (2L * pl.askedCount), true);
    }
  }
  con.printText("", true);
  con.printText("", true);
  con.printText("Press any key to end.", true);
  con.hideKeyLabels();
  con.setColor(color::kLightGrey, color::kBlack);
  waitForTheLastKey(con, summaryWords(s));
  con.closeAllFiles();
  con.clearScreen();
  con.endProgram();
}

}  // namespace

void showResults(Game& g) {
  // However the game ended (a quit asked at the board), the board's keys end the results as any
  // key does, and none of their handlers runs over them.
  for (int t : trap::kBoardKeys) g.con.disableKeyTrap(t);
  g.con.clearScreen();
  g.gfx.setScreenMode(ScreenMode::text);
  if (g.state.gameType == GameType::automatic) {
    summary(g);
  } else {
    scoreboard(g);
  }
}

}  // namespace bq
