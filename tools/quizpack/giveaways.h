#pragma once
// Questions whose wording gives an answer away, their own or another question's: what a quiz
// master notices reading the bank through, found by rules of thumb tuned on the shipped bank.

#include <string>
#include <vector>

#include "bank.h"

namespace quizpack {

struct Giveaway {
  const Bank* bank = nullptr;
  const Question* question = nullptr;
  std::string field;
  std::string message;
};

// A right answer far longer than the others, or alone in its form (capitals, article, a list);
// a right answer whose word, number or whole text stands in its own question when no other
// answer's does; a question or a wrong answer holding another question's right answer where the
// two tell the same story; two questions on the same verses asking the same. Across all the
// banks, in the order they were given. Found through indexes of the words and chapters, so the
// time grows with the bank, not with its pairs of questions.
std::vector<Giveaway> findGiveaways(const std::vector<Bank>& banks);

}  // namespace quizpack
