#pragma once
// What the readers of other quiz programs' files share: their lines, the blanks around a piece,
// and whether a question read whole fits the game's record.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "import.h"
#include "report.h"

namespace quizpack::import_text {

inline constexpr std::array<char, 4> kLetters = {'a', 'b', 'c', 'd'};
// Around a piece of a GIFT or Aiken file: blanks and line ends.
inline constexpr std::string_view kBlanks = " \t\r\n";

struct Line {
  int number = 0;
  std::string text;
};

// The file's lines, numbered from 1, without a byte-order mark or the line ends (CR LF or LF).
std::vector<Line> linesOf(std::string_view text);
// A piece without the blanks and line ends around it.
std::string trimmed(std::string_view s);
// Checks the texts of a question read whole; false (with the reason reported) when it does not fit.
bool fits(const ImportedQuestion& q, const std::string& file, Report& report);

}  // namespace quizpack::import_text
