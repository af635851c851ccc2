#include "giveaways.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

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
// Past this many questions a word is common in a bank of any size: a name that ties a story
// together comes in a few questions, not in hundreds.
constexpr int kCommonMost = 40;
// Questions past this many holding each word of a right answer are not read one by one.
constexpr std::size_t kScanMost = 64;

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

// An index of word ids to the questions that hold them.
using Postings = std::vector<std::vector<int>>;

// The words met anywhere in the bank, each with the others that sameWord takes for it: found
// among the words of the same first letters only, so this grows with the words, not their pairs.
class Vocabulary {
 public:
  int id(const std::string& w) {
    const auto [it, added] = ids_.emplace(w, static_cast<int>(words_.size()));
    if (added) words_.push_back(w);
    return it->second;
  }
  int find(const std::string& w) const {
    const auto it = ids_.find(w);
    return it == ids_.end() ? -1 : it->second;
  }
  std::size_t size() const { return words_.size(); }
  const std::string& word(int id) const { return words_[id]; }

  // sameWord pairs words of equal stems, and a stem with that stem less an ending (and an
  // "e"): each word's partners are looked up by those, so this grows with the words.
  void link() {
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
  const std::vector<int>& same(int id) const { return same_[id]; }
  // One id for every word linked to this one, directly or through others.
  int root(int id) {
    while (root_[id] != id) id = root_[id] = root_[root_[id]];
    return id;
  }

 private:
  void unite(int a, int b) {
    a = root(a);
    b = root(b);
    if (a != b) root_[std::max(a, b)] = std::min(a, b);
  }

  std::unordered_map<std::string, int> ids_;
  std::vector<std::string> words_;
  std::vector<std::vector<int>> same_;
  std::vector<int> root_;
};

struct Item {
  const Bank* bank = nullptr;
  const Question* question = nullptr;
  std::string where;
  int right = -1;
  Words text;
  Words textTelling;
  std::array<Words, 4> answers;  // each as answerPhrase gives it
  Words key;                     // the right answer's telling words
  Words story;                   // the telling words that are not common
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

bool numeric(const std::string& w) {
  return isNumberWord(w);
}

class Finder {
 public:
  explicit Finder(std::vector<Item> items) : items_(std::move(items)) {
    for (const Item& item : items_) {
      for (const auto& w : item.textTelling) ++uses_[w];
    }
    const int share = static_cast<int>(items_.size()) * kCommonPercent / 100;
    commonAbove_ = std::max(kHandful, std::min(share, kCommonMost));
    for (Item& item : items_) {
      for (const auto& w : item.textTelling) {
        if (!common(w)) item.story.push_back(w);
      }
    }
    index();
  }

  std::vector<Giveaway> find() {
    for (const Item& item : items_) {
      if (item.right < 0) continue;
      longKey(item);
      ownQuestion(item);
    }
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      if (items_[i].right < 0) continue;
      otherQuestions(i);
    }
    sameFacts();
    return std::move(found_);
  }

 private:
  void index() {
    for (const Item& item : items_) {
      for (const auto& w : item.textTelling) vocabulary_.id(w);
      for (const auto& a : item.answers) {
        for (const auto& w : telling(a)) vocabulary_.id(w);
      }
    }
    vocabulary_.link();
    inText_.assign(vocabulary_.size(), {});
    inKey_.assign(vocabulary_.size(), {});
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      const Item& item = items_[i];
      for (const auto& w : item.textTelling) inText_[vocabulary_.find(w)].push_back(i);
      for (const auto& w : item.key) {
        auto& list = inKey_[vocabulary_.find(w)];
        if (list.empty() || list.back() != i) list.push_back(i);
      }
      if (item.ref) chapters_[{item.ref->book, item.ref->chapter}].push_back(i);
    }
    seen_.assign(items_.size(), -1);
  }

  // Each question whose index entry holds the word or one of its forms, once.
  template <typename F>
  void eachWith(const Postings& postings, const std::string& word, F&& f) {
    const int id = vocabulary_.find(word);
    if (id < 0) return;
    ++stamp_;
    for (const int same : vocabulary_.same(id)) {
      for (const int i : postings[same]) {
        if (seen_[i] == stamp_) continue;
        seen_[i] = stamp_;
        f(i);
      }
    }
  }

