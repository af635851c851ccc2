/*
 * Checks the word matching that compares an answer with its verse. Numbers are spelt out as words,
 * an answer is reduced to the words that count, and those the verse lacks are returned, so an
 * empty list means the answer was found. Each table row is one rule or exception.
 */
#include "words.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quizpack {
namespace {

using Words = std::vector<std::string>;

// A leading "one" is left out, so 1000 is just "thousand" and 120 "hundred twenty", and no "and"
// is put in.
TEST(Words, SpellsNumbersAsTheKjvDoes) {
  const std::vector<std::pair<unsigned long, std::string>> cases = {
      {7, "seven"},
      {12, "twelve"},
      {40, "forty"},
      {99, "ninety nine"},
      {120, "hundred twenty"},
      {300, "three hundred"},
      {969, "nine hundred sixty nine"},
      {1000, "thousand"},
      {3000, "three thousand"},
      {144000, "hundred forty four thousand"},
      {603550, "six hundred three thousand five hundred fifty"},
  };
  for (const auto& [n, spelt] : cases) {
    std::string joined;
    for (const auto& w : numberWords(n)) joined += (joined.empty() ? "" : " ") + w;
    EXPECT_EQ(joined, spelt) << n;
  }
}

// Words come back in lower case and in order, repeats included: 969 gives "nine" twice. A
// possessive ending is dropped with either apostrophe, a hyphen joins its two halves, and "the" is
// left out despite its three letters.
TEST(Words, TakesTheWordsOfThreeOrMoreLettersThatMatter) {
  const std::vector<std::pair<std::string, Words>> cases = {
      {"The ark of Noah", {"ark", "noah"}},
      {"Noah's ark", {"noah", "ark"}},
      {"Noah\xE2\x80\x99s sons", {"noah", "sons"}},
      {"Go to the land", {"land"}},
      {"969 years", {"nine", "hundred", "sixty", "nine", "years"}},
      {"10,000 men", {"ten", "thousand", "men"}},
      {"C\xC3\xA6sar", {"caesar"}},
      {"Beth-lehem", {"bethlehem"}},
      {"On a hill, by faith!", {"hill", "faith"}},
  };
  for (const auto& [answer, words] : cases) EXPECT_EQ(answerWords(answer), words) << answer;
}

// Each word is looked up on its own, without counting: one "nine" in the verse serves both in 969,
// and one "seven" both in "Seven days and seven nights". Older number forms match too, so
// "threescore and ten" answers 70.
TEST(Words, FindsTheAnswerInTheVerse) {
  struct Case {
    std::string answer, verse;
    Words missing;
  };
  const std::vector<Case> cases = {
      {"An ark of gopher wood", "Make thee an ark of gopher wood; rooms shalt thou make", {}},
      {"A raven", "And he sent forth a raven, which went forth", {}},
      {"A dove", "And he sent forth a raven", {"dove"}},
      {"ARK", "an ark", {}},
      {"969 years", "nine hundred sixty and nine years: and he died.", {}},
      {"969 years", "nine hundred sixty and eight years", {}},  // word by word, as the rule says
      {"930 years", "nine hundred and thirty years", {}},
      {"70 years", "threescore and ten years", {}},
      {"666", "Six hundred threescore and six.", {}},
      {"40 days", "he had fasted forty days and forty nights", {}},
      {"41 days", "he had fasted forty days", {"one"}},
      {"Zacchaeus", "a man named Zacch\xC3\xA6us", {}},
      {"Bethlehem", "Ephrath, which is Beth-lehem.", {}},
      {"Eben-ezer", "called the name of it Ebenezer", {}},
      {"Eve's son", "Adam knew Eve his wife; and she bare a son", {}},
      {"Noah and his sons", "Noah, and Shem", {"sons"}},
      {"Seven days and seven nights", "seven days", {"nights"}},
  };
  for (const auto& c : cases) EXPECT_EQ(missingWords(c.answer, c.verse), c.missing) << c.answer;
}

}  // namespace
}  // namespace quizpack
