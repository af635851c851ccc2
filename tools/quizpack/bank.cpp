#include "bank.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "csv_source.h"
#include "encoding.h"
#include "files/input_file.h"

namespace quizpack {

namespace {

using bq::kLevelCount;
using bq::kQuestionsPerLevel;
using bq::kRecordLength;

// A bank of 160 questions is some tens of kilobytes, as CSV or built.
constexpr std::size_t kMostFileBytes = std::size_t{8} << 20;

// Where a byte of a field came from, as "column N" for a message.
using Locate = std::function<int(int field, std::size_t byteIndex)>;

struct RawRow {
  int line = 0;
  std::array<std::string, kFieldCount> fields;
};

std::string trimmed(std::string_view s, std::string_view blanks = " \t") {
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(blanks) - first + 1));
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class Checker {
 public:
  Checker(Bank& bank, Report& report, const LoadOptions& options)
      : bank_(bank), report_(report), options_(options) {}

  void row(const RawRow& raw, const Locate& locate) {
    Question q;
    q.line = raw.line;
    q.question = raw.fields[1];
    for (int i = 0; i < 4; ++i) q.answers[i] = raw.fields[2 + i];
    q.letter = raw.fields[6];
    q.reference = raw.fields[7];

    q.level = level(raw);
    std::array<std::string*, kFieldCount> encoded = {
        nullptr,           &q.record.question, &q.record.answerA, &q.record.answerB,
        &q.record.answerC, &q.record.answerD,  nullptr,           &q.record.reference};
    for (int f = 1; f < kFieldCount; ++f) {
      if (f == 6) continue;
      *encoded[f] = text(raw, f, locate);
    }
    q.record.correctLetter = letter(raw);
    answersAlike(raw, q);
    bank_.questions.push_back(std::move(q));
  }

  // Levels overfull or short, once every row is in.
  void finish() {
    std::array<int, kLevelCount + 1> count{};
    std::array<int, kLevelCount + 1> lastLine{};
    for (const Question& q : bank_.questions) {
      if (q.level == 0) continue;
      ++count[q.level];
      lastLine[q.level] = q.line;
      if (count[q.level] == kQuestionsPerLevel + 1) {
        error(q.line, "level",
              "a 41st question of level " + std::to_string(q.level) + " (a level holds 40)");
      }
    }
    for (int level = 1; level <= kLevelCount; ++level) {
      const int n = count[level];
      if (n >= kQuestionsPerLevel || (options_.fill && n > 0)) continue;
      const int line = n > 0 ? lastLine[level] : 1;
      const std::string what =
          "level " + std::to_string(level) + " has " + std::to_string(n) + " of its 40 questions";
      const int blank = kQuestionsPerLevel - n;
      if (options_.allowShort) {
        const int first = (level - 1) * kQuestionsPerLevel + n + 1;
        report_.warn(bank_.file, line, "level",
                     what + "; the game shows blank questions at records " + std::to_string(first) +
                         " to " + std::to_string(level * kQuestionsPerLevel));
      } else if (n == 0) {
        error(line, "level",
              what +
                  ": its 40 records would be blank (--allow-short builds them blank; "
                  "--fill needs a question of the level to repeat)");
      } else {
        error(line, "level",
              what + ": " + std::to_string(blank) + (blank == 1 ? " record" : " records") +
                  " would be blank (--fill repeats the level's questions to fill them, "
                  "--allow-short leaves them blank)");
      }
    }
  }

  void error(int line, const std::string& field, const std::string& message) {
    report_.error(bank_.file, line, field, message);
  }

 private:
  int level(const RawRow& raw) {
    const std::string& s = raw.fields[0];
    if (s.size() == 1 && s[0] >= '1' && s[0] <= '0' + kLevelCount) return s[0] - '0';
    error(raw.line, "level", s.empty() ? "is empty" : quote(s) + " is not 1, 2, 3 or 4");
    return 0;
  }

  std::string text(const RawRow& raw, int f, const Locate& locate) {
    const std::string& source = raw.fields[f];
    const std::string field = kFieldNames[f];
    if (trimmed(source).empty()) {
      error(raw.line, field, "is empty");
      return {};
    }
    if (source.find_first_of("\r\n") != std::string::npos) {
      error(raw.line, field,
            "has a line break inside (a question and its answers are one line each)");
    }
    Encoded e = encodeCp437(source);
    std::string ascii;
    int asciiColumn = 0;
    for (const EncodeIssue& issue : e.issues) {
      const int column = locate(f, issue.byteIndex);
      if (issue.warning) {
        ascii += (ascii.empty() ? "" : ", ") + issue.message;
        if (asciiColumn == 0) asciiColumn = column;
      } else {
        error(raw.line, field, "column " + std::to_string(column) + ": " + issue.message);
      }
    }
    if (!ascii.empty()) {
      report_.warn(bank_.file, raw.line, field,
                   "column " + std::to_string(asciiColumn) + ": " + ascii +
                       " (code page 437 has no typographic quotes, dashes or ellipsis)");
    }
    const std::size_t width = f == 1   ? bq::kQuestionWidth
                              : f == 7 ? bq::kReferenceWidth
                                       : bq::kAnswerWidth;
    if (e.bytes.size() > width) {
      error(raw.line, field,
            "is " + std::to_string(e.bytes.size()) + " characters, " + std::to_string(width) +
                " at most");
    }
    return e.bytes;
  }

  std::string letter(const RawRow& raw) {
    const std::string& s = raw.fields[6];
    if (s.size() == 1 &&
        ((s[0] >= 'a' && s[0] <= 'd') || (!bank_.fromDat && s[0] >= 'A' && s[0] <= 'D'))) {
      return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(s[0]))));
    }
    if (s.empty()) {
      error(raw.line, "answer", "is empty");
    } else if (bank_.fromDat && s.size() == 1 && s[0] >= 'A' && s[0] <= 'D') {
      error(raw.line, "answer", quote(s) + " is upper case; the game needs a, b, c or d");
    } else {
      error(raw.line, "answer", quote(s) + " is not a, b, c or d");
    }
    return {};
  }

  void answersAlike(const RawRow& raw, const Question& q) {
    std::array<std::string, 4> keys;
    for (int i = 0; i < 4; ++i) keys[i] = lower(trimmed(q.answers[i]));
    for (int i = 1; i < 4; ++i) {
      for (int j = 0; j < i; ++j) {
        if (!keys[i].empty() && keys[i] == keys[j]) {
          error(raw.line, kFieldNames[2 + i],
                "is the same as answer " + std::string(kFieldNames[2 + j]));
          break;
        }
      }
    }
  }

  Bank& bank_;
  Report& report_;
  const LoadOptions& options_;
};

