/*
 * Applies one answer to the race, on the state alone. The steps run in a fixed order: move, cap at
 * Canaan, first "BACK TWO", second "BACK TWO", then the test for a win.
 */
#include "results/journey_race.h"

namespace bq {

JourneyStep moveJourney(GameState& s) {
  if (s.lastAnswerPlayer >= 1 && s.lastAnswerPlayer <= kMaxPlayers)
    s.players[s.lastAnswerPlayer].journeySquare += s.journeyMove;
  for (int p = 1; p <= kMaxPlayers; ++p) {
    // 19 + 4 = 23 becomes 20, which the win test below needs because it compares for equality.
    if (s.players[p].journeySquare >= kCanaanSquare) {
      s.players[p].journeySquare = kCanaanSquare;
      s.winnerName = s.players[p].name;
    }
  }
  JourneyStep step;
  // A token sent back from the first square is not tested again at the second.
  for (int p = 1; p <= kMaxPlayers; ++p) {
    // Only the square a token stops on counts, not one it passes.
    if (s.players[p].journeySquare == kBackTwoFirstSquare) {
      s.players[p].journeySquare = kBackTwoFirstSquare - 2;
      step.backTwo = BackTwo::first;
    }
  }
  for (int p = 1; p <= kMaxPlayers; ++p) {
    if (s.players[p].journeySquare == kBackTwoSecondSquare) {
      s.players[p].journeySquare = kBackTwoSecondSquare - 2;
      step.backTwo = BackTwo::second;
    }
  }
  for (int p = 1; p <= kMaxPlayers; ++p)
    step.won = step.won || s.players[p].journeySquare == kCanaanSquare;
  return step;
}

void startJourneyOver(GameState& s) {
  for (int p = 1; p <= kMaxPlayers; ++p) s.players[p].journeySquare = 1;
}

}  // namespace bq
