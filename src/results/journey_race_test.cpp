/*
 * Checks the rules of the race on a bare state, with no screen. Each case builds its own state,
 * makes one move and compares the squares, the "BACK TWO" result and the winner.
 */
#include "results/journey_race.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace bq {
namespace {

// Takes the squares of players 1 to 3 in order, so player p is at index p - 1. winnerName is left
// as a new state has it.
GameState race(std::array<int, 3> squares, int lastAnswerPlayer, int move) {
  GameState s;
  const char* names[] = {"", "Ann", "Bob", "Cy"};
  for (int p = 1; p <= kMaxPlayers; ++p) {
    s.players[p].name = names[p];
    s.players[p].journeySquare = static_cast<std::int16_t>(squares[p - 1]);
  }
  s.lastAnswerPlayer = static_cast<std::int16_t>(lastAnswerPlayer);
  s.journeyMove = static_cast<std::int16_t>(move);
  return s;
}

TEST(JourneyRace, MovesBacksTwoAndFindsTheWinner) {
  struct Case {
    const char* what;
    std::array<int, 3> before;
    int lastAnswerPlayer;
    int move;
    std::array<int, 3> after;
    BackTwo backTwo;
    const char* winner;  // "" for none
  };
  // 16 + 2 reaches 18 and returns to 16, so the squares look untouched and only backTwo tells that
  // a token moved. 4 + 3 goes from 4 to 7 past square 6 and must not be sent back.
  const Case cases[] = {
      {"a wrong answer moves nobody", {3, 5, 1}, 2, 0, {3, 5, 1}, BackTwo::none, ""},
      {"nobody right yet", {1, 1, 1}, 0, 0, {1, 1, 1}, BackTwo::none, ""},
      {"only the last right answer's player", {3, 5, 1}, 1, 2, {5, 5, 1}, BackTwo::none, ""},
      {"2 + 4 lands on the first BACK TWO", {2, 1, 1}, 1, 4, {4, 1, 1}, BackTwo::first, ""},
      {"5 + 1 lands on the first BACK TWO", {1, 5, 1}, 2, 1, {1, 4, 1}, BackTwo::first, ""},
      {"14 + 4 lands on the second", {1, 1, 14}, 3, 4, {1, 1, 16}, BackTwo::second, ""},
      {"16 + 2 lands on the second", {16, 1, 1}, 1, 2, {16, 1, 1}, BackTwo::second, ""},
      {"sent back to 4 is not sent back again", {5, 1, 1}, 1, 1, {4, 1, 1}, BackTwo::first, ""},
      {"past a BACK TWO square is no matter", {4, 1, 1}, 1, 3, {7, 1, 1}, BackTwo::none, ""},
      {"17 + 3 reaches Canaan", {17, 9, 1}, 1, 3, {20, 9, 1}, BackTwo::none, "Ann"},
      {"19 + 4 stops at Canaan", {1, 19, 1}, 2, 4, {1, 20, 1}, BackTwo::none, "Bob"},
      {"no such player moves nobody", {3, 3, 3}, 4, 2, {3, 3, 3}, BackTwo::none, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = race(c.before, c.lastAnswerPlayer, c.move);
    const JourneyStep step = moveJourney(s);
    for (int p = 1; p <= kMaxPlayers; ++p) EXPECT_EQ(s.players[p].journeySquare, c.after[p - 1]);
    EXPECT_EQ(step.backTwo, c.backTwo);
    // The win flag and the name are set in different steps of moveJourney, so they are checked
    // against each other.
    EXPECT_EQ(step.won, std::string(c.winner) != "");
    EXPECT_EQ(s.winnerName, c.winner);
  }
}

TEST(JourneyRace, AfterAWinEveryTokenStartsFromEgypt) {
  // One token on Canaan and two on the way: the reset does not depend on who won.
  GameState s = race({20, 7, 12}, 1, 0);
  startJourneyOver(s);
  for (int p = 1; p <= kMaxPlayers; ++p) EXPECT_EQ(s.players[p].journeySquare, 1);
}

}  // namespace
}  // namespace bq
