#pragma once
// Question files of other quiz programs read in as CSV source: Moodle's GIFT and the Aiken
// format. Only what the game can ask is taken: a multiple-choice question of four answers, one
// of them right, each text within its width and in code page 437.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report.h"

namespace quizpack {

enum class ImportFormat { Gift, Aiken };

struct ImportedQuestion {
  int line = 0;   // where the question starts in its file
  int level = 0;  // 0: any level (written "any")
  std::string question;
  std::array<std::string, 4> answers;
  int right = 0;
  std::string reference;  // empty where the file gives none
};

struct ImportLevels {
  std::optional<int> level;  // every question at this level
  bool any = false;          // a question the file gives no level goes to every level's fill
};

// The questions of one file's text, in their order. A question that cannot be taken is reported
// as an error at its line, with the reason; a question without a reference, as a warning.
// The level is levels.level where given, otherwise (GIFT) from the last "Level N" of its
// category, otherwise any level where levels.any says so.
std::vector<ImportedQuestion> importQuestions(const std::string& file, std::string_view text,
                                              ImportFormat format, const ImportLevels& levels,
                                              Report& report);

// The format of a file's text by what it holds: GIFT where a question has its answers in { },
// Aiken where a line starts "ANSWER:".
ImportFormat guessFormat(std::string_view text);

// The CSV source of the questions, header first.
std::string csvOf(const std::vector<ImportedQuestion>& questions);

}  // namespace quizpack
