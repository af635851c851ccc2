/*
 * Turns a command line into one quizpack command and an exit status. run declares the options,
 * binds them to its own variables or to objects the command modules keep, parses once, then calls
 * the function of the command that was given. build, dump and verses each load banks, collect
 * problems in a Report and print it to err last, so the status, 0 without errors and 1 with them,
 * covers reading and writing alike. Listings and CSV go to out, apart from the messages.
 */
#include "app.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "bank.h"
#include "bible.h"
#include "check_command.h"
#include "cli/cli.h"
#include "cli/std_output.h"
#include "csv_source.h"
#include "encoding.h"
#include "export.h"
#include "files/output_file.h"
#include "import.h"
#include "import_command.h"
#include "references.h"
#include "stats.h"
#include "words.h"

namespace quizpack {

namespace {

namespace fs = std::filesystem;

// How build writes its files, where LoadOptions says how the source is read and filled; build
// copies both flags into the rules of each write.
struct OutputOptions {
  bool followLinks = false;
  bool force = false;
};

// The records of a bank, as build writes them.
std::string datOf(const Bank& bank, bool fill) {
  // layoutRecords gives a full set of records for any bank, so the length does not depend on how
  // many questions there are.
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
    // Category 0 marks a CSV without the column, and such a bank comes alone, so the first bank
    // speaks for all. An unreadable file gives no banks, hence the test for empty.
    const bool several = !banks.empty() && banks.front().category != 0;
    if (several && !fs::is_directory(dst)) {
      report.error(src, 1, "category",
                   "the file has a category column: build writes each category's file into a "
                   "folder, and " +
                       quote(dst) + " is none");
    }
    // Every category is loaded and checked before the first write, so an error in one of them
    // leaves all the files unwritten.
    if (report.errors() == 0) {
      const std::array<std::string, 1> inputs = {src};
      for (const Bank& bank : banks) {
        // With dst "out", the bank of category 3 goes to out/cat3.dat; without the column dst is
        // itself the file.
        const std::string out =
            several ? (fs::path(dst) / bq::categoryFileName(bank.category)).string() : dst;
        // The try stands inside the loop: a file that cannot be written is reported under its own
        // path, and the other categories are still written.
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
  // The braces set allowShort, the first member of LoadOptions; fill and encoding keep their
  // defaults.
  const Bank bank = loadBank(path, {true}, checks);
  // Only a file that cannot be read as records stops a dump; its questions come out as stored.
  Report report;
  // Rule breaches found by the loader are dropped here, as a dump is also a way to look at a
  // faulty file. A warning under "file" would come over as an error.
  for (const Diagnostic& d : checks.items()) {
    if (d.field == "file") report.error(d.file, d.line, d.field, d.message);
  }
  // loadBank sets fromDat from the name even when reading fails, so a missing .dat file gets the
  // read error alone and not this one too.
  if (!bank.fromDat) report.error(path, 0, "file", "is not a .dat file");
  if (report.errors() == 0) {
    out << csvOfBank(bank);
  }
  report.printWithCounts(err);
  return report.errors() == 0 ? 0 : 1;
}

// Lists whatever questions could be loaded, even when the load reported errors; these still decide
// the status. Without the KJV module the list lacks the verses but does not fail for it.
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
    // In the order a to d, so that index i fits both correct() and kFieldNames[2 + i], where the
    // answers' names begin.
    const std::array<const std::string*, 4> answers = {&r.answerA, &r.answerB, &r.answerC,
                                                       &r.answerD};
    out << spelled(bank.file + ":" + std::to_string(q.line)) << "  level " << q.level << "\n  "
        << decodeCp437(r.question) << "\n";
    for (int i = 0; i < 4; ++i) {
      // correct() is -1 without a usable letter, which matches no i, so such a question shows no
      // star.
      out << (i == q.correct() ? "  * " : "    ") << kFieldNames[2 + i] << ") "
          << decodeCp437(*answers[i]) << "\n";
    }
    out << "  " << decodeCp437(r.reference) << "\n";
    // The result holds either a Reference or the reason it cannot be read. The reason is not
    // printed here; the listing just goes on without verses.
    const auto parsed = parseReference(withAsciiFallbacks(q.reference));
    if (const auto* ref = std::get_if<Reference>(&parsed); ref != nullptr && bibleText) {
      // Has to come before verseText and passage, which take only verses that exist.
      if (const auto why = bibleText->outOfRange(*ref)) {
        out << "    (no such verse: " << *why << ")\n";
      } else {
        for (int v = ref->firstVerse; v <= ref->lastVerse; ++v) {
          out << "    " << v << " " << spelled(bibleText->verseText(ref->book, ref->chapter, v))
              << "\n";
        }
        // Keeps -1 from being used as an index into the answers.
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

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Builds and checks the Bible quiz's question files (cat1.dat to cat5.dat).",
               "quizpack"};
  app.require_subcommand(1);
  app.set_help_all_flag("--help-all", "Show the help of every command");
  bq::cli::addVersion(app);

  // The parser stores into these by reference, so they must live until the command has run. dump
  // and verses can share file because require_subcommand(1) lets only one command through.
  std::string src, dst, file, swordPath;
  std::vector<std::string> files;
  LoadOptions buildOptions;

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

  // The three add functions return a callable that gives nothing when its command was not the one
  // parsed, which is how the chain of ifs below finds the right one.
  const auto checkCommand = addCheckCommand(app);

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

  // A status here means the run ends before any command starts.
  if (const auto done = bq::cli::parse(app, args, out, err)) return *done;

  try {
    if (buildCmd->parsed()) return build(src, dst, buildOptions, outputOptions, err);
    if (dumpCmd->parsed()) return dump(file, out, err);
    if (versesCmd->parsed()) return verses(file, swordPath, out, err);
    if (statsCmd->parsed()) return stats(files, out, err);
    if (const auto status = checkCommand(out, err)) return *status;
    if (const auto status = exportCommand(out, err)) return *status;
    if (const auto status = importCommand(out, err)) return *status;
  } catch (const std::exception& e) {
    bq::cli::printFailure(err, "quizpack", e.what());
  }
  // Reached after a caught exception, so a failure that no Report took up also ends with 1.
  return 1;
}

}  // namespace quizpack
