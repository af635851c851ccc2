#pragma once
// One category's questions, read from its CSV source or from a built .dat file, with every
// rule the game relies on checked.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/question_record.h"
#include "report.h"

namespace quizpack {

inline constexpr int kFieldCount = 8;
inline constexpr std::array<const char*, kFieldCount> kFieldNames = {
    "level", "question", "a", "b", "c", "d", "answer", "reference"};

struct Question {
  int line = 0;   // of the CSV, or the record number of a .dat file
  int level = 0;  // 0 when the row's level is unusable or "any"
  // Level "any": a question that fills every level's places after the level's own questions,
  // as from a quiz program that knows no levels.
  bool anyLevel = false;
  // As written (UTF-8), in the order of kFieldNames from "question" on.
  std::string question;
  std::array<std::string, 4> answers;
  std::string letter;
  std::string reference;
  bq::QuestionRecord record;  // encoded, not padded
  // In a .dat file, a record the same as an earlier one of its level (as build --fill repeats
  // a short level's questions): that record's number. Counted as a record, not as a question.
  int repeatOf = 0;
  int correct() const;  // 0 to 3, or -1
};

struct Bank {
  std::string file;
  int category = 0;  // 1 to 5 for the rows of a CSV with a category column, otherwise 0
  bool fromDat = false;
  std::vector<Question> questions;
  bool readable = false;  // false when the file could not be read at all
};

enum class TextEncoding { Detect, Utf8, Windows1252 };

struct LoadOptions {
  bool allowShort = false;  // a short level leaves blank records
  bool fill = false;        // a short level's questions are repeated to fill it
  // A CSV that is not UTF-8 is read as Windows-1252, with a notice, unless told which it is.
  TextEncoding encoding = TextEncoding::Detect;
};

// The encoding an --encoding option names: utf-8 or windows-1252 (cp1252), any case.
std::optional<TextEncoding> encodingNamed(std::string_view name);

// A .dat file by its name, anything else as CSV. Problems go to the report. A CSV with a
// category column gives its rows of every category as one bank; loadBanks keeps them apart.
Bank loadBank(const std::string& path, const LoadOptions& options, Report& report);

// The banks of a file's contents: one, or for a CSV with a category column, one for each
// category that has rows, in category order. `file` names it in the messages.
std::vector<Bank> loadBanks(const std::string& file, const std::string& data,
                            const LoadOptions& options, Report& report);
// The file by its path, as loadBanks reads it; nothing when it cannot be read (reported).
std::vector<Bank> loadBanksFrom(const std::string& path, const LoadOptions& options,
                                Report& report);

// The category a file's name gives: the digit after "cat", as in cat2.dat, CAT2.DAT, cat2 (1).dat
// or cat2-class.csv; 0 for any other name.
int categoryOfFileName(std::string_view path);

// The bank as CSV source, header first: each question once, as it was written (a .dat file's
// repeats of a level's questions left out).
std::string csvOfBank(const Bank& bank);

// The 160 records of the file: each level's questions in the order they stand, from record
// (level-1)*40+1 on, then the questions of any level. A short level's records after these are
// all zero, or with fill the same questions again in the same order, as often as it takes.
std::vector<bq::RecordBytes> layoutRecords(const Bank& bank, bool fill = false);

}  // namespace quizpack
