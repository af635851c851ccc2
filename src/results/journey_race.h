#pragma once
// The race from Egypt to Canaan, apart from its drawing: a right answer's move, the cap at
// Canaan, the two "BACK TWO" squares and the winner.

#include "state/game_state.h"

namespace bq {

inline constexpr int kCanaanSquare = kJourneySquares;
inline constexpr int kBackTwoFirstSquare = 6;
inline constexpr int kBackTwoSecondSquare = 18;

// Which "BACK TWO" square sent a token back (the second wins when both did).
enum class BackTwo { none, first, second };

struct JourneyStep {
  BackTwo backTwo = BackTwo::none;
  bool won = false;  // a token reached Canaan; winnerName is its player's name
};

// Moves the token of lastAnswerPlayer forward by journeyMove, stops it at Canaan (the winner)
// and sends a token on a "BACK TWO" square back two squares.
JourneyStep moveJourney(GameState& state);

// After a win every token starts again from Egypt.
void startJourneyOver(GameState& state);

}  // namespace bq
