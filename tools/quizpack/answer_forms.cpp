/*
 * Finds two ways in which a quiz question gives its answer away: a right answer whose form differs
 * from the other three, and a question that already names the answer's number. Each answer is
 * reduced to a case, an article and a count of parts, and aloneInForm compares these between the
 * right answer and the rest. ownNumber compares number values, so a number in words matches one in
 * digits. Both return text when they find something and nullopt otherwise.
 */
#include "answer_forms.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "references.h"
#include "words.h"

namespace quizpack {

namespace {

using Words = std::vector<std::string>;

// How an answer is written, for the answers alone in their form. An answer is in capitals when
// it has a word of two letters or more all in capitals (the KJV's LORD, I AM THAT I AM),
// capitalised when it starts with a capital.
enum class Case { kLower, kCapitalised, kCapitals };

Case caseOf(std::string_view answer) {
  bool capitals = false;
  std::size_t run = 0;
  bool allUpper = true;
  // Closes the current word at any character that is not a letter. One-letter words do not count,
  // so "I" or "A" alone does not make an answer capitals.
  auto endWord = [&] {
    if (run >= 2 && allUpper) capitals = true;
    run = 0;
    allUpper = true;
  };
  for (const char c : answer) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) != 0) {
      ++run;
      allUpper = allUpper && std::isupper(u) != 0;
    } else {
      endWord();
    }
  }
  // An answer that ends in a letter has its last word still open here.
  endWord();
  if (capitals) return Case::kCapitals;
  const auto first = std::find_if(answer.begin(), answer.end(), [](char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
  });
  return first != answer.end() && std::isupper(static_cast<unsigned char>(*first)) != 0
             ? Case::kCapitalised
             : Case::kLower;
}

// "The ..." (2), "A ..." or "An ..." (1), or no article (0).
int articleOf(std::string_view answer) {
  const Words w = wordSequence(answer);
  if (w.empty()) return 0;
  // Tested before the number rule, so "the" counts as an article even in front of a number.
  if (w[0] == "the") return 2;
  // "A thousand men" is a number, not an article.
  if (w.size() > 1 && isNumberWord(w[1])) return 0;
  return w[0] == "a" || w[0] == "an" ? 1 : 0;
}

constexpr std::array<std::string_view, 3> kArticleNames = {"no article", "\"a\" or \"an\"",
                                                           "\"the\""};

// The word before a chapter's number: a book's name, "chapter" or "psalm".
bool chapterWord(const std::string& w) {
  // Built once, on the first call. Only the last word of a name is kept, because the caller looks
  // at just the one word before the number.
  static const std::set<std::string> names = [] {
    std::set<std::string> s = {"chapter", "psalm", "psalms"};
    for (const Book& b : books()) {
      const Words words = wordSequence(b.name);
      if (!words.empty()) s.insert(words.back());
      for (const auto& a : b.abbreviations) {
        const Words aw = wordSequence(a);
        if (!aw.empty()) s.insert(aw.back());
      }
    }
    return s;
  }();
  return names.contains(w);
}

}  // namespace

// "Shem, Ham and Japheth" gives 1 + 1 comma + 1 "and" = 3. An empty answer gives 1.
int partsOf(std::string_view answer) {
  int parts = 1 + static_cast<int>(std::count(answer.begin(), answer.end(), ','));
  for (const auto& w : wordSequence(answer)) parts += w == "and" ? 1 : 0;
  return parts;
}

// right must be 0 to 3. The checks run in the order case, article, parts, and the first that fits
// is the one reported.
std::optional<std::string> aloneInForm(const std::array<std::string, 4>& answers, int right) {
  auto others = [&](auto&& f) {
    bool all = true;
    for (int i = 0; i < 4; ++i) all = all && (i == right || f(answers[i]));
    return all;
  };
  const Case keyCase = caseOf(answers[right]);
  if (others([&](const std::string& a) { return caseOf(a) != keyCase; })) {
    const char* how = keyCase == Case::kCapitals      ? "in capitals"
                      : keyCase == Case::kCapitalised ? "capitalised"
                                                      : "in small letters";
    return "the right answer is the only one " + std::string(how) + ": its form gives it away";
  }
  const int article = articleOf(answers[right]);
  // A right answer without an article is not reported, even if the other three have one.
  if (article != 0 && others([&](const std::string& a) { return articleOf(a) != article; })) {
    return "the right answer is the only one with " + std::string(kArticleNames[article]) +
           ": its form gives it away";
  }
  const int parts = partsOf(answers[right]);
  // Strictly fewer: one other answer with as many parts is enough to pass.
  if (others([&](const std::string& a) { return partsOf(a) < parts; })) {
    return "the right answer lists " + std::to_string(parts) +
           " things, more than any other (joined by \"and\" or a comma): its form gives it away";
  }
  return std::nullopt;
}

std::optional<std::string> ownNumber(std::string_view question, std::string_view key) {
  const auto keyNumbers = namedNumbers(wordSequence(key));
  // With no number or several in the key, there is no single value to look for.
  if (keyNumbers.size() != 1) return std::nullopt;
  const Words text = wordSequence(question);
  for (const NamedNumber& n : namedNumbers(text)) {
    if (n.value != keyNumbers[0].value) continue;
    // Only a number in digits is passed over after a chapter word; one spelled out still counts.
    // The search then goes on, since the question may name the number again. The first > 0 test
    // guards the look at the word before.
    if (n.first > 0 && chapterWord(text[n.first - 1]) &&
        std::isdigit(static_cast<unsigned char>(text[n.first][0])) != 0) {
      continue;
    }
    std::string said;
    for (std::size_t k = n.first; k < n.last; ++k) said += (said.empty() ? "" : " ") + text[k];
    return said;
  }
  return std::nullopt;
}

}  // namespace quizpack
