/*
 * Ties each category's file to the file number equal to its category; openCategoryFiles must
 * therefore run before fetchQuestion, which reads by that number.
 */
#include "questions/category_file.h"

#include <cstdio>
#include <string>

namespace bq {

void openCategoryFiles(Console& console) {
  for (int k = 1; k <= kCategoryCount; ++k) {
    const std::string name = categoryFileName(k);
    // Whoever started the game in the wrong folder learns why the questions are blank.
    if (console.openRecordFile(name, k, kRecordLength)) {
      std::fprintf(stderr, "bible-quiz: %s: not found, so created empty: its questions are blank\n",
                   name.c_str());
    }
  }
}

QuestionRecord fetchQuestion(Console& console, int category, int recordNumber) {
  const std::string name = categoryFileName(category);
  const auto bytes = console.getRecord(category, recordNumber);
  // The size must be checked before first<kRecordLength>() below, which is undefined on a shorter
  // span.
  if (bytes.size() != static_cast<std::size_t>(kRecordLength)) {
    throw FatalError(name + " is not open with 214-byte records");
  }
  return parseRecord(bytes.first<kRecordLength>());
}

}  // namespace bq
