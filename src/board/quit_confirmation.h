#pragma once

namespace bq {

struct Game;

// Handler of F10: asks whether to quit; "y" or "Y" ends the game with the results, any other
// key blanks the question and returns, leaving the prompt's colour current.
void confirmQuit(Game& game);

}  // namespace bq
