/*
 * Converts between a question's stored bytes and its seven strings, and names the categories and
 * their files. parseRecord and formatRecord both walk the record through forEachField, so order
 * and widths stand in one place and the two directions cannot drift apart. Each keeps a running
 * offset that grows by the width of the field just handled. Category numbers count from 1 and are
 * checked before they index or name anything.
 */
#include "records/question_record.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace bq {

namespace {

constexpr std::array<std::string_view, kCategoryCount> kCategoryNames = {
    "Old Testament", "Old Testament 2", "Geography, etc.", "Life of Jesus", "New Testament"};

// Each field of the record in storage order, with its width.
template <typename Record, typename Visit>
void forEachField(Record& record, Visit visit) {
  visit(record.question, kQuestionWidth);
  visit(record.answerA, kAnswerWidth);
  visit(record.answerB, kAnswerWidth);
  visit(record.answerC, kAnswerWidth);
  visit(record.answerD, kAnswerWidth);
  visit(record.correctLetter, kLetterWidth);
  visit(record.reference, kReferenceWidth);
}

void checkCategory(int category) {
  if (category < 1 || category > kCategoryCount) {
    throw std::out_of_range("no category " + std::to_string(category));
  }
}

}  // namespace

// 80 + 4 x 30 + 1 + 13 = 214. Both walks rely on this sum to end exactly at the last byte.
static_assert(kQuestionWidth + 4 * kAnswerWidth + kLetterWidth + kReferenceWidth == kRecordLength);

std::string_view categoryName(int category) {
  checkCategory(category);
  return kCategoryNames[category - 1];
}

std::string categoryFileName(int category) {
  checkCategory(category);
  return "cat" + std::to_string(category) + ".dat";
}

QuestionRecord parseRecord(std::span<const std::uint8_t, kRecordLength> bytes) {
  QuestionRecord record;
  std::size_t at = 0;
  forEachField(record, [&](std::string& field, int width) {
    field.assign(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::size_t>(width));
    at += static_cast<std::size_t>(width);
  });
  return record;
}

RecordBytes formatRecord(const QuestionRecord& record) {
  RecordBytes bytes{};
  std::size_t at = 0;
  forEachField(record, [&](const std::string& field, int width) {
    const auto w = static_cast<std::size_t>(width);
    // Checked before the copy: a longer field would run into the next one, or past the array if it
    // were the last.
    if (field.size() > w) {
      throw std::invalid_argument("field of " + std::to_string(field.size()) +
                                  " characters is wider than " + std::to_string(width));
    }
    auto out = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    // copy returns the place after the last character, and the blanks go on from there: "Noah"
    // gives 4 letters and 26 blanks.
    std::fill(std::copy(field.begin(), field.end(), out), out + width,
              static_cast<std::uint8_t>(' '));
    at += w;
  });
  return bytes;
}

}  // namespace bq
