#pragma once
// The bank as the give-away checks read it: each question's words, and indexes of the questions
// by their words, their right answer's words and their chapter, so that a check looks up the
// few questions that may tie with one instead of reading every pair.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bank.h"
#include "references.h"
#include "word_match.h"

namespace quizpack {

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

// Every question of the banks that is not a repeat of an earlier record.
std::vector<Item> itemsOf(const std::vector<Bank>& banks);

// An index of word ids to the questions that hold them.
using Postings = std::vector<std::vector<int>>;

class BankIndex {
 public:
  explicit BankIndex(std::vector<Item> all);

 protected:
  // Each question whose index entry holds the word or one of its forms, once.
  template <typename F>
  void eachWith(const Postings& postings, const std::string& word, F&& f) {
    const int id = vocabulary.find(word);
    if (id < 0) return;
    ++stamp;
    for (const int same : vocabulary.same(id)) {
      for (const int i : postings[same]) {
        if (seen[i] == stamp) continue;
        seen[i] = stamp;
        f(i);
      }
    }
  }

  // How many questions hold the word or its forms, counted as far as limit.
  std::size_t countWith(const Postings& postings, const std::string& word, std::size_t limit) const;
  bool common(const std::string& w) const;
  // The telling words of a question that are neither common nor the key's.
  static Words storyWords(const Item& item, const Words& key);
  static bool sameChapter(const Item& a, const Item& b);
  // The same book, the four Gospels counting as one.
  static bool sameStory(const Item& a, const Item& b);
  // The questions that may tell the same story as this one: those citing its chapter and those
  // sharing one of its story words, each once.
  std::vector<int> storyMates(int i, const Words& story);

  std::vector<Item> items;
  std::map<std::string, int> uses;        // questions whose text holds the word
  std::map<std::string, int> answerUses;  // questions whose answers hold the word
  std::set<std::string> lowered;          // words written in small letters somewhere
  std::set<std::string> names;            // answers' words never so written
  int commonAbove = 0;
  Vocabulary vocabulary;
  Postings inText;  // a word's questions by their telling words
  Postings inKey;   // by their right answer's telling words
  std::map<std::pair<int, int>, std::vector<int>> chapters;
  std::set<std::pair<int, int>> wholeKey;  // (holder, asked) already reported
  std::vector<int> seen;
  int stamp = 0;

 private:
  void index();
};

}  // namespace quizpack
