#pragma once
// The five category files: 160 questions each, 40 to a level, as 214-byte records.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/console.h"
#include "questions/question_record.h"

namespace bq {

inline constexpr int kCategoryCount = 5;
inline constexpr int kLevelCount = 4;
inline constexpr int kQuestionsPerLevel = 40;
inline constexpr int kRecordsPerCategory = kLevelCount * kQuestionsPerLevel;

using RecordBytes = std::array<std::uint8_t, kRecordLength>;

// "Old Testament" for 1 to "New Testament" for 5.
std::string_view categoryName(int category);
// "cat1.dat" to "cat5.dat".
std::string categoryFileName(int category);

// Opens cat1.dat to cat5.dat as file numbers 1 to 5, in that order.
void openCategoryFiles(Console& console);
// Record recordNumber (from 1) of a category's file; past the end of the file every byte is 0.
QuestionRecord fetchQuestion(Console& console, int category, int recordNumber);

// The fields exactly as stored: trailing blanks and any other bytes are kept.
QuestionRecord parseRecord(std::span<const std::uint8_t, kRecordLength> bytes);
// The inverse: each field padded with blanks to its width. Throws std::invalid_argument for a
// field longer than its width.
RecordBytes formatRecord(const QuestionRecord& record);

}  // namespace bq