bool isHeader(const SourceRow& row) {
  if (row.fields.size() != kFieldCount) return false;
  for (int f = 0; f < kFieldCount; ++f) {
    if (lower(trimmed(row.fields[f].text)) != kFieldNames[f]) return false;
  }
  return true;
}

void loadCsv(const std::string& data, Checker& checker) {
  const CsvSource source(data);
  const auto& rows = source.rows();
  std::size_t first = 0;
  if (rows.empty() || !isHeader(rows[0])) {
    const int line = rows.empty() ? 1 : rows[0].line;
    checker.error(line, "header", "the first line must be level,question,a,b,c,d,answer,reference");
    // A file that starts straight with questions still has them checked.
    const bool looksLikeData =
        !rows.empty() && rows[0].fields.size() == kFieldCount &&
        trimmed(rows[0].fields[0].text).find_first_not_of("0123456789") == std::string::npos;
    first = looksLikeData ? 0 : 1;
  } else {
    first = 1;
  }
  for (std::size_t r = first; r < rows.size(); ++r) {
    const SourceRow& row = rows[r];
    if (row.fields.size() != kFieldCount) {
      checker.error(row.line, "row",
                    "has " + std::to_string(row.fields.size()) +
                        " fields, not the 8 of level,question,a,b,c,d,answer,reference");
      continue;
    }
    RawRow raw;
    raw.line = row.line;
    for (int f = 0; f < kFieldCount; ++f) raw.fields[f] = row.fields[f].text;
    raw.fields[0] = trimmed(raw.fields[0]);
    raw.fields[6] = trimmed(raw.fields[6]);
    checker.row(raw, [&](int f, std::size_t byteIndex) {
      const auto& offsets = row.fields[f].offsets;
      return byteIndex < offsets.size() ? source.columnAt(offsets[byteIndex]) : 0;
    });
  }
  if (source.error()) checker.error(source.error()->line, "csv", source.error()->message);
}

void loadDat(const std::string& data, Checker& checker) {
  const std::size_t length = kRecordLength;
  if (data.size() % length != 0) {
    checker.error(static_cast<int>(data.size() / length) + 1, "file",
                  "ends part way into a record (" + std::to_string(data.size()) +
                      " bytes is not a whole number of 214-byte records)");
  }
  const std::size_t records = data.size() / length;
  if (records > static_cast<std::size_t>(bq::kRecordsPerCategory)) {
    checker.error(bq::kRecordsPerCategory + 1, "file", "has more than 160 records");
  }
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
      const std::string stripped = trimmed(*stored[f - 1], std::string_view(" \0", 2));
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

bool sameRecord(const Question& a, const Question& b) {
  const bq::QuestionRecord& x = a.record;
  const bq::QuestionRecord& y = b.record;
  return a.level == b.level && x.question == y.question && x.answerA == y.answerA &&
         x.answerB == y.answerB && x.answerC == y.answerC && x.answerD == y.answerD &&
         x.correctLetter == y.correctLetter && x.reference == y.reference;
}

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

}  // namespace

int Question::correct() const {
  if (record.correctLetter.size() != 1) return -1;
  return record.correctLetter[0] - 'a';
}

Bank loadBank(const std::string& path, const LoadOptions& options, Report& report) {
  Bank bank;
  bank.file = path;
  bank.fromDat = path.ends_with(".dat") || path.ends_with(".DAT");
  std::string data;
  try {
    data = bq::readWholeFile(path, kMostFileBytes, "a question file");
  } catch (const bq::FileError& e) {
    report.error(path, 0, "file", e.reason());
    return bank;
  }
  bank.readable = true;
  Checker checker(bank, report, options);
  if (bank.fromDat) {
    loadDat(data, checker);
  } else {
    loadCsv(data, checker);
  }
  if (bank.fromDat) markRepeats(bank);
  checker.finish();
  return bank;
}

std::vector<bq::RecordBytes> layoutRecords(const Bank& bank, bool fill) {
  std::vector<bq::RecordBytes> records(bq::kRecordsPerCategory, bq::RecordBytes{});
  std::array<int, kLevelCount + 1> next{};
  for (const Question& q : bank.questions) {
    if (q.level == 0) continue;
    int& n = next[q.level];
    if (n < kQuestionsPerLevel) {
      records[(q.level - 1) * kQuestionsPerLevel + n] = bq::formatRecord(q.record);
    }
    ++n;
  }
  if (!fill) return records;
  for (int level = 1; level <= kLevelCount; ++level) {
    const int n = next[level];
    const int first = (level - 1) * kQuestionsPerLevel;
    for (int k = n; n > 0 && k < kQuestionsPerLevel; ++k) {
      records[first + k] = records[first + k % n];
    }
  }
  return records;
}

}  // namespace quizpack
