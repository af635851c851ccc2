/*
 * Changes only the GameState it is given: scoreAnswer must run before countAndPassTurn, which
 * moves currentPlayer on.
 */
#include "questions/scoring.h"

namespace bq {

bool isRightAnswer(const QuestionRecord& q, char chosen) {
  return !q.correctLetter.empty() && chosen == q.correctLetter[0];
}

void scoreAnswer(GameState& s, bool right) {
  if (!right) {
    s.journeyMove = 0;
    return;
  }
  // At difficultyIndex 3 this adds 100 x (3 + 1) = 400 points, and the move is 4.
  s.players[s.currentPlayer].points += 100 * (s.difficultyIndex + 1);
  s.journeyMove = static_cast<std::int16_t>(s.difficultyIndex + 1);
  s.lastAnswerPlayer = s.currentPlayer;
}

void countAndPassTurn(GameState& s, bool right) {
  PlayerRecord& p = s.players[s.playerCount == 1 ? 1 : s.currentPlayer];
  if (right) ++p.rightCount;
  ++p.askedCount;
  if (s.playerCount == 1) return;
  // With three players, 3 becomes 4, exceeds playerCount and wraps to 1.
  if (++s.currentPlayer > s.playerCount) s.currentPlayer = 1;
  s.currentPlayerName = s.players[s.currentPlayer].name;
}

bool questionLimitReached(const GameState& s) {
  return s.totalQuestions == kQuestionsPerGame;
}

}  // namespace bq