  // How many questions hold the word or its forms, counted as far as limit.
  std::size_t countWith(const Postings& postings, const std::string& word, std::size_t limit) {
    const int id = vocabulary_.find(word);
    if (id < 0) return 0;
    std::size_t n = 0;
    for (const int same : vocabulary_.same(id)) {
      n += postings[same].size();
      if (n > limit) break;
    }
    return n;
  }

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
                 [](const auto& w) { return !numeric(w); });
    if (keyWords.empty()) return;
    bool othersWhole = false;
    bool othersWord = false;
    for (int i = 0; i < 4; ++i) {
      if (i == item.right) continue;
      othersWhole = othersWhole ||
                    (!telling(item.answers[i]).empty() && holdsPhrase(item.text, item.answers[i]));
      for (const auto& w : telling(item.answers[i])) {
        othersWord = othersWord || (!numeric(w) && holds(item.text, w));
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
  static Words storyWords(const Item& item, const Words& key) {
    Words out;
    for (const auto& w : item.story) {
      if (!std::any_of(key.begin(), key.end(), [&](const auto& k) { return sameWord(w, k); })) {
        out.push_back(w);
      }
    }
    return out;
  }

  static bool sameChapter(const Item& a, const Item& b) {
    return a.ref && b.ref && a.ref->book == b.ref->book && a.ref->chapter == b.ref->chapter;
  }

  // The questions that may tell the same story as this one: those citing its chapter and those
  // sharing one of its story words, each once.
  std::vector<int> storyMates(int i, const Words& story) {
    std::vector<int> out;
    const Item& item = items_[i];
    if (item.ref) out = chapters_[{item.ref->book, item.ref->chapter}];
    for (const auto& w : story) eachWith(inText_, w, [&](int j) { out.push_back(j); });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    out.erase(std::remove(out.begin(), out.end(), i), out.end());
    return out;
  }

  // Questions whose text holds this question's right answer, in the same story.
  void otherQuestions(int asking) {
    const Item& asked = items_[asking];
    if (asked.key.empty()) return;
    const Words& phrase = asked.answers[asked.right];
    // The questions holding the phrase hold its least used word.
    const std::string* rarest = &asked.key[0];
    std::size_t rarestCount = SIZE_MAX;
    for (const auto& w : asked.key) {
      const std::size_t n = countWith(inText_, w, kScanMost);
      if (n < rarestCount) {
        rarestCount = n;
        rarest = &w;
      }
    }
    const Words story = storyWords(asked, asked.key);
    std::vector<int> holders;
    bool few = false;
    if (rarestCount <= kScanMost) {
      eachWith(inText_, *rarest, [&](int j) {
        if (j != asking && holdsPhrase(items_[j].text, phrase)) holders.push_back(j);
      });
      std::sort(holders.begin(), holders.end());
      few = holders.size() <= kFewUses;
    } else {
      // A phrase in this many questions is no answer few name; then only a question of the
      // same chapter or story can score enough, and only those are looked at.
      for (const int j : storyMates(asking, story)) {
        if (holdsPhrase(items_[j].text, phrase)) holders.push_back(j);
      }
    }
    for (const int j : holders) {
      const Item& other = items_[j];
      const Words otherStory = storyWords(other, asked.key);
      int score = 0;
      for (const auto& w : story) score += holds(otherStory, w) ? 1 : 0;
      score += sameChapter(asked, other) ? 1 : 0;
      score += few ? 1 : 0;
      score += asked.key.size() >= 2 ? 1 : 0;
      if (score >= kGiveawayScore) {
        report(other, "question",
               "holds " + keyText(asked) + ", the right answer of " + asked.where +
                   ", and tells of the same: one gives the other away");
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

  bool sameFact(const Item& earlier, const Item& later) const {
    if (earlier.right < 0 || later.right < 0 || !sameVerses(earlier, later)) return false;
    if (sameWords(earlier.answers[earlier.right], later.answers[later.right])) return true;
    const Words& a = earlier.story;
    const Words& b = later.story;
    int shared = 0;
    for (const auto& w : a) shared += holds(b, w) ? 1 : 0;
    const auto fewer = static_cast<int>(std::min(a.size(), b.size()));
    return shared >= 2 && 2 * shared >= fewer;
  }

  // Two questions ask the same when they cite the same verses and have the same right answer,
  // or share most of their story words: so the candidates are the chapter's questions with the
  // same answer, and those sharing a story word.
  void sameFacts() {
    // A right answer's words, each as the first of the words linked to it.
    std::map<std::pair<std::pair<int, int>, Words>, std::vector<int>> byAnswer;
    for (int j = 0; j < static_cast<int>(items_.size()); ++j) {
      const Item& later = items_[j];
      if (later.right < 0 || !later.ref) continue;
      Words answerRoots;
      for (const auto& w : later.answers[later.right]) {
        const int id = vocabulary_.find(w);
        answerRoots.push_back(id < 0 ? w : vocabulary_.word(vocabulary_.root(id)));
      }
      auto& sameAnswer = byAnswer[{{later.ref->book, later.ref->chapter}, answerRoots}];
      std::vector<int> candidates = sameAnswer;
      for (const auto& w : later.story) {
        eachWith(inText_, w, [&](int i) {
          if (i < j && sameChapter(items_[i], later)) candidates.push_back(i);
        });
      }
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
      for (const int i : candidates) {
        if (sameFact(items_[i], later)) {
          report(later, "question",
                 "asks what " + items_[i].where + " asks, from the same verses (" +
                     describe(*later.ref) + ")");
          break;
        }
      }
      sameAnswer.push_back(j);
    }
  }

  std::vector<Item> items_;
  std::map<std::string, int> uses_;  // questions whose text holds the word
  int commonAbove_ = kHandful;
  Vocabulary vocabulary_;
  Postings inText_;  // a word's questions by their telling words
  Postings inKey_;   // by their right answer's telling words
  std::map<std::pair<int, int>, std::vector<int>> chapters_;
  std::vector<int> seen_;
  int stamp_ = 0;
  std::vector<Giveaway> found_;
};

}  // namespace

std::vector<Giveaway> findGiveaways(const std::vector<Bank>& banks) {
  return Finder(itemsOf(banks)).find();
}

}  // namespace quizpack
