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

#include "answer_forms.h"
#include "giveaway_index.h"
#include "report.h"
#include "word_match.h"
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
// Questions past this many holding each word of a right answer are not read one by one.
constexpr std::size_t kScanMost = 64;
// A word in the answers of more questions than this is a name the bank keeps offering (Peter,
// Moses): a wrong answer with it gives no other question away.
constexpr int kFewAnswers = 4;

bool numeric(const std::string& w) {
  return isNumberWord(w);
}

class Finder : public BankIndex {
 public:
  explicit Finder(std::vector<Item> all) : BankIndex(std::move(all)) {}

  std::vector<Giveaway> find() {
    for (const Item& item : items) {
      if (item.right < 0) continue;
      longKey(item);
      alone(item);
      ownQuestion(item);
      ownNumber(item);
    }
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      if (items[i].right < 0) continue;
      otherQuestions(i);
      keyWordElsewhere(i);
      wrongAnswers(i);
    }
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

  void alone(const Item& item) {
    if (const auto message = aloneInForm(item.question->answers, item.right)) {
      report(item, kFieldNames[2 + item.right], *message);
    }
  }

  void ownQuestion(const Item& item) {
    const Words& key = item.answers[item.right];
    // A number in a question mostly counts something else ("four wings, how many heads?"), so
    // here a number word tells nothing; ownNumber compares the numbers themselves.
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

  void ownNumber(const Item& item) {
    if (const auto said =
            quizpack::ownNumber(item.question->question, item.question->answers[item.right])) {
      report(item, "question",
             "names \"" + *said + "\", the number of its right answer, " + keyText(item));
    }
  }

  // Questions whose text holds this question's right answer, in the same story.
  void otherQuestions(int asking) {
    const Item& asked = items[asking];
    if (asked.key.empty()) return;
    const Words& phrase = asked.answers[asked.right];
    // The questions holding the phrase hold its least used word.
    const std::string* rarest = &asked.key[0];
    std::size_t rarestCount = SIZE_MAX;
    for (const auto& w : asked.key) {
      const std::size_t n = countWith(inText, w, kScanMost);
      if (n < rarestCount) {
        rarestCount = n;
        rarest = &w;
      }
    }
    const Words story = storyWords(asked, asked.key);
    std::vector<int> holders;
    bool few = false;
    if (rarestCount <= kScanMost) {
      eachWith(inText, *rarest, [&](int j) {
        if (j != asking && holdsPhrase(items[j].text, phrase)) holders.push_back(j);
      });
      std::sort(holders.begin(), holders.end());
      few = holders.size() <= kFewUses;
    } else {
      // A phrase in this many questions is no answer few name; then only a question of the
      // same chapter or story can score enough, and only those are looked at.
      for (const int j : storyMates(asking, story)) {
        if (holdsPhrase(items[j].text, phrase)) holders.push_back(j);
      }
    }
    for (const int j : holders) {
      const Item& other = items[j];
      const Words otherStory = storyWords(other, asked.key);
      int score = 0;
      for (const auto& w : story) score += holds(otherStory, w) ? 1 : 0;
      score += sameChapter(asked, other) ? 1 : 0;
      score += few ? 1 : 0;
      score += asked.key.size() >= 2 ? 1 : 0;
      if (score >= kGiveawayScore) {
        wholeKey.insert({j, asking});
        report(other, "question",
               "holds " + keyText(asked) + ", the right answer of " + asked.where +
                   ", and tells of the same: one gives the other away");
      }
    }
  }

  // A word of this question's right answer that no other of its answers has, in the text of
  // another question citing the same chapter: "shrines for Diana" beside "Great is" whom, with
  // "Diana of the Ephesians".
  void keyWordElsewhere(int asking) {
    const Item& asked = items[asking];
    if (!asked.ref) return;
    for (const auto& w : asked.key) {
      if (numeric(w) || common(w)) continue;
      bool othersToo = false;
      for (int a = 0; a < 4; ++a)
        othersToo = othersToo || (a != asked.right && holds(asked.answers[a], w));
      if (othersToo) continue;
      std::vector<int> found;
      eachWith(inText, w, [&](int j) { found.push_back(j); });
      std::sort(found.begin(), found.end());
      for (const int j : found) {
        const Item& other = items[j];
        if (j == asking || !sameChapter(asked, other) || wholeKey.contains({j, asking}) ||
            !holds(other.textTelling, w)) {
          continue;
        }
        // A question asking after the same person or thing names it in its own answers too.
        if (std::any_of(other.answers.begin(), other.answers.end(),
                        [&](const Words& a) { return holds(a, w); })) {
          continue;
        }
        report(other, "question",
               "names \"" + w + "\" of " + keyText(asked) + ", the right answer of " + asked.where +
                   " from the same chapter: one gives the other away");
        wholeKey.insert({j, asking});
      }
    }
  }

  // Whether a wrong answer holding another question's right answer says more of it: a word
  // beside the name that the other question has too ("orator" of "Which orator ...?"), or the
  // name paired with another ("Agrippa and Bernice" where Bernice is the right answer).
  static bool tiedBy(std::string_view text, const Words& offered, const Item& other) {
    for (const auto& o : offered) {
      if (holds(other.key, o)) continue;
      if (holds(other.text, o)) return true;
      for (int b = 0; b < 4; ++b) {
        if (b != other.right && holds(other.answers[b], o)) return true;
      }
    }
    const Words all = wordSequence(text);
    return partsOf(text) == 2 && all.size() == 3 && all[1] == "and" && other.key.size() == 1 &&
           (sameWord(all[0], other.key[0]) || sameWord(all[2], other.key[0]));
  }

  // A wrong answer naming another question's right answer where the two tell the same story:
  // the same chapter ("Barsabas" among the answers of who was chosen by lot, beside who was put
  // forward with him), or the same book when the wrong answer says more of that name ("Tertullus
  // the orator" beside "Which orator ...?", "Agrippa and Bernice" beside who came with the king).
  // Only names tie the two, and only names few questions offer: Peter or Moses as a wrong
  // answer tells nothing.
  void wrongAnswers(int offering) {
    const Item& item = items[offering];
    for (int a = 0; a < 4; ++a) {
      if (a == item.right) continue;
      const Words offered = telling(item.answers[a]);
      std::set<int> reported;
      for (const auto& w : offered) {
        if (numeric(w) || !names.contains(w) || answerUses[w] > kFewAnswers) continue;
        std::vector<int> found;
        eachWith(inKey, w, [&](int j) { found.push_back(j); });
        std::sort(found.begin(), found.end());
        for (const int j : found) {
          const Item& other = items[j];
          if (j == offering || reported.contains(j) || !holds(other.key, w)) continue;
          if (!sameChapter(item, other) &&
              !(sameStory(item, other) && tiedBy(item.question->answers[a], offered, other))) {
            continue;
          }
          reported.insert(j);
          report(
              item, kFieldNames[2 + a],
              "offers " + quote(item.question->answers[a]) + ", and " + keyText(other) +
                  " is the right answer of " + other.where +
                  (sameChapter(item, other) ? " from the same chapter" : " from the same story") +
                  ": one gives the other away");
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
    for (int j = 0; j < static_cast<int>(items.size()); ++j) {
      const Item& later = items[j];
      if (later.right < 0 || !later.ref) continue;
      Words answerRoots;
      for (const auto& w : later.answers[later.right]) {
        const int id = vocabulary.find(w);
        answerRoots.push_back(id < 0 ? w : vocabulary.word(vocabulary.root(id)));
      }
      auto& sameAnswer = byAnswer[{{later.ref->book, later.ref->chapter}, answerRoots}];
      std::vector<int> candidates = sameAnswer;
      for (const auto& w : later.story) {
        eachWith(inText, w, [&](int i) {
          if (i < j && sameChapter(items[i], later)) candidates.push_back(i);
        });
      }
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
      for (const int i : candidates) {
        if (sameFact(items[i], later)) {
          report(later, "question",
                 "asks what " + items[i].where + " asks, from the same verses (" +
                     describe(*later.ref) + ")");
          break;
        }
      }
      sameAnswer.push_back(j);
    }
  }

  std::vector<Giveaway> found_;
};

}  // namespace

std::vector<Giveaway> findGiveaways(const std::vector<Bank>& banks) {
  return Finder(itemsOf(banks)).find();
}

}  // namespace quizpack
