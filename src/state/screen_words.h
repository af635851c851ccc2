#pragma once
// What each screen says, in plain words, for a player who cannot see it: announced by the web
// page to screen readers and read aloud by the page and the window. The screens' own texts,
// whole sentences in the order a player needs them. Code page 437, as the screens are.

#include <array>
#include <string>
#include <string_view>

#include "state/game_state.h"

namespace bq {

// The title picture.
std::string titleWords();

// The question screen: whose turn, the counts, the category and level, the question, the
// answers and what to type.
std::string questionWords(const GameState& state);
// After the answer: right or wrong, the right answer, the reference.
std::string feedbackWords(const GameState& state, char chosen, bool right);

// The gameboard: the round, whose turn, the double box's square, the squares still open, the
// keys. After a move of the double box only its square is news.
std::string boardWords(const GameState& state);
std::string cursorWords(const GameState& state);

// Where the tokens stood before the move, by player (index 0 unused).
using JourneySquares = std::array<int, kMaxPlayers + 1>;
// The journey board after the move of lastAnswerPlayer: who moved, BACK TWO, each player's
// square and place in the race, the winner.
std::string journeyWords(const GameState& state, const JourneySquares& before, bool backTwo,
                         bool won);

// The final results: the scoreboard with its awards, or the automatic game's summary.
std::string scoreboardWords(const GameState& state);
std::string summaryWords(const GameState& state);

// A screen's text as words: trailing blanks gone, and a full stop unless it ends a sentence.
std::string sentence(std::string_view text);

}  // namespace bq
