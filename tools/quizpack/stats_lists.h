#pragma once
// What quizpack stats counts a bank against: the KJV's verses per book, the parables of Jesus
// with the verses that tell each, and the women of the Bible by the names the KJV gives them.

#include <array>
#include <string_view>
#include <vector>

namespace quizpack {

struct Passage {
  std::string_view book;  // as books() names it
  int chapter = 0;
  int first = 0;
  int last = 0;
};

struct Parable {
  std::string_view name;
  std::vector<Passage> passages;
};

// The verses of each book of the KJV, in the order of books(): 31,102 in all, as SWORD's KJV
// versification counts them.
const std::array<int, 66>& kjvVerses();

// The parables of Jesus, each where the Gospels tell it: a question citing a verse of one asks it.
const std::vector<Parable>& parables();

struct Woman {
  std::string_view name;
  std::vector<std::string_view> words;  // the names she goes by, in lower case
};

// The women of the Bible a bank may ask about, by the names the KJV gives them.
const std::vector<Woman>& women();

}  // namespace quizpack
