/*
 * Runs the whole board on a scripted PC and checks the state, pixels, palette and text it leaves.
 * Most tests let the script run out at the key wait, which stops the board while its last picture
 * is still on the screen. Where a passing moment matters, the script saves captures during the
 * delays, and these are read back from the test's folder afterwards. Only the F10 test supplies a
 * key and so reaches the code after the wait.
 */
#include "results/journey_board.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/png_image.h"
#include "game/game.h"
#include "hosts/scripted/test_support.h"
#include "support/game_fixture.h"

namespace bq {
namespace {

namespace fs = std::filesystem;

constexpr int kTokenAttr[] = {0, 7, 8, 9};
constexpr int kOlive = 6;
constexpr int kDarkPurple = 40;

// Each test in a folder of its own, for the captures its script asks for.
struct JourneyTest : ::testing::Test {
  testing::TempFolder folder;

  // Three players on squares 1; the token centres as the title loads them.
  static void setUp(Game& g, int players = 3) {
    GameState& s = g.state;
    s.playerCount = static_cast<std::int16_t>(players);
    s.players[1].name = "Ann";
    s.players[2].name = "Bob";
    s.players[3].name = "Cy";
    // The spots come in three runs of twenty, one for each player: i = 25 is player 2 on square 6.
    // Both indexes count from 1.
    for (int i = 0; i < 60; ++i) {
      s.spotX[i / 20 + 1][i % 20 + 1] = kJourneySpots[i].x;
      s.spotY[i / 20 + 1][i % 20 + 1] = kJourneySpots[i].y;
    }
  }
  // Runs the board until it waits for its key, where the script has run out.
  static void showUntilItsKeyWait(Game& g) { EXPECT_THROW(showJourneyBoard(g), ScriptExhausted); }

