#pragma once
// The rule the question writers follow: the words of a correct answer stand in its verses.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quizpack {

// The words of an answer that its verses must hold: each of 3 or more letters, in lower case,
// less a few common ones ("the", "and", "of", ...); a number in digits gives the KJV's words
// for it ("969" gives nine, hundred, sixty, nine). A hyphenated word counts as one, and æ as ae.
std::vector<std::string> answerWords(std::string_view answer);

// The words of a text in order, in lower case: a hyphenated word joined ("beth-lehem" gives
// "bethlehem"), æ as ae, and a number in digits as it stands ("10,000" gives "10000").
std::vector<std::string> wordSequence(std::string_view text);

// For each word of wordSequence(text), whether it is written with a capital.
std::vector<bool> capitalWords(std::string_view text);

// The characters of a UTF-8 text, as the game shows them one a cell.
std::size_t characters(std::string_view utf8);

// Every word of a text, in lower case; a hyphenated word both whole and in its parts.
std::set<std::string> textWords(std::string_view text);

// The words of a cardinal number as the KJV spells it, without "and": 120 gives hundred,
// twenty (the KJV says "an hundred and twenty").
std::vector<std::string> numberWords(unsigned long value);

// One of the words numberWords gives, or a KJV score: "seven", "hundred", "threescore".
bool isNumberWord(std::string_view word);

// A number a text names, in digits or in the KJV's words, and where its words start and end in
// wordSequence(text).
struct NamedNumber {
  unsigned long value = 0;
  std::size_t first = 0;
  std::size_t last = 0;    // one past
  bool score = false;      // counted in scores: "threescore and ten"
  bool onesFirst = false;  // the ones before the tens: "four and twenty"
  bool ordinal = false;    // "seventh"
};

// The numbers of a text's words: "969", "nine hundred sixty and nine", "an hundred and twenty",
// "four and twenty", "threescore and ten", and the ordinals "seventh" or "fortieth". A lone
// "one" is left out, being as often "the Holy One" as a count.
std::vector<NamedNumber> namedNumbers(const std::vector<std::string>& words);

// The answer's words that the text lacks, each once, in the answer's order. A tens word is
// also found in its KJV score form: sixty as "threescore", seventy as "threescore" and "ten".
std::vector<std::string> missingWords(std::string_view answer, std::string_view text);

}  // namespace quizpack
