#include <algorithm>

#include "checker.h"
#include "encoding.h"

namespace quizpack {

using bq::kQuestionsPerLevel;
using bq::kRecordLength;

namespace {

using text::lower;
using text::trimmed;

// What a file that is no question file is, by the bytes it starts with, for the message.
std::string kindOfFile(std::string_view data) {
  static const std::array<std::pair<std::string_view, std::string_view>, 7> kSignatures = {{
      {"\x89PNG", "a PNG picture"},
      {"\xFF\xD8\xFF", "a JPEG picture"},
      {"GIF8", "a GIF picture"},
      {"%PDF", "a PDF document"},
      {"PK\x03\x04", "a zip archive (as Word, Excel and OpenDocument files are)"},
      {std::string_view("\xD0\xCF\x11\xE0", 4), "an old Word or Excel file"},
      {"{\\rtf", "an RTF document"},
  }};
  for (const auto& [start, kind] : kSignatures) {
    if (data.starts_with(start)) return std::string(kind);
  }
  const bool text =
      !data.empty() && !firstNonUtf8(data) && std::none_of(data.begin(), data.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\n' && b != '\r' && b != '\t';
      });
  return text ? "text (a CSV, GIFT or Aiken file is read by its own name: .csv, .gift, .txt)" : "";
}

}  // namespace

// The reason a teacher needs, rather than one message for each of its records.
std::optional<std::string> notQuestionFile(std::string_view data) {
  const std::string kind = kindOfFile(data);
  const std::string is = kind.empty() ? "" : "; it is " + kind;
  const std::size_t length = kRecordLength;
  if (data.size() % length != 0 || data.size() > length * bq::kRecordsPerCategory) {
    return std::to_string(data.size()) +
           " bytes, where a question file has up to 160 records "
           "of 214 bytes (34240 bytes)" +
           is;
  }
  // Each record written holds the letter of its right answer: where most have none, the file
  // was never written as questions.
  int written = 0;
  int lettered = 0;
  for (std::size_t r = 0; r < data.size() / length; ++r) {
    const std::string_view record = data.substr(r * length, length);
    if (record.find_first_not_of('\0') == std::string_view::npos) continue;
    ++written;
    const char letter = record[bq::kQuestionWidth + 4 * bq::kAnswerWidth];
    lettered += (letter >= 'a' && letter <= 'd') || (letter >= 'A' && letter <= 'D') ? 1 : 0;
  }
  if (written > 0 && (lettered == 0 || lettered * 2 < written)) {
    return std::to_string(written - lettered) + " of its " + std::to_string(written) +
           " records have no answer letter a to d at byte 201, where every question has its "
           "own" +
           is;
  }
  return std::nullopt;
}

void loadDat(const std::string& data, Checker& checker) {
  const std::size_t length = kRecordLength;
  const std::size_t records = data.size() / length;
  for (std::size_t r = 0; r < std::min<std::size_t>(records, bq::kRecordsPerCategory); ++r) {
    const std::string_view bytes(data.data() + r * length, length);
    // All zero is a question never written: the game shows it blank.
    if (bytes.find_first_not_of('\0') == std::string_view::npos) continue;
    bq::RecordBytes record{};
    std::copy(bytes.begin(), bytes.end(), record.begin());
    const bq::QuestionRecord fields = bq::parseRecord(record);
    RawRow raw;
    raw.line = static_cast<int>(r) + 1;
    raw.fields[0] = std::to_string(r / kQuestionsPerLevel + 1);
    const std::array<const std::string*, kFieldCount - 1> stored = {
        &fields.question, &fields.answerA,       &fields.answerB,  &fields.answerC,
        &fields.answerD,  &fields.correctLetter, &fields.reference};
    for (int f = 1; f < kFieldCount; ++f) {
      // Only the padding after a text is dropped: a blank before it is the text's own, kept
      // by build and shown by the game.
      const std::string& field = *stored[f - 1];
      const std::size_t end = field.find_last_not_of(std::string_view(" \0", 2));
      const std::string stripped =
          end == std::string::npos ? std::string() : field.substr(0, end + 1);
      // The game shows a zero byte as a blank, but no question file has one inside a text.
      if (stripped.find('\0') != std::string::npos) {
        checker.error(raw.line, kFieldNames[f], "holds a zero byte inside its text");
      }
      raw.fields[f] = decodeCp437(stripped);
    }
    const auto& utf8 = raw.fields;
    checker.row(raw, [&](int f, std::size_t byteIndex) {
      // Code page 437 is a byte a character: the column is the characters before it, plus one.
      const std::string_view before = std::string_view(utf8[f]).substr(0, byteIndex);
      return 1 + static_cast<int>(std::count_if(before.begin(), before.end(), [](char c) {
               return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
             }));
    });
  }
}

namespace {

bool sameRecord(const Question& a, const Question& b) {
  const bq::QuestionRecord& x = a.record;
  const bq::QuestionRecord& y = b.record;
  return a.level == b.level && x.question == y.question && x.answerA == y.answerA &&
         x.answerB == y.answerB && x.answerC == y.answerC && x.answerD == y.answerD &&
         x.correctLetter == y.correctLetter && x.reference == y.reference;
}

}  // namespace

void markRepeats(Bank& bank) {
  auto& questions = bank.questions;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (questions[j].repeatOf == 0 && sameRecord(questions[i], questions[j])) {
        questions[i].repeatOf = questions[j].line;
        break;
      }
    }
  }
}

}  // namespace quizpack