  // Pixels are four bytes each, row after row, so (x, y) starts at (y x width + x) x 4.
  static Rgba pixelOf(const RgbaImage& img, int x, int y) {
    Rgba p = 0;
    std::memcpy(&p, &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4], 4);
    return p;
  }
  static std::vector<std::string> textLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

TEST_F(JourneyTest, MovesTheRightAnswersTokenAndSendsBackTwo) {
  struct Case {
    int player, from, move, to;
    int flashedAttr;  // 0: no "BACK TWO" square was hit
  };
  // 2 + 4 lands on 6 and goes back to 4, flashing attribute 6; 14 + 4 lands on 18 and goes back to
  // 16, flashing attribute 5. 16 + 3 passes over 18, so nothing flashes.
  const std::vector<Case> cases = {
      {1, 3, 2, 5, 0},   {3, 9, 4, 13, 0},  {2, 2, 4, 4, 6}, {3, 5, 1, 4, 6}, {1, 14, 4, 16, 5},
      {2, 16, 2, 16, 5}, {3, 16, 3, 19, 0}, {2, 7, 0, 7, 0},  // a wrong answer moves nobody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.player) + ": " + std::to_string(c.from) + " + " +
                 std::to_string(c.move));
    // A new PC for each case, because a flash leaves its palette entry changed.
    testing::TestPc t;
    Game g(t.pc);
    setUp(g);
    g.state.players[c.player].journeySquare = static_cast<std::int16_t>(c.from);
    g.state.lastAnswerPlayer = static_cast<std::int16_t>(c.player);
    g.state.journeyMove = static_cast<std::int16_t>(c.move);
    showUntilItsKeyWait(g);
    for (int p = 1; p <= 3; ++p) {
      const int square = g.state.players[p].journeySquare;
      // The other two players must still be on square 1.
      EXPECT_EQ(square, p == c.player ? c.to : 1) << p;
      EXPECT_EQ(t.display().pixel(g.state.spotX[p][square], g.state.spotY[p][square]),
                kTokenAttr[p])
          << p;
    }
    // The square that flashed keeps the flash's second colour, and the other one still has the
    // board's 20.
    for (int attr : {5, 6})
      EXPECT_EQ(t.display().paletteEntry(attr), attr == c.flashedAttr ? kDarkPurple : 20) << attr;
    EXPECT_EQ(t.row(25).substr(32, 15), "Press any key. ");
  }
}

TEST_F(JourneyTest, NobodyMovesBeforeTheFirstRightAnswer) {
  testing::TestPc t;
  Game g(t.pc);
  setUp(g);
  // A move is waiting, but player 0 is nobody, so it must not be applied.
  g.state.journeyMove = 3;  // lastAnswerPlayer is still 0
  showUntilItsKeyWait(g);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(g.state.players[p].journeySquare, 1);
}

TEST_F(JourneyTest, BackTwoSquareFlashesTenTimesBeforeTheTokensShow) {
  // Samples halfway through each 4-tick half of a flash, from its start.
  const double half = 4 * 65536.0 / 1193182.0;
  // Four ticks are about 0.22 seconds. Starting half of that late keeps each sample away from the
  // moment the colour changes.
  std::string script = "wait " + std::to_string(half / 2) + "\n";
  // Captures 0 to 19 fall in the twenty halves of the ten flashes, and capture 20 comes after the
  // last one.
  for (int i = 0; i < 21; ++i)
    script += "png f" + std::to_string(i) + ".png\nwait " + std::to_string(half) + "\n";
  testing::TestPc t(script);
  Game g(t.pc);
  setUp(g);
  g.state.players[2].journeySquare = 2;
  g.state.lastAnswerPlayer = 2;
  // 2 + 4 = 6, so the token is sent back to square 4.
  g.state.journeyMove = 4;
  showUntilItsKeyWait(g);
  for (int i = 0; i < 21; ++i) {
    const RgbaImage f = readPng("f" + std::to_string(i) + ".png");
    // Even captures see the first colour and odd ones the second. Capture 20 also expects the
    // second, which stays when the flashing ends. The point (110, 345) is near the lower left
    // corner of square 6.
    const bool olive = i < 20 && i % 2 == 0;
    EXPECT_EQ(pixelOf(f, 110, 345), egaColour(olive ? kOlive : kDarkPurple)) << i;
    // Square 4 is still bare while the square flashes; the token comes after.
    const Rgba square4 = pixelOf(f, g.state.spotX[2][4], g.state.spotY[2][4]);
    EXPECT_EQ(square4, egaColour(i < 20 ? 63 : 56)) << i;
  }
}

TEST_F(JourneyTest, WinnerIsAnnouncedOnTheBannerAndTheRaceStartsOver) {
  struct Case {
    int from, move;
    std::string name, capitals;
    int column;
  };
  // The first case reaches 20 exactly, and the second would be 23 and is stopped there. The long
  // literals are split because a hex escape takes in every hex digit that follows, and "a" or "A"
  // would be read as one.
  const std::vector<Case> cases = {
      {17, 3, "Eva", "EVA", 39},
      {19, 4,
       "\x84\x94\x81\x82\xA4\x86\x87"
       "abcdefg",
       "\x8E\x99\x9A\x90\xA5\x8F\x80"
       "ABCDEFG",
       33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capitals);
    // One second into the two-second pause, before the banner replaces the board.
    testing::TestPc t("wait 1\ntext w.txt\nwait 0\npng w.png\n");
    Game g(t.pc);
    setUp(g);
    GameState& s = g.state;
    s.players[2].name = c.name;
    s.players[2].journeySquare = static_cast<std::int16_t>(c.from);
    // Away from square 1, so that the check below shows the losers going back to Egypt too.
    s.players[1].journeySquare = 9;
    s.lastAnswerPlayer = 2;
    s.journeyMove = static_cast<std::int16_t>(c.move);
    showUntilItsKeyWait(g);

    // Halfway through the pause: the announcement over the board, the box on Canaan.
    EXPECT_EQ(textLines("w.txt")[16].substr(15, 22), "AND THE WINNER IS ... ");
    EXPECT_EQ(pixelOf(readPng("w.png"), s.spotX[2][20], s.spotY[2][20]), egaColour(56));
    // Then the banner and the name in capitals.
    EXPECT_EQ(s.winnerName, c.capitals);
    const std::string row13 = t.row(13);
    EXPECT_EQ(row13.substr(c.column - 1, c.capitals.size()), c.capitals);
    EXPECT_EQ(row13.substr(0, c.column - 1), std::string(c.column - 1, ' '));
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(s.players[p].journeySquare, 1) << p;
    const int banner[][2] = {{1, 9}, {2, 37}, {3, 40}, {4, 49}, {5, 52}, {6, 15}};
    for (const auto& [attr, colour] : banner) {
      EXPECT_EQ(t.display().paletteEntry(attr), colour) << attr;
      EXPECT_EQ(t.countPixels(attr) > 0, attr != 4) << attr;
    }
    // No token or legend mark may be left under the banner.
    for (int attr : {7, 8, 9}) EXPECT_EQ(t.countPixels(attr), 0) << attr;
    // The lines in attribute 3 are drawn last and begin in these two corners, so they cover the
    // other patterns there.
    EXPECT_EQ(t.display().pixel(0, 0), 3);
    EXPECT_EQ(t.display().pixel(639, 349), 3);
  }
}

TEST_F(JourneyTest, DrawsTokensAndLegendOfThePlayersInTheGameOnly) {
  for (int players = 1; players <= 3; ++players) {
    SCOPED_TRACE(players);
    testing::TestPc t;
    Game g(t.pc);
    setUp(g, players);
    showUntilItsKeyWait(g);
    const char* names[] = {"", "Ann", "Bob", "Cy "};
    // The middles of the legend's marks. No square of the board covers them, so a mark that is not
    // drawn leaves attribute 0.
    const int markY[] = {0, 90, 105, 120};
    for (int p = 1; p <= 3; ++p) {
      const bool shown = p <= players;
      EXPECT_EQ(t.countPixels(kTokenAttr[p]) > 0, shown) << p;
      EXPECT_EQ(t.row(6 + p).substr(50, 3), shown ? names[p] : "   ") << p;
      EXPECT_EQ(t.display().pixel(369, markY[p]), shown ? kTokenAttr[p] : 0) << p;
    }
    if (players == 3) {
      // The shapes around the centres on square 1: circle, box and triangle.
      const auto at = [&](int p, int dx, int dy) {
        return t.display().pixel(g.state.spotX[p][1] + dx, g.state.spotY[p][1] + dy);
      };
      // The circle has radius 8 across but reaches only 6 rows up and down, since this mode's
      // pixels are taller than they are wide. The points just outside show square 1's attribute 1.
      for (auto [dx, dy, attr] :
           {std::array{8, 0, 7}, {-8, 0, 7}, {9, 0, 1}, {0, 6, 7}, {0, -6, 7}, {0, 7, 1}})
        EXPECT_EQ(at(1, dx, dy), attr) << "circle " << dx << "," << dy;
      // The token spans 7 pixels each way from its centre, which makes 15; the legend's box runs
      // from 364 to 374, which makes 11.
      EXPECT_EQ(t.countPixels(8), 15 * 15 + 11 * 11);  // the box token and the legend's box
      // The top and both ends of the base are set. One row above the end of the base the side has
      // already moved inwards.
      for (auto [dx, dy, attr] :
           {std::array{0, -6, 9}, {-7, 6, 9}, {7, 6, 9}, {0, -7, 1}, {-7, 5, 1}, {0, 7, 1}})
        EXPECT_EQ(at(3, dx, dy), attr) << "triangle " << dx << "," << dy;
    }
    EXPECT_EQ(t.row(1).substr(4, 5), "EGYPT");
    EXPECT_EQ(t.row(1).substr(70, 6), "CANAAN");
    EXPECT_EQ(t.row(1).substr(42, 8), "BACK TWO");
    EXPECT_EQ(t.row(21).substr(16, 8), "BACK TWO");
  }
}

TEST_F(JourneyTest, F10IsAnOrdinaryKeyWhileTheBoardShows) {
  testing::TestPc t("key F10\n");
  Game g(t.pc);
  setUp(g);
  int prompts = 0;
  // The handler only counts, so a trap that fired during the board would show as a prompt.
  t.con().setKeyHandler(10, [&prompts] { ++prompts; });
  t.con().enableKeyTrap(10);
  showJourneyBoard(g);  // F10 ends the key wait
  EXPECT_EQ(prompts, 0);
  EXPECT_FALSE(t.keyboard().keyWaiting());
  EXPECT_TRUE(t.keyboard().trapEnabled(10));
  EXPECT_EQ(t.display().mode(), ScreenMode::text);
  EXPECT_EQ(t.con().textAttr(), 0x07);
}

}  // namespace
}  // namespace bq
