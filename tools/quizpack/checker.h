#pragma once
// The rules every question of a bank keeps, whether it comes as a CSV row or a .dat record,
// and the reading of a .dat file's records. Within quizpack's reading code only.

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bank.h"
#include "encoding.h"
#include "report.h"
#include "text.h"

namespace quizpack {

// Where a byte of a field came from, as "column N" for a message.
using Locate = std::function<int(int field, std::size_t byteIndex)>;

struct RawRow {
  int line = 0;
  std::array<std::string, kFieldCount> fields;
};

// One bank's questions as they are read: each checked, then the levels counted.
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

    q.level = level(raw, q.anyLevel);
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
    std::array<int, bq::kLevelCount + 1> count{};
    std::array<int, bq::kLevelCount + 1> lastLine{};
    int any = 0;
    for (const Question& q : bank_.questions) {
      any += q.anyLevel ? 1 : 0;
      if (q.level == 0) continue;
      ++count[q.level];
      lastLine[q.level] = q.line;
      if (count[q.level] == bq::kQuestionsPerLevel + 1) {
        error(q.line, "level",
              "a 41st question of level " + std::to_string(q.level) + " (a level holds 40)");
      }
    }
    for (int level = 1; level <= bq::kLevelCount; ++level) {
      // The questions of any level fill what the level's own leave.
      const int n = std::min(count[level] + any, bq::kQuestionsPerLevel);
      if (n >= bq::kQuestionsPerLevel || (options_.fill && n > 0)) continue;
      const int line = lastLine[level] > 0 ? lastLine[level] : 1;
      const std::string what =
          "level " + std::to_string(level) + " has " + std::to_string(n) + " of its 40 questions";
      const int blank = bq::kQuestionsPerLevel - n;
      if (options_.allowShort) {
        const int first = (level - 1) * bq::kQuestionsPerLevel + n + 1;
        report_.warn(bank_.file, line, "level",
                     what + "; the game shows blank questions at records " + std::to_string(first) +
                         " to " + std::to_string(level * bq::kQuestionsPerLevel));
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
  int level(const RawRow& raw, bool& any) {
    const std::string& s = raw.fields[0];
    if (s.size() == 1 && s[0] >= '1' && s[0] <= '0' + bq::kLevelCount) return s[0] - '0';
    if (!bank_.fromDat && text::lower(s) == "any") {
      any = true;
      return 0;
    }
    error(raw.line, "level", s.empty() ? "is empty" : quote(s) + " is not 1, 2, 3 or 4");
    return 0;
  }

  std::string text(const RawRow& raw, int f, const Locate& locate) {
    const std::string& source = raw.fields[f];
    const std::string field = kFieldNames[f];
    if (text::trimmed(source).empty()) {
      // A question plays without its reference (as from a quiz program that keeps none); the
      // game then shows "BIBLE REFERENCE:" with nothing after it.
      if (f == 7) {
        report_.warn(bank_.file, raw.line, field,
                     "is empty: the game shows no Bible reference after the answer");
      } else {
        error(raw.line, field, "is empty");
      }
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
    for (int i = 0; i < 4; ++i) keys[i] = text::lower(text::trimmed(q.answers[i]));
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

// Why a .dat file cannot be the game's question file at all, or nothing when it may be.
std::optional<std::string> notQuestionFile(std::string_view data);
// The records of a .dat file, each checked as the game reads it.
void loadDat(const std::string& data, Checker& checker);
// Marks each record that repeats an earlier one of its level, as build --fill writes them.
void markRepeats(Bank& bank);

}  // namespace quizpack
