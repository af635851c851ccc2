/*
 * Checks the scoring rules on a bare GameState, with no screen, keys or files. Each case starts
 * from a fresh state with values unlike the expected ones, so a field that is wrongly left alone
 * or wrongly written shows up.
 */
#include "questions/scoring.h"

#include <gtest/gtest.h>

namespace bq {
namespace {

TEST(Scoring, ARightAnswerEarnsTheLevelAndMovesTheToken) {
  struct Case {
    bool right;
    int difficultyIndex;
    int pointsAfter;
    int journeyMove;
    int lastAnswerPlayer;
  };
  const Case cases[] = {
      {true, 0, 1100, 1, 2},
      {true, 3, 1400, 4, 2},
      {false, 3, 1000, 0, 3},  // a wrong answer leaves who answered last right
  };
  for (const Case& c : cases) {
    GameState s;
    s.currentPlayer = 2;
    // Starting at 1000 shows that points are added, not set: 1000 + 400 = 1400 at index 3. The
    // starting move of 2 shows that a wrong answer resets it to 0.
    s.players[2].points = 1000;
    s.lastAnswerPlayer = 3;
    s.journeyMove = 2;
    s.difficultyIndex = static_cast<std::int16_t>(c.difficultyIndex);
    scoreAnswer(s, c.right);
    EXPECT_EQ(s.players[2].points, c.pointsAfter);
    EXPECT_EQ(s.journeyMove, c.journeyMove);
    EXPECT_EQ(s.lastAnswerPlayer, c.lastAnswerPlayer);
  }
}

TEST(Scoring, PointsPastTheSixteenBitRange) {
  GameState s;
  s.currentPlayer = 1;
  s.difficultyIndex = 3;
  // 450 x 400 = 180000, far past 32767, so points need a type wider than 16 bits.
  for (int i = 0; i < 450; ++i) scoreAnswer(s, true);
  EXPECT_EQ(s.players[1].points, 180000);
}

TEST(Scoring, TheAnswerCountsForThePlayerAndTheTurnPassesInOrder) {
  struct Case {
    int playerCount;
    int current;
    bool right;
    int next;
  };
  const Case cases[] = {
      {1, 1, true, 1}, {2, 1, false, 2}, {2, 2, true, 1}, {3, 2, true, 3}, {3, 3, false, 1},
  };
  for (const Case& c : cases) {
    GameState s;
    s.playerCount = static_cast<std::int16_t>(c.playerCount);
    // Gives the players the names A, B, C and so on, so a name taken from the wrong slot is
    // noticed.
    for (int p = 1; p <= kMaxPlayers; ++p) s.players[p].name = std::string(1, 'A' + p - 1);
    s.currentPlayer = static_cast<std::int16_t>(c.current);
    s.currentPlayerName = s.players[c.current].name;
    countAndPassTurn(s, c.right);
    // Looks at every slot, also those beyond playerCount, to show that nobody else's counts
    // change.
    for (int p = 1; p <= kMaxPlayers; ++p) {
      EXPECT_EQ(s.players[p].askedCount, p == c.current ? 1 : 0);
      EXPECT_EQ(s.players[p].rightCount, p == c.current && c.right ? 1 : 0);
    }
    EXPECT_EQ(s.currentPlayer, c.next);
    EXPECT_EQ(s.currentPlayerName, s.players[c.next].name);
  }
}

TEST(Scoring, JudgingByTheStoredLetter) {
  QuestionRecord q;
  q.correctLetter = "c";
  EXPECT_TRUE(isRightAnswer(q, 'c'));
  EXPECT_FALSE(isRightAnswer(q, 'a'));
  q.correctLetter = "C";  // a letter stored in capitals matches no key
  EXPECT_FALSE(isRightAnswer(q, 'c'));
  // An empty letter makes every choice wrong; the emptiness test comes before the first character
  // is read.
  q.correctLetter.clear();
  EXPECT_FALSE(isRightAnswer(q, 'a'));
}

TEST(Scoring, TheLimitIsTheFourHundredAndFiftiethQuestion) {
  GameState s;
  for (int total : {0, 449, 450}) {
    s.totalQuestions = static_cast<std::int16_t>(total);
    EXPECT_EQ(questionLimitReached(s), total == 450);
  }
}

}  // namespace
}  // namespace bq
