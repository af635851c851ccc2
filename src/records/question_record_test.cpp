/*
 * Checks the record layout in both directions, and the category names. Records are formatted and
 * compared with a string built by hand, or parsed from bytes set at known offsets, so a field
 * moved in both directions alike would still be noticed.
 */
#include "records/question_record.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/sample_record.h"

namespace bq {
namespace {

using testing::padded;
using testing::sampleRecord;

TEST(QuestionRecord, ParsesFieldsRawWithTrailingBlanks) {
  const QuestionRecord r = sampleRecord('?');
  const RecordBytes bytes = formatRecord(r);
  const std::string raw(bytes.begin(), bytes.end());
  EXPECT_EQ(raw, padded(r.question, 80) + padded("Noah", 30) + padded("Moses", 30) +
                     padded("Abraham", 30) + padded("David", 30) + "a" +
                     padded("Genesis 6:14", 13));
  const QuestionRecord back = parseRecord(bytes);
  // Parsing does not trim, so the padding that formatRecord added comes back as part of the field.
  EXPECT_EQ(back.question, padded(r.question, 80));
  EXPECT_EQ(back.answerD, padded("David", 30));
  EXPECT_EQ(back.correctLetter, "a");
  EXPECT_EQ(back.reference, padded("Genesis 6:14", 13));
}

TEST(QuestionRecord, KeepsOtherBytesAsTheyAre) {
  RecordBytes bytes{};
  bytes[0] = 0x82;  // é in code page 437
  bytes[213] = 0xFF;
  const QuestionRecord r = parseRecord(bytes);
  // The reference starts at 80 + 120 + 1 = 201, so byte 213 is its thirteenth and last. Zero bytes
  // stay in the strings and do not end them.
  EXPECT_EQ(r.question, "\x82" + std::string(79, '\0'));
  EXPECT_EQ(r.reference, std::string(12, '\0') + "\xFF");
}

TEST(QuestionRecord, RefusesAFieldWiderThanItsWidth) {
  QuestionRecord r = sampleRecord('?');
  // 17 characters for a width of 13.
  r.reference = "Song of Songs 1:1";
  EXPECT_THROW(formatRecord(r), std::invalid_argument);
}

TEST(QuestionRecord, NamesTheCategories) {
  const std::vector<std::string> names = {"Old Testament", "Old Testament 2", "Geography, etc.",
                                          "Life of Jesus", "New Testament"};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(categoryName(k), names[k - 1]);
    EXPECT_EQ(categoryFileName(k), "cat" + std::to_string(k) + ".dat");
  }
  EXPECT_THROW(categoryName(6), std::out_of_range);
}

}  // namespace
}  // namespace bq
