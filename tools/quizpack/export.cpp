#include "export.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <sstream>

#include "encoding.h"
#include "records/cp437.h"
#include "records/question_record.h"

namespace quizpack {

namespace {

constexpr const char* kRootCategory = "Bible Quiz";
constexpr std::array<char, 4> kLetters = {'A', 'B', 'C', 'D'};

// The texts as the game shows them: the code page 437 bytes the record holds, back in UTF-8.
struct Shown {
  std::string question;
  std::array<std::string, 4> answers;
  std::string reference;
};

Shown shown(const Question& q) {
  const bq::QuestionRecord& r = q.record;
  return {decodeCp437(r.question),
          {decodeCp437(r.answerA), decodeCp437(r.answerB), decodeCp437(r.answerC),
           decodeCp437(r.answerD)},
          decodeCp437(r.reference)};
}

// A category path's names are separated by "/": a "/" inside a name is written twice.
std::string categoryPathPart(const std::string& name) {
  std::string out;
  for (char c : name) {
    out += c;
    if (c == '/') out += '/';
  }
  return out;
}

// GIFT reads "[format]" at the start of a text as its format, and "%N%" at the start of a wrong
// answer as its weight: such a start is written as an HTML character reference instead.
std::string giftText(std::string_view text) {
  std::string out;
  if (text.starts_with('[')) {
    out = "&\\#91;";
    text.remove_prefix(1);
  } else if (text.starts_with('%')) {
    out = "&\\#37;";
    text.remove_prefix(1);
  }
  return out + giftEscaped(text);
}

void writeGift(const std::string& category, int level, int number, const Shown& s, int right,
               std::ostream& out) {
  out << "::" << giftEscaped(category + " " + std::to_string(level) + "." + std::to_string(number))
      << "::" << giftText(s.question) << "{\n";
  for (int i = 0; i < 4; ++i)
    out << '\t' << (i == right ? '=' : '~') << giftText(s.answers[i]) << '\n';
  out << "\t####" << giftText(s.reference) << "\n}\n\n";
}

// Aiken has no escapes: a question line that looks like an answer or the answer line, or that
// is too short to be read, cannot be written.
std::optional<std::string> aikenRefusal(const std::string& question) {
  if (question.size() < 2) return "is shorter than the 2 characters Aiken reads as a question";
  const bool looksLikeAnswer = question[0] >= 'A' && question[0] <= 'Z' &&
                               (question[1] == '.' || question[1] == ')') &&
                               (question.size() == 2 || question[2] == ' ');
  if (looksLikeAnswer) {
    return "starts \"" + question.substr(0, 2) + "\", which Aiken reads as an answer";
  }
  if (question.starts_with("ANSWER:")) {
    return "starts \"ANSWER:\", which Aiken reads as the right answer's line";
  }
  return std::nullopt;
}

void writeAiken(const Shown& s, int right, std::ostream& out) {
  out << s.question << '\n';
  for (int i = 0; i < 4; ++i) out << kLetters[i] << ". " << s.answers[i] << '\n';
  out << "ANSWER: " << kLetters[right] << "\n\n";
}

struct ExportOptions {
  std::string formatName;
  std::vector<std::string> files;
};

int runExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  Report report;
  std::vector<Bank> banks;
  banks.reserve(options.files.size());
  for (const auto& f : options.files) {
    Report loaded;
    banks.push_back(loadBank(f, {true}, loaded));
    // A short level is no concern of another quiz program.
    for (const Diagnostic& d : loaded.items()) {
      if (!d.warning) {
        report.error(d.file, d.line, d.field, d.message);
      } else if (d.field != "level") {
        report.warn(d.file, d.line, d.field, d.message);
      }
    }
  }
  std::string text;
  const auto format = options.formatName == "aiken" ? ExportFormat::Aiken : ExportFormat::Gift;
  if (report.errors() == 0) text = exportBanks(banks, format, report);
  report.printWithCounts(err);
  if (report.errors() > 0) return 1;
  out << text;
  return 0;
}

}  // namespace

std::string categoryOf(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string stem = p.stem().string();
  for (int k = 1; k <= bq::kCategoryCount; ++k) {
    if (stem == "cat" + std::to_string(k)) return std::string(bq::categoryName(k));
  }
  // A name is no text of the export's: its line ends and other control characters become
  // blanks and bytes that are no UTF-8 become U+FFFD, so that it stays a name on its line.
  std::string name;
  for (std::size_t pos = 0; pos < stem.size();) {
    const char32_t ch = bq::nextUtf8(stem, pos);
    bq::appendUtf8(name, ch < 0x20 || (ch >= 0x7F && ch < 0xA0) ? U' ' : ch);
  }
  return name;
}

std::string giftEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '~':
      case '=':
      case '#':
      case '{':
      case '}':
      case ':':
      case '\\':
        out += '\\';
        out += c;
        break;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string exportBanks(const std::vector<Bank>& banks, ExportFormat format, Report& report) {
  std::ostringstream out;
  for (const Bank& bank : banks) {
    const std::string category = categoryOf(bank.file);
    for (int level = 1; level <= bq::kLevelCount; ++level) {
      int number = 0;
      for (const Question& q : bank.questions) {
        if (q.level != level || q.correct() < 0 || q.repeatOf != 0) continue;
        const Shown s = shown(q);
        if (format == ExportFormat::Gift) {
          if (number == 0) {
            out << "$CATEGORY: " << categoryPathPart(kRootCategory) << '/'
                << categoryPathPart(category) << "/Level " << level << "\n\n";
          }
          writeGift(category, level, ++number, s, q.correct(), out);
        } else if (const auto why = aikenRefusal(s.question)) {
          report.error(bank.file, q.line, "question", *why);
        } else {
          writeAiken(s, q.correct(), out);
        }
      }
    }
  }
  return out.str();
}

std::function<std::optional<int>(std::ostream& out, std::ostream& err)> addExportCommand(
    CLI::App& app) {
  auto options = std::make_shared<ExportOptions>();
  auto* command = app.add_subcommand(
      "export", "Write CSV or .dat files out for another quiz program, as GIFT or Aiken text");
  command
      ->add_option("--format", options->formatName,
                   "gift (Moodle's GIFT: a category for each category and level, the reference "
                   "as general feedback) or aiken (the questions and answers alone)")
      ->required()
      ->check(CLI::IsMember({"gift", "aiken"}));
  command->add_option("FILE", options->files, "CSV or .dat files")->required();
  return [command, options](std::ostream& out, std::ostream& err) -> std::optional<int> {
    if (!command->parsed()) return std::nullopt;
    return runExport(*options, out, err);
  };
}

}  // namespace quizpack
