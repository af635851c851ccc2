#include "questions/question_draw.h"

#include <cmath>

namespace bq {

int randomWhole(const RandomUnit& random, int from, int count) {
  return from + static_cast<int>(std::floor(count * random()));
}

DrawResult drawGameboardQuestion(GameState& s, const RandomUnit& random) {
  for (;;) {
    s.recordNumber = static_cast<std::int16_t>(randomWhole(random, 1, kQuestionsPerLevel) +
                                               kQuestionsPerLevel * s.difficultyIndex);
    if (!s.questionUsed[s.recordNumber][s.category]) break;
  }
  s.questionUsed[s.recordNumber][s.category] = 1;
  const int count = ++s.bandDrawCount[s.difficultyIndex + 1][s.category];
  // The draw that would empty a level ends the game instead, so a free record always remains
  // for the tries above.
  if (count == kQuestionsPerLevel) return DrawResult::levelUsedUp;
  ++s.totalQuestions;
  return DrawResult::drawn;
}

void drawAutomaticQuestion(GameState& s, const RandomUnit& random) {
  do {
    s.category = static_cast<std::int16_t>(randomWhole(random, 1, kCategoryCount));
    s.recordNumber = static_cast<std::int16_t>(randomWhole(random, 1, kRecordsPerCategory));
  } while (s.questionUsed[s.recordNumber][s.category]);
  s.questionUsed[s.recordNumber][s.category] = 1;
  ++s.totalQuestions;
}

}  // namespace bq
