#pragma once
// A question record for tests of the record format and the category files.

#include <string>

#include "records/question_record.h"

namespace bq::testing {

// A whole question whose text ends in mark, so that records can be told apart.
inline QuestionRecord sampleRecord(char mark) {
  QuestionRecord r{"Who built the ark? ", "Noah", "Moses", "Abraham", "David", "a", "Genesis 6:14"};
  r.question += mark;
  return r;
}

// A text padded with blanks to a field's width, as the record stores it.
inline std::string padded(const std::string& s, std::size_t width) {
  return s + std::string(width - s.size(), ' ');
}

}  // namespace bq::testing
