#include "giveaways.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

#include "encoding.h"
#include "references.h"
#include "words.h"

namespace quizpack {

namespace {

// A right answer this many times as long as the longest other, and this many characters
// longer, is the one a guesser picks.
constexpr double kLongRatio = 1.6;
constexpr std::size_t kLongMargin = 6;

// Another question holding a right answer gives it away when the two score this much: one for
// each telling word of the first question that the other shares, one for citing the same
// chapter, one for an answer few questions name, one for an answer of two words or more.
constexpr int kGiveawayScore = 3;
// An answer named by more questions than this is a name the bank keeps using (Moses, Paul).
constexpr int kFewUses = 2;
// A word in more than this share of the questions (and in more than a handful) is too common to
// tie two questions together: "Jesus", "LORD", "house".
constexpr int kCommonPercent = 3;
constexpr int kHandful = 4;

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

bool plain(const std::string& w) {
  return w.size() < 3 || std::find(kPlainWords.begin(), kPlainWords.end(), w) != kPlainWords.end();
}

// denied and denies as deny.
std::string stem(std::string_view w) {
  for (const std::string_view end : {"ied", "ies"}) {
    if (w.size() > 4 && w.ends_with(end)) return std::string(w.substr(0, w.size() - 3)) + "y";
  }
  return std::string(w);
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

using Words = std::vector<std::string>;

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

std::size_t characters(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

struct Item {
  const Bank* bank = nullptr;
  const Question* question = nullptr;
  std::string where;
  int right = -1;
  Words text;
  Words textTelling;
  std::array<Words, 4> answers;  // each as answerPhrase gives it
  Words key;                     // the right answer's telling words
  std::optional<Reference> ref;
};

std::vector<Item> itemsOf(const std::vector<Bank>& banks) {
  std::vector<Item> items;
  for (const Bank& bank : banks) {
    for (const Question& q : bank.questions) {
      if (q.repeatOf != 0) continue;
      Item item;
      item.bank = &bank;
      item.question = &q;
      item.where = bank.file + ":" + std::to_string(q.line);
      item.right = q.correct();
      item.text = wordsOf(q.question);
      item.textTelling = telling(item.text);
      for (int i = 0; i < 4; ++i) item.answers[i] = answerPhrase(q.answers[i]);
      if (item.right >= 0) item.key = telling(item.answers[item.right]);
      const auto parsed = parseReference(withAsciiFallbacks(q.reference));
      if (const auto* ref = std::get_if<Reference>(&parsed)) item.ref = *ref;
      items.push_back(std::move(item));
    }
  }
  return items;
}

class Finder {
 public:
  explicit Finder(std::vector<Item> items) : items_(std::move(items)) {
    for (const Item& item : items_) {
      for (const auto& w : item.textTelling) ++uses_[w];
    }
    commonAbove_ = std::max<int>(kHandful, static_cast<int>(items_.size()) * kCommonPercent / 100);
  }

  std::vector<Giveaway> find() {
    for (const Item& item : items_) {
      if (item.right < 0) continue;
      longKey(item);
      ownQuestion(item);
    }
    otherQuestions();
    sameFacts();
    return std::move(found_);
  }

 private:
  void report(const Item& item, std::string field, std::string message) {
    found_.push_back({item.bank, item.question, std::move(field), std::move(message)});
  }

  std::string keyText(const Item& item) const { return quote(item.question->answers[item.right]); }

  void longKey(const Item& item) {
    const std::size_t key = characters(item.question->answers[item.right]);
    std::size_t longest = 0;
    for (int i = 0; i < 4; ++i) {
      if (i != item.right) longest = std::max(longest, characters(item.question->answers[i]));
    }
    if (static_cast<double>(key) >= kLongRatio * static_cast<double>(longest) &&
        key >= longest + kLongMargin) {
      report(item, kFieldNames[2 + item.right],
             "the right answer is " + std::to_string(key) + " characters and the longest other " +
                 std::to_string(longest) + ": its length gives it away");
    }
  }

  void ownQuestion(const Item& item) {
    const Words& key = item.answers[item.right];
    // A number in a question mostly counts something else ("four wings, how many heads?") or
    // names a chapter, so a number tells nothing here.
    Words keyWords;
    std::copy_if(item.key.begin(), item.key.end(), std::back_inserter(keyWords),
                 [](const auto& w) { return !isNumberWord(w); });
    if (keyWords.empty()) return;
    bool othersWhole = false;
    bool othersWord = false;
    for (int i = 0; i < 4; ++i) {
      if (i == item.right) continue;
      othersWhole = othersWhole ||
                    (!telling(item.answers[i]).empty() && holdsPhrase(item.text, item.answers[i]));
      for (const auto& w : telling(item.answers[i])) {
        othersWord = othersWord || (!isNumberWord(w) && holds(item.text, w));
      }
    }
    if (holdsPhrase(item.text, key)) {
      // "Was it Moses or Aaron who ...?" names both and gives nothing away.
      if (!othersWhole) report(item, "question", "holds its own right answer, " + keyText(item));
      return;
    }
    if (othersWord) return;
    for (const auto& w : keyWords) {
      if (holds(item.text, w)) {
        report(item, "question",
               "shares \"" + w + "\" with its right answer, " + keyText(item) +
                   ", and no word with another answer");
        return;
      }
    }
  }

  bool common(const std::string& w) const {
    const auto it = uses_.find(w);
    return it != uses_.end() && it->second > commonAbove_;
  }

  // The telling words of a question that are neither common nor the key's.
  Words storyWords(const Item& item, const Words& key) const {
    Words out;
    for (const auto& w : item.textTelling) {
      if (!common(w) &&
          !std::any_of(key.begin(), key.end(), [&](const auto& k) { return sameWord(w, k); })) {
        out.push_back(w);
      }
    }
    return out;
  }

  static bool sameChapter(const Item& a, const Item& b) {
    return a.ref && b.ref && a.ref->book == b.ref->book && a.ref->chapter == b.ref->chapter;
  }

  void otherQuestions() {
    for (const Item& asked : items_) {
      if (asked.key.empty()) continue;
      const Words& phrase = asked.answers[asked.right];
      std::vector<const Item*> holders;
      for (const Item& other : items_) {
        if (&other != &asked && holdsPhrase(other.text, phrase)) holders.push_back(&other);
      }
      const Words story = storyWords(asked, asked.key);
      for (const Item* other : holders) {
        const Words otherStory = storyWords(*other, asked.key);
        int score = 0;
        for (const auto& w : story) score += holds(otherStory, w) ? 1 : 0;
        score += sameChapter(asked, *other) ? 1 : 0;
        score += holders.size() <= kFewUses ? 1 : 0;
        score += asked.key.size() >= 2 ? 1 : 0;
        if (score >= kGiveawayScore) {
          report(*other, "question",
                 "holds " + keyText(asked) + ", the right answer of " + asked.where +
                     ", and tells of the same: one gives the other away");
        }
      }
    }
  }

  static bool sameVerses(const Item& a, const Item& b) {
    return sameChapter(a, b) && a.ref->firstVerse <= b.ref->lastVerse &&
           b.ref->firstVerse <= a.ref->lastVerse;
  }

  static bool sameWords(const Words& a, const Words& b) {
    if (a.empty() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!sameWord(a[i], b[i])) return false;
    }
    return true;
  }

  void sameFacts() {
    for (std::size_t j = 0; j < items_.size(); ++j) {
      const Item& later = items_[j];
      for (std::size_t i = 0; i < j; ++i) {
        const Item& earlier = items_[i];
        if (earlier.right < 0 || later.right < 0 || !sameVerses(earlier, later)) continue;
        bool same = sameWords(earlier.answers[earlier.right], later.answers[later.right]);
        if (!same) {
          const Words a = storyWords(earlier, {});
          const Words b = storyWords(later, {});
          int shared = 0;
          for (const auto& w : a) shared += holds(b, w) ? 1 : 0;
          const auto fewer = static_cast<int>(std::min(a.size(), b.size()));
          same = shared >= 2 && 2 * shared >= fewer;
        }
        if (same) {
          report(later, "question",
                 "asks what " + earlier.where + " asks, from the same verses (" +
                     describe(*later.ref) + ")");
          break;
        }
      }
    }
  }

  std::vector<Item> items_;
  std::map<std::string, int> uses_;  // questions whose text holds the word
  int commonAbove_ = kHandful;
  std::vector<Giveaway> found_;
};

}  // namespace

std::vector<Giveaway> findGiveaways(const std::vector<Bank>& banks) {
  return Finder(itemsOf(banks)).find();
}

}  // namespace quizpack
