#pragma once
// Moodle's GIFT format, read as Moodle shows it: the multiple-choice questions of four answers,
// one right, that the game can ask; every other question reported with the reason.

#include <string>
#include <string_view>
#include <vector>

#include "import.h"
#include "report.h"

namespace quizpack {

// The questions of one GIFT file's text, in their order (importQuestions says how levels come).
std::vector<ImportedQuestion> readGift(const std::string& file, std::string_view text,
                                       const ImportLevels& levels, Report& report);

}  // namespace quizpack
