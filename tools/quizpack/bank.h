#pragma once
// One category's questions, read from its CSV source or from a built .dat file, with every
// rule the game relies on checked.

#include <array>
#include <string>
#include <vector>

#include "records/question_record.h"
#include "report.h"

namespace quizpack {

inline constexpr int kFieldCount = 8;
inline constexpr std::array<const char*, kFieldCount> kFieldNames = {
    "level", "question", "a", "b", "c", "d", "answer", "reference"};

struct Question {
  int line = 0;   // of the CSV, or the record number of a .dat file
  int level = 0;  // 0 when the row's level is unusable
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
  bool fromDat = false;
  std::vector<Question> questions;
  bool readable = false;  // false when the file could not be read at all
};

struct LoadOptions {
  bool allowShort = false;  // a short level leaves blank records
  bool fill = false;        // a short level's questions are repeated to fill it
};

// A .dat file by its name, anything else as CSV. Problems go to the report.
Bank loadBank(const std::string& path, const LoadOptions& options, Report& report);

// The 160 records of the file: each level's questions in the order they stand, from record
// (level-1)*40+1 on. A short level's records after its questions are all zero, or with fill
// its questions again in the same order, as often as it takes.
std::vector<bq::RecordBytes> layoutRecords(const Bank& bank, bool fill = false);

}  // namespace quizpack
