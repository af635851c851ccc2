#include "import_text.h"

#include <optional>

#include "encoding.h"
#include "records/question_record.h"
#include "text.h"

namespace quizpack::import_text {

namespace {

// Why a text cannot stand in a field of the given width, or nothing when it can.
std::optional<std::string> unfit(const std::string& text, std::size_t width,
                                 const std::string& what) {
  if (text.empty()) return what + " is empty";
  const Encoded e = encodeCp437(text);
  for (const EncodeIssue& issue : e.issues) {
    if (!issue.warning) return what + ": " + issue.message;
  }
  if (e.bytes.size() > width) {
    return what + " is " + std::to_string(e.bytes.size()) + " characters, " +
           std::to_string(width) + " at most";
  }
  return std::nullopt;
}

}  // namespace

std::vector<Line> linesOf(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Line> lines;
  int number = 1;
  std::size_t start = 0;
  // A line ends at LF, CR LF or a lone CR (as old Mac editors save).
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
    const std::string_view line = text.substr(start, i - start);
    if (i < text.size() || !line.empty()) lines.push_back({number, std::string(line)});
    ++number;
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

std::string trimmed(std::string_view s) {
  return text::trimmed(s, kBlanks);
}

bool fits(const ImportedQuestion& q, const std::string& file, Report& report) {
  std::optional<std::string> why = unfit(q.question, bq::kQuestionWidth, "the question");
  for (int i = 0; i < 4 && !why; ++i) {
    why = unfit(q.answers[i], bq::kAnswerWidth, std::string("answer ") + kLetters[i]);
  }
  if (!why && !q.reference.empty()) {
    why = unfit(q.reference, bq::kReferenceWidth, "the reference");
  }
  // Two answers alike are two the player cannot tell apart: build refuses them, so import does.
  for (int i = 1; i < 4 && !why; ++i) {
    for (int j = 0; j < i && !why; ++j) {
      if (text::lower(text::trimmed(q.answers[i])) == text::lower(text::trimmed(q.answers[j]))) {
        why = std::string("answer ") + kLetters[i] + " is the same as answer " + kLetters[j];
      }
    }
  }
  if (why) report.error(file, q.line, "question", "not taken: " + *why);
  return !why;
}

}  // namespace quizpack::import_text
