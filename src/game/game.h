#pragma once
// The game driver: start-up, registration, the game choice and the two game loops.

#include "state/game_context.h"

namespace bq {

// Runs the program from the title to its end; returns when it ends (endProgram).
void playGame(Game& game);

// The start-up steps: the title picture, the token table, the start values, the key wait and
// the switch to the text mode.
void showTitle(Game& game);

// Player registration: the number of players, their names, then the category files opened.
void registerPlayers(Game& game);
// The choice between the gameboard game (1) and the automatic game (2), with the board's start
// values.
void chooseGameType(Game& game);
// The automatic game: random questions until the game ends inside a turn. Never returns.
[[noreturn]] void runAutomaticGame(Game& game);

// The gameboard game: the board, its keys, questions and the journey board. Never returns.
[[noreturn]] void runGameboardGame(Game& game);

// Runs a whole program on a host: 0 when it ended, 1 after a fatal error (reported on stderr).
int runProgram(Host& host);

}  // namespace bq
