#include "word_match.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "words.h"

namespace quizpack {

namespace {

// Words of three letters or more that tell nothing: the question's own words and the KJV's
// pronouns as much as the articles.
constexpr std::array<std::string_view, 53> kPlainWords = {
    "the",   "and",   "for",    "with",  "from",  "his",  "her",   "hers",  "their",
    "its",   "into",  "upon",   "was",   "were",  "are",  "that",  "this",  "them",
    "they",  "him",   "she",    "who",   "not",   "but",  "thy",   "thee",  "thou",
    "thine", "what",  "which",  "whom",  "whose", "when", "where", "how",   "why",
    "did",   "does",  "much",   "many",  "said",  "say",  "says",  "saith", "like",
    "also",  "would", "should", "could", "shall", "will", "unto",  "had"};

// Endings that leave a word the same word for a reader: Rome and Romans, Israel and Israelites.
constexpr std::array<std::string_view, 16> kEndings = {"s",   "es",  "ed",   "d",  "ing",  "eth",
                                                       "est", "ans", "ians", "an", "ites", "ite",
                                                       "n",   "en",  "er",   "r"};

// denied and denies as deny.
std::string stem(std::string_view w) {
  for (const std::string_view end : {"ied", "ies"}) {
    if (w.size() > 4 && w.ends_with(end)) return std::string(w.substr(0, w.size() - 3)) + "y";
  }
  return std::string(w);
}

}  // namespace

bool plain(const std::string& w) {
  return w.size() < 3 || std::find(kPlainWords.begin(), kPlainWords.end(), w) != kPlainWords.end();
}

// One word or two forms of it. A word of three letters matches only itself: "man" is not "many".
bool sameWord(const std::string& x, const std::string& y) {
  if (x == y) return true;
  std::string a = stem(x);
  std::string b = stem(y);
  if (a == b) return true;
  if (a.size() > b.size()) std::swap(a, b);
  if (a.size() < 4) return false;
  const std::string_view longer = b;
  for (std::string_view base : {std::string_view(a), std::string_view(a).substr(0, a.size() - 1)}) {
    if (base.size() < a.size() && a.back() != 'e') continue;
    if (!longer.starts_with(base)) continue;
    const std::string_view rest = longer.substr(base.size());
    if (std::find(kEndings.begin(), kEndings.end(), rest) != kEndings.end()) return true;
  }
  return false;
}

// A text's words in order, numbers in the words the KJV writes them in, so that "40" in an
// answer meets "forty" in a question.
Words wordsOf(std::string_view text) {
  Words out;
  for (std::string& w : wordSequence(text)) {
    if (std::isdigit(static_cast<unsigned char>(w[0])) != 0 && w.size() <= 12) {
      for (std::string& n : numberWords(std::stoul(w))) out.push_back(std::move(n));
    } else {
      out.push_back(std::move(w));
    }
  }
  return out;
}

// An answer's words without a leading article: "The wall" stands in "the wall of Jericho" as
// "wall" would.
Words answerPhrase(std::string_view text) {
  Words w = wordsOf(text);
  std::size_t first = 0;
  while (first < w.size() && (w[first] == "a" || w[first] == "an" || w[first] == "the")) ++first;
  w.erase(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(first));
  return w;
}

Words telling(const Words& words) {
  Words out;
  for (const auto& w : words) {
    if (!plain(w) && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
  }
  return out;
}

bool holds(const Words& text, const std::string& word) {
  return std::any_of(text.begin(), text.end(), [&](const auto& t) { return sameWord(t, word); });
}

bool holdsPhrase(const Words& text, const Words& phrase) {
  if (phrase.empty() || phrase.size() > text.size()) return false;
  for (std::size_t at = 0; at + phrase.size() <= text.size(); ++at) {
    bool all = true;
    for (std::size_t k = 0; all && k < phrase.size(); ++k) all = sameWord(text[at + k], phrase[k]);
    if (all) return true;
  }
  return false;
}

// sameWord pairs words of equal stems, and a stem with that stem less an ending (and an
// "e"): each word's partners are looked up by those, so this grows with the words.
void Vocabulary::link() {
  std::unordered_map<std::string, std::vector<int>> byStem;
  for (int i = 0; i < static_cast<int>(words_.size()); ++i) byStem[stem(words_[i])].push_back(i);
  same_.assign(words_.size(), {});
  root_.resize(words_.size());
  for (int i = 0; i < static_cast<int>(words_.size()); ++i) root_[i] = i;
  // sameWord reads "rome" in "romans" and not always the other way: either way is a link,
  // and what is found through one is then read word by word.
  auto pair = [&](int a, int b) {
    if (!sameWord(words_[a], words_[b]) && !sameWord(words_[b], words_[a])) return;
    same_[a].push_back(b);
    if (a != b) same_[b].push_back(a);
    unite(a, b);
  };
  for (const auto& [s, members] : byStem) {
    for (std::size_t x = 0; x < members.size(); ++x) {
      for (std::size_t y = x; y < members.size(); ++y) pair(members[x], members[y]);
    }
    for (const std::string_view end : kEndings) {
      if (!s.ends_with(end)) continue;
      const std::string base = s.substr(0, s.size() - end.size());
      for (const std::string& shorter : {base, base + "e"}) {
        const auto it = byStem.find(shorter);
        if (it == byStem.end() || it->first == s) continue;
        for (const int a : members) {
          for (const int b : it->second) pair(a, b);
        }
      }
    }
  }
  // wines meets wine by "s" and by "es".
  for (auto& list : same_) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
}

}  // namespace quizpack
