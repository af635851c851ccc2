#pragma once
// One question as the category files store it: seven fixed-width code page 437 fields, 214
// bytes, 160 to a file, 40 to a level. Plain bytes only, so the game, quizpack and the page's
// question studio read and write records the same way.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bq {

inline constexpr int kRecordLength = 214;

// Field widths in record order; the letter's width of 1 completes the 214 bytes.
inline constexpr int kQuestionWidth = 80;
inline constexpr int kAnswerWidth = 30;
inline constexpr int kLetterWidth = 1;
inline constexpr int kReferenceWidth = 13;

inline constexpr int kCategoryCount = 5;
inline constexpr int kLevelCount = 4;
inline constexpr int kQuestionsPerLevel = 40;
inline constexpr int kRecordsPerCategory = kLevelCount * kQuestionsPerLevel;

struct QuestionRecord {
  std::string question;       // 80 characters
  std::string answerA;        // 30
  std::string answerB;        // 30
  std::string answerC;        // 30
  std::string answerD;        // 30
  std::string correctLetter;  // 1: "a" to "d"
  std::string reference;      // 13
};

using RecordBytes = std::array<std::uint8_t, kRecordLength>;

// "Old Testament" for 1 to "New Testament" for 5.
std::string_view categoryName(int category);
// "cat1.dat" to "cat5.dat".
std::string categoryFileName(int category);

// The fields exactly as stored: trailing blanks and any other bytes are kept.
QuestionRecord parseRecord(std::span<const std::uint8_t, kRecordLength> bytes);
// The inverse: each field padded with blanks to its width. Throws std::invalid_argument for a
// field longer than its width.
RecordBytes formatRecord(const QuestionRecord& record);

}  // namespace bq
