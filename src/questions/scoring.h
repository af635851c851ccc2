#pragma once
// The score of a question turn, apart from any screen: judging, points, the journey's move, the
// counts, the turn passing on, and the question limit.

#include "state/game_state.h"

namespace bq {

// Whether `chosen` (a to d) is the record's right answer.
bool isRightAnswer(const QuestionRecord& question, char chosen);

// At judging: a right answer earns the current player 100 x the level and moves their token by
// the level; a wrong one moves nobody.
void scoreAnswer(GameState& state, bool right);

// After the feedback: the answer counted for the current player (a lone player is always player
// 1), and the turn passed to the next player.
void countAndPassTurn(GameState& state, bool right);

// The game ends after the 450th question.
bool questionLimitReached(const GameState& state);

}  // namespace bq
