/*
 * Cuts text into lower-case words and runs of digits, turns counts into spelled words, and reads
 * spelled words back into counts. One tokenizer stands behind the word lists, so an answer and its
 * verses are split by the same rules and can be compared by equality. To check an answer, its
 * digits are spelled out, the verses become a set, and each answer word is looked up there, with a
 * second try in scores. Reading numbers starts from words already split and reports positions in
 * that list.
 */
#include "words.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "encoding.h"

namespace quizpack {

namespace {

// The index is the value, and both spelling and reading numbers rely on that.
constexpr std::array<std::string_view, 20> kOnes = {
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// The index is the tens digit: "forty" stands at 4.
constexpr std::array<std::string_view, 10> kTens = {
    "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// Words of 3 or more letters that say nothing about an answer.
constexpr std::array<std::string_view, 24> kStopWords = {
    "the", "and",  "for", "with", "from", "his",  "her",  "hers", "their", "its", "into", "upon",
    "was", "were", "are", "that", "this", "them", "they", "him",  "she",   "who", "not",  "but"};

// For a number, text holds the digits without commas and parts stays empty.
struct Token {
  std::string text;
  std::vector<std::string> parts;  // of a hyphenated word: "beth-lehem" is "bethlehem"
  bool number = false;
  bool capital = false;  // written with a capital first letter
};

// The KJV writes Cæsar and Zacchæus; question writers type ae.
std::string foldLigatures(std::string text) {
  for (const auto& [from, to] :
       {std::pair{"\xC3\xA6", "ae"}, {"\xC3\x86", "ae"}, {"\xC5\x93", "oe"}, {"\xC5\x92", "oe"}}) {
    // Two bytes give way to two ASCII letters, which cannot match again, so the search may go on
    // from the same place.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
      text.replace(at, 2, to);
    }
  }
  return text;
}

// Letters (any byte above ASCII counts as one) and numbers; a comma between digits is part of
// the number, and anything else separates words, so "Noah's" gives "noah" and "s".
std::vector<Token> tokens(std::string_view utf8) {
  const std::string text = foldLigatures(withAsciiFallbacks(utf8));
  std::vector<Token> out;
  std::size_t i = 0;
  auto isLetter = [&](std::size_t k) {
    const auto c = static_cast<unsigned char>(text[k]);
    return std::isalpha(c) || c >= 0x80;
  };
  auto isDigit = [&](std::size_t k) {
    return std::isdigit(static_cast<unsigned char>(text[k])) != 0;
  };
  // Every pass moves i on by at least one byte, and a token starts only on a letter or a digit, so
  // no token has an empty text.
  while (i < text.size()) {
    if (isLetter(i)) {
      Token t;
      t.capital = std::isupper(static_cast<unsigned char>(text[i])) != 0;
      t.parts.emplace_back();
      while (i < text.size()) {
        if (isLetter(i)) {
          const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
          t.text += c;
          t.parts.back() += c;
        } else if (text[i] == '-' && i + 1 < text.size() && isLetter(i + 1)) {
          // The hyphen itself is dropped, and only a letter after it keeps the word going:
          // "beth--lehem" gives two words.
          t.parts.emplace_back();
        } else {
          break;
        }
        ++i;
      }
      out.push_back(std::move(t));
    } else if (isDigit(i)) {
      Token t;
      t.number = true;
      while (i < text.size()) {
        if (isDigit(i)) {
          t.text += text[i];
        } else if (text[i] != ',' || i + 1 >= text.size() || !isDigit(i + 1)) {
          // In "3, 4" no digit follows the comma, so the number ends there; "3,4" reads as 34.
          break;
        }
        ++i;
      }
      out.push_back(std::move(t));
    } else {
      ++i;
    }
  }
  return out;
}

// The KJV counts in scores as often as in tens: "threescore and ten" for 70.
const std::vector<std::string>* scoreForm(const std::string& tens) {
  // Static, so the pointer returned stays good after the call.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> forms = {
      {"sixty", {"threescore"}},
      {"seventy", {"threescore", "ten"}},
      {"eighty", {"fourscore"}},
      {"ninety", {"fourscore", "ten"}},
  };
  for (const auto& [word, form] : forms) {
    if (word == tens) return &form;
  }
  return nullptr;
}

// Takes a value below 1000 and adds nothing for 0. With leading set, a single hundred loses its
// "one": 100 gives "hundred", but the 100 in 1,100 gives "one", "hundred".
void appendBelowThousand(unsigned long value, std::vector<std::string>& out, bool leading) {
  if (value >= 100) {
    if (!(leading && value / 100 == 1)) out.emplace_back(kOnes[value / 100]);
    out.emplace_back("hundred");
    value %= 100;
  }
  if (value >= 20) {
    out.emplace_back(kTens[value / 10]);
    value %= 10;
    if (value != 0) out.emplace_back(kOnes[value]);
  } else if (value != 0) {
    out.emplace_back(kOnes[value]);
  }
}

}  // namespace

// Takes off billions, millions and thousands in turn, then spells what is left: 2,120 gives two,
// thousand, one, hundred, twenty.
std::vector<std::string> numberWords(unsigned long value) {
  if (value == 0) return {"zero"};
  std::vector<std::string> out;
  struct Scale {
    unsigned long size;
    std::string_view name;
  };
  bool leading = true;
  for (const Scale s :
       {Scale{1'000'000'000, "billion"}, Scale{1'000'000, "million"}, Scale{1'000, "thousand"}}) {
    if (value >= s.size) {
      // Must stay below 1000 for the helper to spell it. A number of 12 digits gives at most 999
      // billions, and the callers' limit on digits keeps to that.
      const unsigned long count = value / s.size;
      // "a thousand", not "one thousand".
      if (count != 1) appendBelowThousand(count, out, leading);
      out.emplace_back(s.name);
      value %= s.size;
      leading = false;
    }
  }
  appendBelowThousand(value, out, leading);
  return out;
}

bool isNumberWord(std::string_view word) {
  for (const std::string_view w :
       {"hundred", "thousand", "million", "billion", "score", "threescore", "fourscore"}) {
    if (word == w) return true;
  }
  return std::find(kOnes.begin(), kOnes.end(), word) != kOnes.end() ||
         (!word.empty() && std::find(kTens.begin(), kTens.end(), word) != kTens.end());
}

namespace {

// Runs beside kOnes, the same index for the same value, since numberWord reads both in one loop.
constexpr std::array<std::string_view, 20> kOrdinalOnes = {
    "",           "first",     "second",    "third",       "fourth",     "fifth",     "sixth",
    "seventh",    "eighth",    "ninth",     "tenth",       "eleventh",   "twelfth",   "thirteenth",
    "fourteenth", "fifteenth", "sixteenth", "seventeenth", "eighteenth", "nineteenth"};
constexpr std::array<std::string_view, 10> kOrdinalTens = {
    "",         "",         "twentieth",  "thirtieth", "fortieth",
    "fiftieth", "sixtieth", "seventieth", "eightieth", "ninetieth"};

// How one word counts: a plain value to add, a scale to multiply by, or nothing.
struct NumberWord {
  // kOrdinal adds its value as kAdd does, but also ends the number.
  enum Kind { kNone, kAdd, kScale, kOrdinal } kind = kNone;
  unsigned long value = 0;
  bool score = false;
  bool tens = false;
};

// The tens start at 2 because ten to nineteen are found among the ones. "zero" gives kNone here.
NumberWord numberWord(std::string_view w) {
  for (std::size_t i = 1; i < kOnes.size(); ++i) {
    if (w == kOnes[i]) return {NumberWord::kAdd, i};
    if (w == kOrdinalOnes[i]) return {NumberWord::kOrdinal, i};
  }
  for (std::size_t i = 2; i < kTens.size(); ++i) {
    if (w == kTens[i]) return {NumberWord::kAdd, i * 10, false, true};
    if (w == kOrdinalTens[i]) return {NumberWord::kOrdinal, i * 10};
  }
  if (w == "threescore") return {NumberWord::kAdd, 60, true, true};
  if (w == "fourscore") return {NumberWord::kAdd, 80, true, true};
  if (w == "score") return {NumberWord::kScale, 20, true};
  if (w == "hundred") return {NumberWord::kScale, 100};
  if (w == "thousand") return {NumberWord::kScale, 1000};
  if (w == "million") return {NumberWord::kScale, 1'000'000};
  if (w == "hundredth") return {NumberWord::kOrdinal, 100};
  if (w == "thousandth") return {NumberWord::kOrdinal, 1000};
  return {};
}

}  // namespace

std::vector<NamedNumber> namedNumbers(const std::vector<std::string>& words) {
  std::vector<NamedNumber> out;
  std::size_t i = 0;
  while (i < words.size()) {
    const std::string& w = words[i];
    if (std::isdigit(static_cast<unsigned char>(w[0])) != 0) {
      if (w.size() <= 12) out.push_back({std::stoul(w), i, i + 1});
      ++i;
      continue;
    }
    // "an hundred", "a thousand": the article counts one.
    std::size_t at = i;
    // Only a scale word takes the article in: "an hundred" is 100 over two words, while in "a
    // seven" the number starts at "seven".
    if ((w == "a" || w == "an") && i + 1 < words.size() &&
        numberWord(words[i + 1]).kind == NumberWord::kScale) {
      ++at;
    }
    if (numberWord(words[at]).kind == NumberWord::kNone) {
      ++i;
      continue;
    }
    NamedNumber n;
    n.first = i;
    // total keeps the finished thousands and millions, group what is still being built. "two
    // thousand five hundred" makes total 2000, then group 5 and 500, so 2500.
    unsigned long total = 0;
    unsigned long group = 0;
    bool lastOnes = false;  // the last word added was a ones word
    std::size_t end = at;
    std::size_t counted = 0;
    for (std::size_t k = at; k < words.size(); ++k) {
      const NumberWord nw = numberWord(words[k]);
      if (nw.kind == NumberWord::kNone) {
        // "and" only between two number words.
        if (words[k] == "and" && k + 1 < words.size() &&
            numberWord(words[k + 1]).kind != NumberWord::kNone) {
          // end stays put here; the number word that follows moves it past the "and".
          continue;
        }
        break;
      }
      n.score = n.score || nw.score;
      if (nw.kind == NumberWord::kOrdinal) {
        group += nw.value;
        n.ordinal = true;
        end = k + 1;
        ++counted;
        break;
      }
      if (nw.kind == NumberWord::kAdd) {
        // "four and twenty" comes here with lastOnes set by "four"; "twenty and four" does not.
        if (nw.tens && lastOnes) n.onesFirst = true;
        lastOnes = !nw.tens;
        group += nw.value;
      } else if (nw.value >= 1000) {
        total += (group == 0 ? 1 : group) * nw.value;
        group = 0;
        lastOnes = false;
      } else {
        // "nine hundred" makes 900 and "three score" 60; a scale with nothing before it counts
        // one.
        group = (group == 0 ? 1 : group) * nw.value;
        lastOnes = false;
      }
      end = k + 1;
      ++counted;
    }
    // "threescore years and ten": the KJV may set the thing counted inside a score.
    if (n.score && end + 2 < words.size() && words[end] != "and" && words[end + 1] == "and" &&
        numberWord(words[end]).kind == NumberWord::kNone) {
      const NumberWord tail = numberWord(words[end + 2]);
      if (tail.kind == NumberWord::kAdd && tail.value <= 10) {
        // In "threescore years and ten", end is 1 and group 60; they become 4 and 70, so the span
        // covers "years" too.
        group += tail.value;
        end += 3;
      }
    }
    n.value = total + group;
    n.last = end;
    // "one hundred" has two words counted, so it is kept.
    const bool loneOne = counted == 1 && words[at] == "one" && at == i;
    if (!loneOne) out.push_back(n);
    // end is past at least the word that began the number, so the scan moves on and no word falls
    // into two numbers.
    i = end;
  }
  return out;
}

// Repeats are kept, and the words of a number skip the length and stop word tests.
std::vector<std::string> answerWords(std::string_view answer) {
  std::vector<std::string> out;
  for (const Token& t : tokens(answer)) {
    if (t.number) {
      // Past a billion is no count the Bible gives; leave such a number to the reader.
      if (t.text.size() > 12) continue;
      for (auto& w : numberWords(std::stoul(t.text))) out.push_back(std::move(w));
    } else if (t.text.size() >= 3 &&
               std::find(kStopWords.begin(), kStopWords.end(), t.text) == kStopWords.end()) {
      out.push_back(t.text);
    }
  }
  return out;
}

// Gives one entry for each token, as capitalWords does, so the same index means the same word in
// both.
std::vector<std::string> wordSequence(std::string_view text) {
  std::vector<std::string> out;
  for (Token& t : tokens(text)) out.push_back(std::move(t.text));
  return out;
}

std::vector<bool> capitalWords(std::string_view text) {
  std::vector<bool> out;
  for (const Token& t : tokens(text)) out.push_back(t.capital);
  return out;
}

// Counts the bytes that do not continue a UTF-8 sequence: "æ" is two bytes and counts one. Nothing
// is folded first.
std::size_t characters(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::set<std::string> textWords(std::string_view text) {
  std::set<std::string> out;
  for (Token& t : tokens(text)) {
    // A word without a hyphen has one part, equal to its text, and needs no second insert.
    if (t.parts.size() > 1) out.insert(t.parts.begin(), t.parts.end());
    out.insert(std::move(t.text));
  }
  return out;
}

// For "70 years" against "threescore years and ten", "seventy" is found through its score form and
// "years" as it stands, so nothing is missing.
std::vector<std::string> missingWords(std::string_view answer, std::string_view text) {
  const auto have = textWords(text);
  std::vector<std::string> missing;
  auto found = [&](const std::string& w) {
    if (have.contains(w)) return true;
    const auto* score = scoreForm(w);
    // The score words may stand anywhere in the text, not only side by side.
    return score != nullptr && std::all_of(score->begin(), score->end(),
                                           [&](const auto& s) { return have.contains(s); });
  };
  for (const auto& w : answerWords(answer)) {
    if (!found(w) && std::find(missing.begin(), missing.end(), w) == missing.end()) {
      missing.push_back(w);
    }
  }
  return missing;
}

}  // namespace quizpack
