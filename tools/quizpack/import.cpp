/*
 * Reads question files of other programs into one form and writes that form out as CSV source.
 * importQuestions turns UTF-16 away, then passes the text to the Aiken reader here or to the GIFT
 * reader, as the caller's format says; guessFormat can supply that format. In the Aiken reader a
 * question that cannot be taken is reported and dropped, and reading goes on with the next.
 */
#include "import.h"

#include <algorithm>
#include <optional>

#include "csv_source.h"
#include "gift_reader.h"
#include "import_text.h"

namespace quizpack {

namespace {

using import_text::fits;
using import_text::kLetters;
using import_text::Line;
using import_text::linesOf;
using import_text::trimmed;

// Letters past D match too, so a fifth answer "E) ..." is counted and the question refused for
// having five, instead of the line passing for question text.
bool isAikenAnswer(const std::string& line) {
  return line.size() >= 3 && line[0] >= 'A' && line[0] <= 'Z' &&
         (line[1] == '.' || line[1] == ')') && (line[2] == ' ' || line[2] == '\t');
}

// Aiken, as Moodle reads it: a question line (or several), its answers "A. " or "A) ", then
// "ANSWER: X".
std::vector<ImportedQuestion> readAiken(const std::string& file, std::string_view text, int level,
                                        Report& report) {
  std::vector<ImportedQuestion> taken;
  struct Pending {
    int line = 0;
    std::string question;
    std::vector<std::string> answers;
  };
  // Holds the question being read, from its first line until its ANSWER line; its line number is
  // the one refusals name.
  std::optional<Pending> pending;
  auto refuse = [&](int line, const std::string& why) {
    report.error(file, line, "question", "not taken: " + why);
  };
  for (const Line& l : linesOf(text)) {
    const std::string line = trimmed(l.text);
    // Blank lines are skipped and so do not end a question.
    if (line.size() < 2) continue;
    if (isAikenAnswer(line)) {
      if (!pending) {
        refuse(l.number, "an answer with no question before it");
      } else {
        // The letter is dropped: an answer's place in the list decides which one ANSWER names.
        pending->answers.push_back(trimmed(line.substr(2)));
      }
    } else if (line.starts_with("ANSWER:")) {
      if (!pending) {
        refuse(l.number, "an ANSWER line with no question before it");
        continue;
      }
      // Copied and cleared before the checks, so a refusal below leaves nothing behind for the
      // next question.
      const Pending p = *pending;
      pending.reset();
      const std::string letter = trimmed(line.substr(7));
      // "C" gives 2; a small "c" gives 34 and an empty rest -1, both refused by the range check
      // below.
      const int right = letter.empty() ? -1 : letter[0] - 'A';
      if (p.answers.size() != 4) {
        refuse(p.line, "it has " + std::to_string(p.answers.size()) +
                           (p.answers.size() == 1 ? " answer" : " answers") +
                           ": the game asks four");
        continue;
      }
      if (right < 0 || right > 3) {
        refuse(p.line, "its ANSWER line names none of A to D");
        continue;
      }
      ImportedQuestion q;
      q.line = p.line;
      q.level = level;
      q.question = p.question;
      // The array has room for exactly four, which the count check above ensures.
      std::copy(p.answers.begin(), p.answers.end(), q.answers.begin());
      q.right = right;
      if (fits(q, file, report)) taken.push_back(std::move(q));
    } else if (pending && pending->answers.empty()) {
      pending->question += " " + line;
    } else {
      // Text after the first answer starts a new question, so an answer wrapped onto a second line
      // gets its question refused here.
      if (pending) refuse(pending->line, "it has no ANSWER line");
      pending = Pending{l.number, line, {}};
    }
  }
  if (pending) refuse(pending->line, "it has no ANSWER line");
  if (!taken.empty()) {
    report.warn(file, 1, "reference",
                "Aiken has no place for references: each is left empty, to be filled in");
  }
  return taken;
}

}  // namespace

std::vector<ImportedQuestion> importQuestions(const std::string& file, std::string_view text,
                                              ImportFormat format, const ImportLevels& levels,
                                              Report& report) {
  // UTF-16 puts a zero byte beside every ASCII character: named as what it is, not read as
  // text of another kind of question.
  const bool utf16 = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
                     (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0'));
  // Without a byte order mark the zero byte tells: "A" is 00 41 in big-endian order and 41 00 in
  // little-endian.
  if (utf16) {
    report.error(file, 0, "file", "is UTF-16 text, which is not read: save it as UTF-8");
    return {};
  }
  // Aiken text carries no level, so without a given one each question gets 0, any level;
  // levels.any is not consulted here.
  if (format == ImportFormat::Aiken) return readAiken(file, text, levels.level.value_or(0), report);
  return readGift(file, text, levels, report);
}

// Gift is the fallback: text with no ANSWER line, even empty text, comes back as Gift without a
// search for braces.
ImportFormat guessFormat(std::string_view text) {
  for (const Line& line : linesOf(text)) {
    if (trimmed(line.text).starts_with("ANSWER:")) return ImportFormat::Aiken;
  }
  return ImportFormat::Gift;
}

// Each question's right must be a valid index into kLetters, since it is used unchecked.
std::string csvOf(const std::vector<ImportedQuestion>& questions) {
  std::string out = std::string(kCsvHeader) + '\n';
  for (const ImportedQuestion& q : questions) {
    out += csvRow(q.level == 0 ? std::string("any") : std::to_string(q.level), q.question,
                  q.answers, std::string_view(&kLetters[q.right], 1), q.reference);
  }
  return out;
}

}  // namespace quizpack
