/*
 * Registers the import subcommand, then turns the files it names into CSV. Parsing the command
 * line fills a shared ImportOptions, which the returned function reads once the parse is over. The
 * files are read in the order given and their questions gathered into one list, while problems
 * collect in one report. The report goes to err and the CSV to out, so the CSV can be redirected
 * by itself.
 */
#include "import_command.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "files/input_file.h"
#include "import.h"

namespace quizpack {

namespace {

// Far more than any bank of questions: a file larger is no question file.
constexpr std::size_t kMostBytes = std::size_t{16} << 20;

std::optional<std::string> readText(const std::string& path, Report& report) {
  try {
    return bq::readWholeFile(path, kMostBytes, "a file of questions");
  } catch (const bq::FileError& e) {
    // A FileError ends up in the report and not in the caller, so the files after this one are
    // still read.
    report.error(path, 0, "file", e.reason());
    return std::nullopt;
  }
}

struct ImportOptions {
  std::string formatName;
  int level = 0;
  std::string levels;
  std::vector<std::string> files;
};

int runImport(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  // Whatever is not aiken counts as GIFT; the IsMember check on --format lets no third name
  // through.
  const auto format = options.formatName == "aiken" ? ImportFormat::Aiken : ImportFormat::Gift;
  ImportLevels levels;
  levels.any = options.levels == "any";
  // 0 means --level was not given, since the option's own range starts at 1.
  if (options.level != 0) levels.level = options.level;
  if (format == ImportFormat::Aiken && !levels.level && !levels.any) {
    err << "quizpack: Aiken files hold no levels: --level says which (1 to 4), or --levels any "
           "puts each question at every level\n";
    // Stops before a file is opened. Status 2 sets this misuse of the options apart from 1, which
    // means the report holds errors.
    return 2;
  }
  Report report;
  std::vector<ImportedQuestion> questions;
  for (const auto& file : options.files) {
    if (const auto text = readText(file, report)) {
      auto taken = importQuestions(file, *text, format, levels, report);
      questions.insert(questions.end(), taken.begin(), taken.end());
    }
  }
  report.printWithCounts(err);
  out << csvOf(questions);
  // The CSV has been written even when there are errors, so the status is what tells a script that
  // it may be incomplete.
  return report.errors() == 0 ? 0 : 1;
}

}  // namespace

std::function<std::optional<int>(std::ostream& out, std::ostream& err)> addImportCommand(
    CLI::App& app) {
  // CLI11 keeps references to these fields and writes to them during the parse. Once this function
  // returns, the returned function alone keeps them alive, so it must outlive the parse.
  auto options = std::make_shared<ImportOptions>();
  auto* command = app.add_subcommand(
      "import", "Read another quiz program's GIFT or Aiken file as CSV source, on standard output");
  command
      ->add_option("--format", options->formatName,
                   "gift (Moodle's GIFT: the level from a category ending \"Level N\", the "
                   "reference from the general feedback) or aiken (the questions and answers "
                   "alone)")
      ->required()
      ->check(CLI::IsMember({"gift", "aiken"}));
  command
      ->add_option("--level", options->level,
                   "Put every question at this level (1 to 4); Aiken needs it or --levels any")
      ->check(CLI::Range(1, 4));
  command
      ->add_option("--levels", options->levels,
                   "any: a question the file gives no level (Aiken's, or GIFT's outside a "
                   "\"Level N\" category) is written at level any, to fill every level's places "
                   "(build --fill repeats them)")
      ->check(CLI::IsMember({"any"}));
  command->add_option("FILE", options->files, "GIFT or Aiken files")->required();
  return [command, options](std::ostream& out, std::ostream& err) -> std::optional<int> {
    if (!command->parsed()) return std::nullopt;
    return runImport(*options, out, err);
  };
}

}  // namespace quizpack
