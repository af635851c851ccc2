/*
 * Runs the check command over one or more question files taken together. check loads every bank
 * first, then looks for repeated questions and faulty references, for answers given away and,
 * where the KJV module opens, for verses that do not exist. References read in the first step are
 * passed to the Bible step as Cited entries, which point into the loaded banks, so the banks must
 * not change after loading. All steps write to one Report, and Findings decides whether a matter
 * of consistency counts there as an error or a warning.
 */
#include "check_command.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bible.h"
#include "encoding.h"
#include "giveaways.h"
#include "kjv_forms.h"
#include "references.h"
#include "words.h"

namespace quizpack {

namespace {

// The message in checkReferences and the help of --strict spell this number out as 3, so a change
// here needs them changed too.
constexpr int kMostPerChapter = 3;

// Reduces a question to its lower-case words with single blanks between, so "Who built the Ark?"
// and "who built  the ark" give the same key. Text without letters or digits gives an empty key.
std::string questionKey(const std::string& text) {
  std::string key;
  for (char c : withAsciiFallbacks(text)) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 on belong to letters outside ASCII and are kept, or words that differ only
    // in them would look alike. The unsigned value matters, as isalnum and tolower are undefined
    // for negative ones.
    if (std::isalnum(u) || u >= 0x80) {
      key += static_cast<char>(std::tolower(u));
    } else if (!key.empty() && key.back() != ' ') {
      key += ' ';
    }
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

// For a .dat file the number is that of the record, not of a line.
std::string where(const Bank& bank, const Question& q) {
  return bank.file + ":" + std::to_string(q.line);
}

// Filled by the parser and read only when the command runs.
struct CheckOptions {
  std::vector<std::string> files;
  bool allowShort = false;
  bool fill = false;
  TextEncoding encoding = TextEncoding::Detect;
  bool bible = false;
  // Below zero means no limit was asked for; the option itself takes only 0 to 100.
  double minShare = -1;
  bool strict = false;
  std::string swordPath;
};

// What check reports: errors, and the bank's consistency as errors under --strict, warnings
// otherwise.
struct Findings {
  // A reference, so that a const Findings can still add to the report, which has to outlive it.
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

// The pointers stay good only while the vector of banks and the questions in it are left alone.
struct Cited {
  const Bank* bank;
  const Question* question;
  Reference ref;
};

// Each question asked once; each reference readable, its book written one way across the
// bank and its chapter cited by at most three questions. Gives the references read.
std::vector<Cited> checkReferences(const std::vector<Bank>& banks, const Findings& findings) {
  Report& report = findings.report;
  // From a question's key to the place where it was first asked.
  std::map<std::string, std::string> seenQuestions;
  std::vector<Cited> cited;
  std::map<int, std::pair<std::string, std::string>> bookForms;  // book: first form, where
  std::map<std::pair<int, int>, std::vector<std::string>> chapters;
  for (const Bank& bank : banks) {
    for (const Question& q : bank.questions) {
      // A filled .dat file repeats records on purpose; they would otherwise count as questions
      // asked twice and push up the chapter counts.
      if (q.repeatOf != 0) continue;
      if (const auto key = questionKey(q.question); !key.empty()) {
        // emplace leaves an existing entry as it is, so every later copy is reported against the
        // first place, across files too.
        const auto [it, added] = seenQuestions.emplace(key, where(bank, q));
        if (!added) report.error(bank.file, q.line, "question", "is also asked at " + it->second);
      }
      // An empty reference is passed over without a message from this function.
      if (q.record.reference.empty()) continue;
      const auto parsed = parseReference(withAsciiFallbacks(q.reference));
      if (const auto* why = std::get_if<std::string>(&parsed)) {
        report.error(bank.file, q.line, "reference", quote(q.reference) + ": " + *why);
        continue;
      }
      const auto& ref = std::get<Reference>(parsed);
      const auto [form, added] =
          bookForms.emplace(ref.book, std::pair{ref.bookForm, where(bank, q)});
      // The first spelling met sets the standard for all banks: if "Psalm" comes first, each later
      // "Psalms" is reported with the place of that first one.
      if (!added && form->second.first != ref.bookForm) {
        findings.consistency(bank.file, q.line, "reference",
                             std::string(books()[ref.book].name) + " is written \"" + ref.bookForm +
                                 "\" here but \"" + form->second.first + "\" at " +
                                 form->second.second + " (the bank writes each book one way)");
      }
      auto& uses = chapters[{ref.book, ref.chapter}];
      uses.push_back(where(bank, q));
      // Equal, not greater: the chapter is reported once, at its fourth question, and a fifth adds
      // no further message. The three earlier places are then in uses[0] to uses[2].
      if (uses.size() == kMostPerChapter + 1) {
        std::string others;
        for (std::size_t i = 0; i < kMostPerChapter; ++i) others += (i ? ", " : "") + uses[i];
        findings.consistency(bank.file, q.line, "reference",
                             std::string(books()[ref.book].name) + " " +
                                 std::to_string(ref.chapter) +
                                 " is cited by more than 3 questions (also " + others + ")");
      }
      // Only references that could be read get here, so the Bible step need not parse again.
      cited.push_back({&bank, &q, ref});
    }
  }
  return cited;
}

// Each cited verse exists in the KJV; with --bible, the right answer's words are in its verses
// and no answer loses the KJV's own words.
// Gives the status to end with when fewer are found than --min-share asks.
std::optional<int> checkAgainstBible(const std::vector<Bank>& banks,
                                     const std::vector<Cited>& cited, const CheckOptions& options,
                                     const Findings& findings, std::ostream& out,
                                     std::ostream& err) {
  Report& report = findings.report;
  // Empty without the module. The verse checks are then skipped with a note on out, and the
  // function returns no status, so the other findings decide.
  const auto bibleText = Bible::open(options.swordPath);
  int checked = 0;
  int found = 0;
  if (!bibleText) {
    out << "quizpack: SWORD's KJV module is not installed: skipped checking that the verses exist"
        << (options.bible ? " and the --bible check" : "") << "\n";
  } else {
    for (const Cited& c : cited) {
      // Comes before passage, which must be given only verses that exist, and applies without
      // --bible too.
      if (const auto why = bibleText->outOfRange(c.ref)) {
        report.error(c.bank->file, c.question->line, "reference",
                     quote(c.question->reference) + ": no such verse (" + *why + ")");
        continue;
      }
      const int right = c.question->correct();
      // Questions without a usable answer letter are left out of the count, so they do not lower
      // the share.
      if (!options.bible || right < 0) continue;
      ++checked;
      const auto missing = missingWords(c.question->answers[right], bibleText->passage(c.ref));
      if (missing.empty()) {
        ++found;
        continue;
      }
      std::string words;
      for (const auto& w : missing) words += (words.empty() ? "\"" : ", \"") + w + "\"";
      // A warning even under --strict, since an answer may rightly use other words than the verse;
      // only --min-share turns missing words into a failure.
      report.warn(c.bank->file, c.question->line, std::string(kFieldNames[2 + right]),
                  "the right answer's " + words + (missing.size() == 1 ? " is" : " are") +
                      " not in " + describe(c.ref) + " (" + bibleText->moduleName() + ")");
    }
    if (options.bible) {
      for (const Giveaway& g : findKjvForms(banks, *bibleText)) {
        findings.consistency(g.bank->file, g.question->line, g.field, g.message);
      }
      // With nothing checked the share is 100, which avoids a division by zero and passes any
      // limit. 45 found of 60 give 75.0.
      const double share = checked == 0 ? 100.0 : 100.0 * found / checked;
      // Formatted in a stream of its own so that the fixed one-digit format does not stay set on
      // the caller's out.
      std::ostringstream line;
      line << std::fixed << std::setprecision(1) << share;
      out << "quizpack: the right answer's words are in the verses for " << found << " of "
          << checked << " questions (" << line.str() << "%)\n";
      // Compares the exact share, not the rounded one: 79.96 is shown as 80.0 but still fails a
      // limit of 80. The report is printed here because check returns at once when it gets a
      // status.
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
  // Only a first guess, as one CSV can give several banks. The vector may still move its contents
  // while loading, so no pointers into it are taken until the loop is done.
  banks.reserve(files.size());
  for (const auto& f : files) {
    // The values go by position: allowShort, fill, encoding, in the order LoadOptions declares
    // them.
    for (Bank& b : loadBanksFrom(f, {options.allowShort, options.fill, options.encoding}, report)) {
      banks.push_back(std::move(b));
    }
  }
  const Findings findings{report, options.strict};
  const std::vector<Cited> cited = checkReferences(banks, findings);
  for (const Giveaway& g : findGiveaways(banks)) {
    findings.consistency(g.bank->file, g.question->line, g.field, g.message);
  }
  // A status means the report has already been printed, so printing it again below must be
  // skipped.
  if (const auto status = checkAgainstBible(banks, cited, options, findings, out, err))
    return *status;
  report.printWithCounts(err);
  return report.errors() == 0 ? 0 : 1;
}

}  // namespace

// --encoding, for the commands that read CSV.
void addEncoding(CLI::App* command, TextEncoding& encoding) {
  // The optional is read without a test because the names listed in IsMember are just those
  // encodingNamed knows; a new name has to go into both. The caller's encoding is held by
  // reference and must still exist when the arguments are parsed.
  command
      ->add_option_function<std::string>(
          "--encoding", [&encoding](const std::string& name) { encoding = *encodingNamed(name); },
          "The CSV's encoding: utf-8 or windows-1252 (by default UTF-8, or Windows-1252 with "
          "a notice for a file that is not UTF-8)")
      ->check(CLI::IsMember({"utf-8", "utf8", "windows-1252", "cp1252"}, CLI::ignore_case));
}

std::function<std::optional<int>(std::ostream& out, std::ostream& err)> addCheckCommand(
    CLI::App& app) {
  // The parser writes into this object after the function has returned, so the returned callable
  // shares ownership and keeps it alive.
  auto options = std::make_shared<CheckOptions>();
  auto* command = app.add_subcommand(
      "check", "Check CSV or .dat files: what build checks, and the references against the KJV");
  command->add_option("FILE", options->files, "CSV or .dat files")->required();
  command->add_flag("--allow-short", options->allowShort,
                    "Allow a level with fewer than 40 questions");
  command->add_flag("--fill", options->fill,
                    "Allow a level with fewer than 40 questions that build --fill fills");
  auto* bibleFlag =
      command->add_flag("--bible", options->bible,
                        "Report each question whose right answer's words are not in its verses");
  command
      ->add_option("--min-share", options->minShare,
                   "With --bible: fail when fewer than this percentage of answers are found")
      // NaN compares false with both ends of a range, so it is refused by name: it would turn
      // the gate off.
      ->check(CLI::Validator(
          [](const std::string& value) {
            // strtod gives 0 for text that is no number, which passes this test and is left to the
            // Range check after it.
            const double share = std::strtod(value.c_str(), nullptr);
            return std::isnan(share) ? std::string("is not a number") : std::string();
          },
          "", "not NaN"))
      ->check(CLI::Range(0.0, 100.0))
      ->needs(bibleFlag);
  command->add_flag("--strict", options->strict,
                    "Fail on a book written two ways, a chapter cited more than 3 times or an "
                    "answer given away");
  addEncoding(command, options->encoding);
  command->add_option("--sword-path", options->swordPath,
                      "Where SWORD's modules are (by default SWORD's own search)");
  // command belongs to app, so the callable may be used only while app exists.
  return [command, options](std::ostream& out, std::ostream& err) -> std::optional<int> {
    // No value tells run that another command was given, which differs from a check that ended
    // with 0.
    if (!command->parsed()) return std::nullopt;
    return check(options->files, *options, out, err);
  };
}

}  // namespace quizpack
