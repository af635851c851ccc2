#pragma once
// The draws of a question, apart from any screen: which record is asked next, and the marks that
// keep any record from being asked twice in a run.

#include <functional>

#include "state/game_state.h"

namespace bq {

// A uniform number in [0, 1); the console's randomUnit in the game.
using RandomUnit = std::function<double()>;

// from + the whole part of count x one random number: a whole number from `from` on.
int randomWhole(const RandomUnit& random, int from, int count);

enum class DrawResult {
  drawn,
  levelUsedUp,  // the draw took the level's last record, its 40th: the game ends instead
};

// The gameboard draw: an unasked record of `category` at `difficultyIndex`, marked and counted;
// totalQuestions counts it unless the level is used up.
DrawResult drawGameboardQuestion(GameState& state, const RandomUnit& random);
// The automatic draw: a random unasked record of a random category, marked and counted.
void drawAutomaticQuestion(GameState& state, const RandomUnit& random);

}  // namespace bq
