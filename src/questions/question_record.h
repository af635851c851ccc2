#pragma once
// One question as the category files store it: seven fixed-width code page 437 fields.

#include <string>

namespace bq {

inline constexpr int kRecordLength = 214;

// Field widths in record order; the letter's width of 1 completes the 214 bytes.
inline constexpr int kQuestionWidth = 80;
inline constexpr int kAnswerWidth = 30;
inline constexpr int kLetterWidth = 1;
inline constexpr int kReferenceWidth = 13;

struct QuestionRecord {
  std::string question;       // 80 characters
  std::string answerA;        // 30
  std::string answerB;        // 30
  std::string answerC;        // 30
  std::string answerD;        // 30
  std::string correctLetter;  // 1: "a" to "d"
  std::string reference;      // 13
};

}  // namespace bq
