#pragma once
// One question turn: the draw, the question screen, the answer, its judging and scoring, the
// feedback, the counters and the question limit.

namespace bq {

struct Game;

// Runs one turn for the current player; does not return when the game ends inside it.
void askQuestion(Game& game);

// The gameboard draw: an unasked record of the picked category and level; shows the depletion
// notice and ends the game when that level is used up.
void gameboardDraw(Game& game);
// The automatic draw: a random unasked record of a random category.
void automaticDraw(Game& game);

// The smiling face of a right answer, in a random colour.
void drawFace(Game& game);

}  // namespace bq
