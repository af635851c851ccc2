#pragma once
// How the give-away checks compare words: a word and its plainer forms are one word, and words
// that tell nothing are left out. The bank's words, each linked once to the forms it matches.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quizpack {

using Words = std::vector<std::string>;

// A word of fewer than three letters, or one that tells nothing ("the", "which", "thou").
bool plain(const std::string& w);
// One word or two forms of it: "rome" and "romans", "deny" and "denied".
bool sameWord(const std::string& x, const std::string& y);
// A text's words in order, numbers in the KJV's words: "40" as "forty".
Words wordsOf(std::string_view text);
// An answer's words without a leading article.
Words answerPhrase(std::string_view text);
// The words that are not plain, each once.
Words telling(const Words& words);
// Whether the text has the word, in any of its forms.
bool holds(const Words& text, const std::string& word);
// Whether the text has the phrase's words one after another.
bool holdsPhrase(const Words& text, const Words& phrase);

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

  // Links each word to the others sameWord takes for it, once every word is in.
  void link();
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

}  // namespace quizpack
