#pragma once
// The final results that end every game.

namespace bq {

struct Game;

// The scoreboard after a gameboard game, the summary after an automatic one; waits for a key
// and ends the program.
[[noreturn]] void showResults(Game& game);

}  // namespace bq
