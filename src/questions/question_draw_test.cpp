/*
 * Feeds the draws a fixed list of random numbers, so the record each one picks can be worked out
 * by hand. Marks and counts are set in a fresh GameState before a draw and compared after it.
 */
#include "questions/question_draw.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace bq {
namespace {

// Random numbers from a list, in turn.
RandomUnit fromList(std::vector<double> values) {
  // at() throws once the list runs out, so a draw that tries more often than expected fails
  // instead of looping on.
  return
      [values = std::move(values), next = std::size_t{0}]() mutable { return values.at(next++); };
}

TEST(QuestionDraw, GameboardDrawStaysInTheLevelAndSkipsAskedRecords) {
  struct Case {
    int difficultyIndex;
    std::vector<double> random;
    int record;
  };
  // The record is 1 + floor(40 x random) + 40 x difficultyIndex: 0.999 at index 3 gives 1 + 39 +
  // 120 = 160. At index 1, 0.5 gives 61 twice, then 0.1 gives 1 + 4 + 40 = 45.
  const Case cases[] = {
      {0, {0.0}, 1},  {0, {0.999}, 40},         {3, {0.999}, 160},
      {2, {0.0}, 81}, {1, {0.5, 0.5, 0.1}, 45},  // record 61 asked already: drawn again
  };
  for (const Case& c : cases) {
    GameState s;
    s.category = 3;
    s.difficultyIndex = static_cast<std::int16_t>(c.difficultyIndex);
    s.questionUsed[61][3] = 1;
    s.bandDrawCount[2][3] = 1;
    EXPECT_EQ(drawGameboardQuestion(s, fromList(c.random)), DrawResult::drawn);
    EXPECT_EQ(s.recordNumber, c.record);
    EXPECT_EQ(s.questionUsed[c.record][3], 1);
    EXPECT_EQ(s.totalQuestions, 1);
    // Index 1 counts in row 2, which starts at 1 here; rejected tries add nothing.
    EXPECT_EQ(s.bandDrawCount[c.difficultyIndex + 1][3], c.difficultyIndex == 1 ? 2 : 1);
  }
}

TEST(QuestionDraw, TheFortiethDrawOfALevelUsesItUpUncounted) {
  GameState s;
  s.category = 5;
  s.difficultyIndex = 0;
  for (int r = 1; r <= 38; ++r) s.questionUsed[r][5] = 1;
  s.bandDrawCount[1][5] = 38;
  s.totalQuestions = 100;
  // Records 1-38 asked: the draw tries them until it finds 39, then 40 is the last left.
  EXPECT_EQ(drawGameboardQuestion(s, fromList({0.1, 0.95})), DrawResult::drawn);
  // 0.1 gives record 5, already asked; 0.95 gives 1 + 38 = 39.
  EXPECT_EQ(s.recordNumber, 39);
  EXPECT_EQ(s.totalQuestions, 101);
  EXPECT_EQ(drawGameboardQuestion(s, fromList({0.0, 0.99})), DrawResult::levelUsedUp);
  EXPECT_EQ(s.recordNumber, 40);
  EXPECT_EQ(s.questionUsed[40][5], 1);
  EXPECT_EQ(s.bandDrawCount[1][5], 40);
  EXPECT_EQ(s.totalQuestions, 101);
}

TEST(QuestionDraw, AutomaticDrawTakesAnyCategoryAndDrawsBothAgainOnACollision) {
  GameState s;
  s.questionUsed[81][2] = 1;
  // Category 2, record 81 asked: both drawn again, category 5 and record 160.
  drawAutomaticQuestion(s, fromList({0.2, 0.5, 0.99, 0.999}));
  // 0.2 and 0.5 gave category 2 and record 81; 0.99 then gives 1 + floor(4.95) = 5.
  EXPECT_EQ(s.category, 5);
  EXPECT_EQ(s.recordNumber, 160);
  EXPECT_EQ(s.questionUsed[160][5], 1);
  EXPECT_EQ(s.totalQuestions, 1);
  // The counts by level belong to the gameboard draw alone.
  EXPECT_EQ(s.bandDrawCount, GameState{}.bandDrawCount);
  EXPECT_EQ(s.difficultyIndex, 0);
}

}  // namespace
}  // namespace bq
