/*
 * Prepares a finished game, runs the results on it and reads the screen by row, column and
 * attribute. Rows and attributes count from 1, while substr counts from 0, so column 19 is
 * substr(18). The tests cover the scoreboard's table, bars and awards, the summary's lines, the
 * end of the program after a key, and the change from graphics to text.
 */
#include "results/results.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace bq {
namespace {

using testing::GameRun;

struct Player {
  std::string name;
  int right, asked, points;
};

// The results of a prepared state, stopped at their key wait.
GameRun& results(GameRun& r, GameType gameType, const std::vector<Player>& players) {
  // showResults never returns, so the state has to be complete before the call, and the checks
  // read the screen after run has come back.
  r.run([&](Game& g) {
    GameState& s = g.state;
    s.gameType = gameType;
    s.playerCount = static_cast<std::int16_t>(players.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
      // Players are numbered from 1 in the state and from 0 in the list.
      PlayerRecord& p = s.players[i + 1];
      p.name = players[i].name;
      p.rightCount = static_cast<std::int16_t>(players[i].right);
      p.askedCount = static_cast<std::int16_t>(players[i].asked);
      p.points = players[i].points;
    }
    showResults(g);
  });
  return r;
}

TEST(Scoreboard, TableOfOnePlayer) {
  GameRun r("");
  results(r, GameType::gameboard, {{"Ann", 2, 3, 600}});
  EXPECT_EQ(r.row(1).substr(34, 10), "SCOREBOARD");
  EXPECT_EQ(r.attr(1, 35), 0x0C);
  EXPECT_EQ(r.row(3), "\xDA" + std::string(16, '\xC4') + "\xC2" + std::string(5, '\xC4') + "\xC2" +
                          std::string(8, '\xC4') + "\xC2" + std::string(46, '\xC4') + "\xBF");
  EXPECT_EQ(r.row(4),
            "\xB3    PLAYER      \xB3  %  \xB3 POINTS \xB3               GRAPH OF POINTS           "
            "     \xB3");
  // The two empty prints before the prompt only move the cursor on, so the border in row 7 is
  // still there.
  EXPECT_EQ(r.row(7).substr(0, 1), "\xC0");
  EXPECT_EQ(r.row(7).substr(79, 1), "\xD9");
  EXPECT_EQ(r.attr(4, 1), 0x09);
  // Name, percentage rounded down, points, one block per full 500 points.
  EXPECT_EQ(r.row(6).substr(0, 40), "\xB3 Ann            \xB3 66  \xB3 600    \xB3\xDB      ");
  EXPECT_EQ(r.attr(6, 3), 0x0D);
  EXPECT_EQ(r.row(6)[79], '\xB3');
  EXPECT_EQ(r.row(9).substr(0, 21), "Press any key to end.");
  EXPECT_EQ(r.attr(9, 1), 0x0D);
}

TEST(Scoreboard, BarsPercentagesAndAwards) {
  struct Case {
    int points, right, asked;
    int blocks;
    std::string percent;  // columns 19-23
    bool award;
  };
  // The points stand on both sides of each limit: 400 and 500 for the first block, 19900 and 20000
  // for the longest bar, 29900 and 30000 for the award. No questions leaves the percentage blank,
  // but none right out of 5 prints 0. 449 of 450 is 99.8 and must show 99.
  const std::vector<Case> cases = {
      {400, 1, 8, 0, " 12  ", false},        {500, 3, 3, 1, " 100 ", false},
      {19900, 0, 0, 39, "     ", false},     {20000, 0, 5, 40, " 0   ", false},
      {29900, 1, 1, 40, " 100 ", false},     {30000, 1, 1, 40, " 100 ", true},
      {180000, 449, 450, 40, " 99  ", true},
  };
  for (const Case& c : cases) {
    GameRun r("");
    results(r, GameType::gameboard, {{"Eve", c.right, c.asked, c.points}});
    const std::string band = r.row(6);
    EXPECT_EQ(band.substr(18, 5), c.percent) << c.points;
    // All forty columns a bar can fill are compared, so a block too many shows as well as one too
    // few.
    EXPECT_EQ(band.substr(33, 40), std::string(c.blocks, '\xDB') + std::string(40 - c.blocks, ' '))
        << c.points;
    EXPECT_EQ(r.row(15).substr(0, 21) == "Berean award for Eve!", c.award) << c.points;
    // The award's row moves the cursor down, and the prompt follows three rows below it.
    EXPECT_EQ(r.row(c.award ? 18 : 9).substr(0, 21), "Press any key to end.") << c.points;
  }
}

TEST(Scoreboard, BandsForThreePlayersAndTheirOwnAwardRows) {
  GameRun r("");
  // Bob stays below the award, so his row 16 must be empty while Cy's award keeps row 17 and does
  // not move up.
  results(r, GameType::gameboard, {{"Ann", 1, 2, 30000}, {"Bob", 0, 1, 100}, {"Cy", 5, 5, 42000}});
  EXPECT_EQ(r.row(7).substr(0, 1), "\xC3");  // separators replace the bottom borders
  EXPECT_EQ(r.row(9).substr(0, 1), "\xC3");
  EXPECT_EQ(r.row(11).substr(0, 1), "\xC0");
  EXPECT_EQ(r.row(8).substr(2, 3), "Bob");
  EXPECT_EQ(r.row(10).substr(2, 2), "Cy");
  EXPECT_EQ(r.row(15).substr(0, 21), "Berean award for Ann!");
  EXPECT_EQ(r.row(16), std::string(80, ' '));
  EXPECT_EQ(r.row(17).substr(0, 20), "Berean award for Cy!");
  EXPECT_EQ(r.row(20).substr(0, 21), "Press any key to end.");
  GameRun none("");
  results(none, GameType::gameboard, {{"Ann", 0, 0, 0}, {"Bob", 0, 0, 0}, {"Cy", 0, 0, 0}});
  // Without awards the prompt follows the last band: values in row 10, prompt in row 13.
  EXPECT_EQ(none.row(13).substr(0, 21), "Press any key to end.");
}

TEST(Summary, LinesPercentagesAndWhereTheLastLineLands) {
  GameRun r("");
  results(r, GameType::automatic, {{"Ann", 2, 3, 200}, {"Bob", 1, 8, 100}, {"Cy", 0, 0, 0}});
  // Two blanks before Ann's number and one before Bob's, because only the first player's text ends
  // in a blank of its own.
  EXPECT_EQ(r.row(8).substr(0, 44), "Ann, you had  2 right out of  3 questions.  ");
  EXPECT_EQ(r.row(9).substr(0, 22), "         Percent:  67 ");
  EXPECT_EQ(r.row(12).substr(0, 42), "Bob, you had 1 right out of  8 questions. ");
  // 1 of 8 is 12.5, which the summary rounds up to 13; the scoreboard shows 12 for the same
  // answers.
  EXPECT_EQ(r.row(13).substr(0, 22), "         Percent:  13 ");
  EXPECT_EQ(r.row(16).substr(0, 41), "Cy, you had 0 right out of  0 questions. ");
  EXPECT_EQ(r.row(17), std::string(80, ' '));
  // Cy was asked nothing, so no percentage is printed and the prompt is in row 19, not 20.
  EXPECT_EQ(r.row(19).substr(0, 21), "Press any key to end.");
  GameRun one("");
  results(one, GameType::automatic, {{"Ann", 1, 2, 100}});
  EXPECT_EQ(one.row(12).substr(0, 21), "Press any key to end.");
}

TEST(Results, KeyEndsTheProgramAndClearsTheScreen) {
  // Each kind of results has its own ending, so both are run with a key.
  for (GameType gameType : {GameType::gameboard, GameType::automatic}) {
    GameRun r("key x\n");
    const bool ended = r.run([gameType](Game& g) {
      g.state.gameType = gameType;
      g.state.playerCount = 1;
      showResults(g);
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(r.row(1), std::string(80, ' '));
  }
}

TEST(Results, FromTheGraphicsScreenTheyAppearInTextMode) {
  GameRun r("");
  r.run([](Game& g) {
    g.gfx.setScreenMode(ScreenMode::graphics);
    // Fills the whole screen, so that the results have a picture to replace.
    g.gfx.fillBox(0, 0, 639, 349, 4);
    g.state.gameType = GameType::automatic;
    g.state.playerCount = 1;
    g.state.players[1].name = "Ann";
    showResults(g);
  });
  EXPECT_EQ(r.pc.display.mode(), ScreenMode::text);
  // Row 8 is where the summary prints the first name, in light grey on black.
  EXPECT_EQ(r.attr(8, 1), 0x07);
}

}  // namespace
}  // namespace bq
