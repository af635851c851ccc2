#include "app.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>

#include "bank.h"
#include "bible.h"
#include "cli/cli.h"
#include "cli/std_output.h"
#include "csv_source.h"
#include "encoding.h"
#include "export.h"
#include "files/output_file.h"
#include "giveaways.h"
#include "import.h"
#include "import_command.h"
#include "references.h"
#include "stats.h"
#include "words.h"

namespace quizpack {

namespace {

namespace fs = std::filesystem;

constexpr int kMostPerChapter = 3;

struct OutputOptions {
  bool followLinks = false;
  bool force = false;
};

// The records of a bank, as build writes them.
std::string datOf(const Bank& bank, bool fill) {
  std::string data;
  for (const auto& r : layoutRecords(bank, fill)) data.append(r.begin(), r.end());
  return data;
}

// A CSV of one category makes one .dat file; one with a category column, a file for each of
// its categories, catK.dat in the folder dst.
int build(const std::string& src, const std::string& dst, const LoadOptions& options,
          const OutputOptions& output, std::ostream& err) {
  Report report;
  if (src.ends_with(".dat")) {
    report.error(src, 0, "file", "is a built file; build takes the CSV source");
  } else {
    const std::vector<Bank> banks = loadBanksFrom(src, options, report);
    const bool several = !banks.empty() && banks.front().category != 0;
    if (several && !fs::is_directory(dst)) {
      report.error(src, 1, "category",
                   "the file has a category column: build writes each category's file into a "
                   "folder, and " +
                       quote(dst) + " is none");
    }
    if (report.errors() == 0) {
      const std::array<std::string, 1> inputs = {src};
      for (const Bank& bank : banks) {
        const std::string out =
            several ? (fs::path(dst) / bq::categoryFileName(bank.category)).string() : dst;
        try {
          bq::WriteRules rules;
          rules.inputs = inputs;
          rules.throughLinks = output.followLinks;
          rules.force = output.force;
          bq::writeFileSafely(out, datOf(bank, options.fill), rules);
        } catch (const bq::FileError& e) {
          report.error(out, 0, "file", e.reason());
        }
      }
    }
  }
  report.printWithCounts(err);
  return report.errors() == 0 ? 0 : 1;
}

int dump(const std::string& path, std::ostream& out, std::ostream& err) {
  Report checks;
  const Bank bank = loadBank(path, {true}, checks);
  // Only a file that cannot be read as records stops a dump; its questions come out as stored.
  Report report;
  for (const Diagnostic& d : checks.items()) {
    if (d.field == "file") report.error(d.file, d.line, d.field, d.message);
  }
  if (!bank.fromDat) report.error(path, 0, "file", "is not a .dat file");
  if (report.errors() == 0) {
    out << csvOfBank(bank);
  }
  report.printWithCounts(err);
  return report.errors() == 0 ? 0 : 1;
}

std::string questionKey(const std::string& text) {
  std::string key;
  for (char c : withAsciiFallbacks(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || u >= 0x80) {
      key += static_cast<char>(std::tolower(u));
    } else if (!key.empty() && key.back() != ' ') {
      key += ' ';
    }
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

std::string where(const Bank& bank, const Question& q) {
  return bank.file + ":" + std::to_string(q.line);
}

struct CheckOptions {
  bool allowShort = false;
  bool fill = false;
  TextEncoding encoding = TextEncoding::Detect;
  bool bible = false;
  double minShare = -1;
  bool strict = false;
  std::string swordPath;
};

// What check reports: errors, and the bank's consistency as errors under --strict, warnings
// otherwise.
struct Findings {
  Report& report;
  bool strict;
  void consistency(const std::string& file, int line, const std::string& field,
                   const std::string& message) const {
    if (strict) {
      report.error(file, line, field, message);
    } else {
      report.warn(file, line, field, message);
    }
  }
};

struct Cited {
  const Bank* bank;
  const Question* question;
  Reference ref;
};

// Each question asked once; each reference readable, its book written one way across the
// bank and its chapter cited by at most three questions. Gives the references read.
std::vector<Cited> checkReferences(const std::vector<Bank>& banks, const Findings& findings) {
  Report& report = findings.report;
  std::map<std::string, std::string> seenQuestions;
  std::vector<Cited> cited;
  std::map<int, std::pair<std::string, std::string>> bookForms;  // book: first form, where
  std::map<std::pair<int, int>, std::vector<std::string>> chapters;
  for (const Bank& bank : banks) {
    for (const Question& q : bank.questions) {
      if (q.repeatOf != 0) continue;
      if (const auto key = questionKey(q.question); !key.empty()) {
        const auto [it, added] = seenQuestions.emplace(key, where(bank, q));
        if (!added) report.error(bank.file, q.line, "question", "is also asked at " + it->second);
      }
      if (q.record.reference.empty()) continue;
      const auto parsed = parseReference(withAsciiFallbacks(q.reference));
      if (const auto* why = std::get_if<std::string>(&parsed)) {
        report.error(bank.file, q.line, "reference", quote(q.reference) + ": " + *why);
        continue;
      }
      const auto& ref = std::get<Reference>(parsed);
      const auto [form, added] =
          bookForms.emplace(ref.book, std::pair{ref.bookForm, where(bank, q)});
      if (!added && form->second.first != ref.bookForm) {
        findings.consistency(bank.file, q.line, "reference",
                             std::string(books()[ref.book].name) + " is written \"" + ref.bookForm +
                                 "\" here but \"" + form->second.first + "\" at " +
                                 form->second.second + " (the bank writes each book one way)");
      }
      auto& uses = chapters[{ref.book, ref.chapter}];
      uses.push_back(where(bank, q));
      if (uses.size() == kMostPerChapter + 1) {
        std::string others;
        for (std::size_t i = 0; i < kMostPerChapter; ++i) others += (i ? ", " : "") + uses[i];
        findings.consistency(bank.file, q.line, "reference",
                             std::string(books()[ref.book].name) + " " +
                                 std::to_string(ref.chapter) +
                                 " is cited by more than 3 questions (also " + others + ")");
      }
      cited.push_back({&bank, &q, ref});
    }
  }
  return cited;
}

// Each cited verse exists in the KJV; with --bible, the right answer's words are in its verses.
// Gives the status to end with when fewer are found than --min-share asks.
std::optional<int> checkAgainstBible(const std::vector<Cited>& cited, const CheckOptions& options,
                                     const Findings& findings, std::ostream& out,
                                     std::ostream& err) {
  Report& report = findings.report;
  const auto bibleText = Bible::open(options.swordPath);
  int checked = 0;
  int found = 0;
  if (!bibleText) {
    out << "quizpack: SWORD's KJV module is not installed: skipped checking that the verses exist"
        << (options.bible ? " and the --bible check" : "") << "\n";
  } else {
    for (const Cited& c : cited) {
      if (const auto why = bibleText->outOfRange(c.ref)) {
        report.error(c.bank->file, c.question->line, "reference",
                     quote(c.question->reference) + ": no such verse (" + *why + ")");
        continue;
      }
      const int right = c.question->correct();
      if (!options.bible || right < 0) continue;
      ++checked;
      const auto missing = missingWords(c.question->answers[right], bibleText->passage(c.ref));
      if (missing.empty()) {
        ++found;
        continue;
      }
      std::string words;
      for (const auto& w : missing) words += (words.empty() ? "\"" : ", \"") + w + "\"";
      report.warn(c.bank->file, c.question->line, std::string(kFieldNames[2 + right]),
                  "the right answer's " + words + (missing.size() == 1 ? " is" : " are") +
                      " not in " + describe(c.ref) + " (" + bibleText->moduleName() + ")");
    }
    if (options.bible) {
      const double share = checked == 0 ? 100.0 : 100.0 * found / checked;
      std::ostringstream line;
      line << std::fixed << std::setprecision(1) << share;
      out << "quizpack: the right answer's words are in the verses for " << found << " of "
          << checked << " questions (" << line.str() << "%)\n";
      if (options.minShare >= 0 && share < options.minShare) {
        report.printWithCounts(err);
        err << "quizpack: " << line.str() << "% is below --min-share " << options.minShare << "\n";
        return 1;
      }
    }
  }
  return std::nullopt;
}

int check(const std::vector<std::string>& files, const CheckOptions& options, std::ostream& out,
          std::ostream& err) {
  Report report;
  std::vector<Bank> banks;
  banks.reserve(files.size());
  for (const auto& f : files) {
    for (Bank& b : loadBanksFrom(f, {options.allowShort, options.fill, options.encoding}, report)) {
      banks.push_back(std::move(b));
    }
  }
  const Findings findings{report, options.strict};
  const std::vector<Cited> cited = checkReferences(banks, findings);
  for (const Giveaway& g : findGiveaways(banks)) {
    findings.consistency(g.bank->file, g.question->line, g.field, g.message);
  }
  if (const auto status = checkAgainstBible(cited, options, findings, out, err)) return *status;
  report.printWithCounts(err);
  return report.errors() == 0 ? 0 : 1;
}

int verses(const std::string& path, const std::string& swordPath, std::ostream& out,
           std::ostream& err) {
  Report report;
  const Bank bank = loadBank(path, {true}, report);
  const auto bibleText = Bible::open(swordPath);
  if (!bibleText) out << "(SWORD's KJV module is not installed: no verse texts)\n\n";
  for (const Question& q : bank.questions) {
    if (q.repeatOf != 0) continue;
    // The texts as the game shows them, never a control byte: what a file holds cannot drive
    // the terminal.
    const bq::QuestionRecord& r = q.record;
    const std::array<const std::string*, 4> answers = {&r.answerA, &r.answerB, &r.answerC,
                                                       &r.answerD};
    out << spelled(where(bank, q)) << "  level " << q.level << "\n  " << decodeCp437(r.question)
        << "\n";
    for (int i = 0; i < 4; ++i) {
      out << (i == q.correct() ? "  * " : "    ") << kFieldNames[2 + i] << ") "
          << decodeCp437(*answers[i]) << "\n";
    }
    out << "  " << decodeCp437(r.reference) << "\n";
    const auto parsed = parseReference(withAsciiFallbacks(q.reference));
    if (const auto* ref = std::get_if<Reference>(&parsed); ref != nullptr && bibleText) {
      if (const auto why = bibleText->outOfRange(*ref)) {
        out << "    (no such verse: " << *why << ")\n";
      } else {
        for (int v = ref->firstVerse; v <= ref->lastVerse; ++v) {
          out << "    " << v << " " << spelled(bibleText->verseText(ref->book, ref->chapter, v))
              << "\n";
        }
        if (q.correct() >= 0) {
          const auto missing = missingWords(q.answers[q.correct()], bibleText->passage(*ref));
          if (!missing.empty()) {
            out << "    (not in the verses:";
            for (const auto& w : missing) out << ' ' << spelled(w);
            out << ")\n";
          }
        }
      }
    }
    out << "\n";
  }
  report.printWithCounts(err);
  return report.errors() == 0 ? 0 : 1;
}

// --encoding, for the commands that read CSV.
void addEncoding(CLI::App* command, TextEncoding& encoding) {
  command
      ->add_option_function<std::string>(
          "--encoding", [&encoding](const std::string& name) { encoding = *encodingNamed(name); },
          "The CSV's encoding: utf-8 or windows-1252 (by default UTF-8, or Windows-1252 with "
          "a notice for a file that is not UTF-8)")
      ->check(CLI::IsMember({"utf-8", "utf8", "windows-1252", "cp1252"}, CLI::ignore_case));
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Builds and checks the Bible quiz's question files (cat1.dat to cat5.dat).",
               "quizpack"};
  app.require_subcommand(1);
  app.set_help_all_flag("--help-all", "Show the help of every command");
  bq::cli::addVersion(app);

  std::string src, dst, file, swordPath;
  std::vector<std::string> files;
  LoadOptions buildOptions;
  CheckOptions checkOptions;

  auto* buildCmd = app.add_subcommand("build", "Make a category's .dat file from its CSV source");
  buildCmd->add_option("SRC", src, "The CSV source")->required();
  buildCmd
      ->add_option("OUT", dst,
                   "The .dat file to write (for a CSV with a category column, the folder to "
                   "write cat1.dat to cat5.dat in)")
      ->required();
  buildCmd->add_flag("--allow-short", buildOptions.allowShort,
                     "Build a level with fewer than 40 questions; the game shows blanks there");
  buildCmd->add_flag("--fill", buildOptions.fill,
                     "Repeat a level of fewer than 40 questions to fill its 40 records (a "
                     "question can then come twice in a game)");
  OutputOptions outputOptions;
  buildCmd->add_flag("--follow-links", outputOptions.followLinks,
                     "Write through OUT when it is a symbolic link to a file in another folder");
  buildCmd->add_flag("--force", outputOptions.force, "Replace OUT even when it is read-only");

  addEncoding(buildCmd, buildOptions.encoding);

  auto* dumpCmd = app.add_subcommand("dump", "Write a .dat file back out as CSV");
  dumpCmd->add_option("IN", file, "The .dat file")->required();

  auto* checkCmd = app.add_subcommand(
      "check", "Check CSV or .dat files: what build checks, and the references against the KJV");
  checkCmd->add_option("FILE", files, "CSV or .dat files")->required();
  checkCmd->add_flag("--allow-short", checkOptions.allowShort,
                     "Allow a level with fewer than 40 questions");
  checkCmd->add_flag("--fill", checkOptions.fill,
                     "Allow a level with fewer than 40 questions that build --fill fills");
  auto* bibleFlag =
      checkCmd->add_flag("--bible", checkOptions.bible,
                         "Report each question whose right answer's words are not in its verses");
  checkCmd
      ->add_option("--min-share", checkOptions.minShare,
                   "With --bible: fail when fewer than this percentage of answers are found")
      ->check(CLI::Range(0.0, 100.0))
      ->needs(bibleFlag);
  checkCmd->add_flag("--strict", checkOptions.strict,
                     "Fail on a book written two ways, a chapter cited more than 3 times or an "
                     "answer given away");
  addEncoding(checkCmd, checkOptions.encoding);
  checkCmd->add_option("--sword-path", checkOptions.swordPath,
                       "Where SWORD's modules are (by default SWORD's own search)");

  auto* versesCmd =
      app.add_subcommand("verses", "List each question with its answers and the KJV text it cites");
  versesCmd->add_option("FILE", file, "A CSV or .dat file")->required();
  versesCmd->add_option("--sword-path", swordPath,
                        "Where SWORD's modules are (by default SWORD's own search)");

  auto* statsCmd = app.add_subcommand(
      "stats", "What the questions ask: books, parables, women, answer lengths and letters");
  statsCmd->add_option("FILE", files, "CSV or .dat files")->required();

  const auto exportCommand = addExportCommand(app);
  const auto importCommand = addImportCommand(app);

  if (const auto done = bq::cli::parse(app, args, out, err)) return *done;

  try {
    if (buildCmd->parsed()) return build(src, dst, buildOptions, outputOptions, err);
    if (dumpCmd->parsed()) return dump(file, out, err);
    if (checkCmd->parsed()) return check(files, checkOptions, out, err);
    if (versesCmd->parsed()) return verses(file, swordPath, out, err);
    if (statsCmd->parsed()) return stats(files, out, err);
    if (const auto status = exportCommand(out, err)) return *status;
    if (const auto status = importCommand(out, err)) return *status;
  } catch (const std::exception& e) {
    bq::cli::printFailure(err, "quizpack", e.what());
  }
  return 1;
}

}  // namespace quizpack
