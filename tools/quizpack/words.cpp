#include "words.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "encoding.h"

namespace quizpack {

namespace {

constexpr std::array<std::string_view, 20> kOnes = {
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<std::string_view, 10> kTens = {
    "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// Words of 3 or more letters that say nothing about an answer.
constexpr std::array<std::string_view, 24> kStopWords = {
    "the", "and",  "for", "with", "from", "his",  "her",  "hers", "their", "its", "into", "upon",
    "was", "were", "are", "that", "this", "them", "they", "him",  "she",   "who", "not",  "but"};

struct Token {
  std::string text;
  std::vector<std::string> parts;  // of a hyphenated word: "beth-lehem" is "bethlehem"
  bool number = false;
};

// The KJV writes Cæsar and Zacchæus; question writers type ae.
std::string foldLigatures(std::string text) {
  for (const auto& [from, to] :
       {std::pair{"\xC3\xA6", "ae"}, {"\xC3\x86", "ae"}, {"\xC5\x93", "oe"}, {"\xC5\x92", "oe"}}) {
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
  while (i < text.size()) {
    if (isLetter(i)) {
      Token t;
      t.parts.emplace_back();
      while (i < text.size()) {
        if (isLetter(i)) {
          const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
          t.text += c;
          t.parts.back() += c;
        } else if (text[i] == '-' && i + 1 < text.size() && isLetter(i + 1)) {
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

std::vector<std::string> wordSequence(std::string_view text) {
  std::vector<std::string> out;
  for (Token& t : tokens(text)) out.push_back(std::move(t.text));
  return out;
}

std::size_t characters(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::set<std::string> textWords(std::string_view text) {
  std::set<std::string> out;
  for (Token& t : tokens(text)) {
    if (t.parts.size() > 1) out.insert(t.parts.begin(), t.parts.end());
    out.insert(std::move(t.text));
  }
  return out;
}

std::vector<std::string> missingWords(std::string_view answer, std::string_view text) {
  const auto have = textWords(text);
  std::vector<std::string> missing;
  auto found = [&](const std::string& w) {
    if (have.contains(w)) return true;
    const auto* score = scoreForm(w);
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
