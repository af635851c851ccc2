#pragma once
// The one context every routine of the game reaches: the emulated PC and the game state.

#include "platform/platform.h"
#include "state/game_state.h"

namespace bq {

struct Game {
  explicit Game(Platform& p) : pc(p), con(p.console), gfx(p.graphics) {}
  Platform& pc;
  Console& con;
  Graphics& gfx;
  GameState state;
};

}  // namespace bq
