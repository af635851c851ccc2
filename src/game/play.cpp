/*
 * Runs the start-up steps in order, enters the chosen game loop, and turns the exceptions that end
 * a run into an exit code.
 */
#include <cstdio>

#include "game/game.h"

namespace bq {

void playGame(Game& g) {
  showTitle(g);
  registerPlayers(g);
  chooseGameType(g);
  if (g.state.gameType == GameType::automatic) runAutomaticGame(g);
  runGameboardGame(g);
}

int runProgram(Host& host) {
  try {
    Platform pc(host);
    Game game(pc);
    playGame(game);
  } catch (const ProgramEnd&) {
    return 0;
  } catch (const FatalError& e) {
    std::fprintf(stderr, "bible-quiz: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace bq
