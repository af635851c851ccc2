#pragma once
// Bible references as the question files write them: "Book C:V" or "Book C:V-W".

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quizpack {

struct Book {
  std::string_view name;      // "1 Samuel"
  std::string_view bankForm;  // "1 Sam.": the form the question bank uses
  std::string_view osis;      // "1Sam": SWORD's name for it
  std::vector<std::string_view> abbreviations;
};

// The 66 books of the Protestant canon in order.
const std::vector<Book>& books();

struct Reference {
  int book = 0;          // index into books()
  std::string bookForm;  // as written
  int chapter = 0;
  int firstVerse = 0;
  int lastVerse = 0;  // firstVerse unless a range is given
};

// A reference, or what is wrong with it.
std::variant<Reference, std::string> parseReference(std::string_view text);

// "Genesis 6:14" or "Genesis 6:14-16" with the book's full name.
std::string describe(const Reference& ref);

}  // namespace quizpack
