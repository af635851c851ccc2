#pragma once
// The race from Egypt to Canaan, shown after every question of the gameboard game.

#include <string>

namespace bq {

struct Game;

// Moves the token of the player who just answered right, sends a token on a "BACK TWO" square
// back, announces a winner and starts the race over; waits for a key and returns in the text
// mode with F10 trapped again.
void showJourneyBoard(Game& game);

// The winner's name in capitals: a-z and the code page's accented small letters that have a
// capital (ä ö ü é ñ å ç).
std::string capitalName(const std::string& name);

}  // namespace bq
