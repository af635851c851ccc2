#pragma once
// Everything that outlives one screen. One GameState exists for one run of the program; the
// routines of the game read and leave its fields.

#include <array>
#include <cstdint>
#include <string>

#include "records/question_record.h"

namespace bq {

inline constexpr int kMaxPlayers = 3;
inline constexpr int kNameLength = 14;
inline constexpr int kBoardCells = 20;
inline constexpr int kJourneySquares = 20;
inline constexpr int kQuestionsPerGame = 450;
// Points from which a player earns the Berean award on the scoreboard.
inline constexpr int kAwardPoints = 30000;

enum class GameType : std::int16_t {
  unchosen = 0,
  gameboard = 1,
  automatic = 2,
};

struct PlayerRecord {
  std::string name;         // code page 437, at most 14 characters
  std::int32_t points = 0;  // 100 x level per right answer
  std::int16_t rightCount = 0;
  std::int16_t askedCount = 0;
  std::int16_t journeySquare = 1;
};

// Tables are indexed as the game counts, from 1; index 0 is unused.
struct GameState {
  std::array<PlayerRecord, kMaxPlayers + 1> players{};

  GameType gameType = GameType::unchosen;
  std::int16_t playerCount = 0;
  std::int16_t currentPlayer = 1;
  std::string currentPlayerName;
  std::int16_t totalQuestions = 0;

  std::int16_t category = 0;
  std::int16_t difficultyIndex = 0;
  std::int16_t recordNumber = 0;
  // [record 1-160][category 1-5]
  std::array<std::array<std::int16_t, kCategoryCount + 1>, kRecordsPerCategory + 1> questionUsed{};
  // [level 1-4 (index 0 and 5 unused)][category 1-5]
  std::array<std::array<std::int16_t, kCategoryCount + 1>, kLevelCount + 2> bandDrawCount{};
  QuestionRecord currentQuestion;
  std::int16_t lastAnswerPlayer = 0;
  std::int16_t journeyMove = 0;

  std::int16_t cursorCell = 1;
  std::int16_t previousCursorCell = 0;
  std::array<std::int16_t, kBoardCells + 1> cellUsed{};
  std::int16_t roundNumber = 1;
  std::int16_t roundQuestionCount = 0;
  std::int16_t waitingForKey = -1;
  std::int16_t boardRedrawPending = 0;
  std::int16_t questionPending = 0;

  std::string singleBoxTop;
  std::string singleBoxMiddle;
  std::string singleBoxBottom;
  std::string doubleBoxTop;
  std::string doubleBoxBottom;

  std::string winnerName;
  // [player 1-3][square 1-20]: pixel centre of the player's token on that square
  std::array<std::array<std::int16_t, kJourneySquares + 1>, kMaxPlayers + 1> spotX{};
  std::array<std::array<std::int16_t, kJourneySquares + 1>, kMaxPlayers + 1> spotY{};
};

// The 60 token centres (x, y): player 1's twenty squares, then player 2's, then player 3's.
struct Spot {
  std::int16_t x;
  std::int16_t y;
};
extern const std::array<Spot, 60> kJourneySpots;

}  // namespace bq
