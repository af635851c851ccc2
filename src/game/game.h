#pragma once
// The one context every routine of the game reaches: the emulated PC and the game state.

#include "game/game_state.h"
#include "platform/platform.h"

namespace bq {

struct Game {
  explicit Game(Platform& p) : pc(p), con(p.console), gfx(p.graphics) {}
  Platform& pc;
  Console& con;
  Graphics& gfx;
  GameState state;
};

// Runs the program from the title to its end; returns when it ends (endProgram).
void playGame(Game& game);

// The start-up steps: the title picture, the token table, the start values, the key wait and
// the switch to the text mode.
void showTitle(Game& game);

// Runs a whole program on a host: 0 when it ended, 1 after a fatal error (reported on stderr).
int runProgram(Host& host);

}  // namespace bq
