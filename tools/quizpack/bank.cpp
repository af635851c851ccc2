/*
 * Turns the bytes of a CSV or .dat file into Banks, and Banks back into CSV text or fixed-length
 * records. loadBanks picks the format by the file's name and has a Loader pass each row or record
 * to a Checker, which fills the Bank it was made for; finish must follow the last row. Problems, a
 * failed read included, go to the caller's Report and are not thrown. loadBank joins the banks of
 * several categories into one, while loadBanks and loadBanksFrom keep them apart.
 */
#include "bank.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

#include "checker.h"
#include "csv_source.h"
#include "encoding.h"
#include "files/input_file.h"
#include "text.h"

namespace quizpack {

namespace {

using text::lower;
using text::trimmed;

using bq::kLevelCount;
using bq::kQuestionsPerLevel;
using bq::kRecordLength;

// A bank of 160 questions is some tens of kilobytes, as CSV or built.
constexpr std::size_t kMostFileBytes = std::size_t{8} << 20;

// Spreadsheets end every row with a separator when a column past the last was ever touched,
// and save rows of empty cells where rows were cleared.
void dropEmptyTail(std::vector<SourceField>& fields, std::size_t keep) {
  while (fields.size() > keep && trimmed(fields.back().text).empty()) fields.pop_back();
}

// True for a row without any fields too, as all_of holds for an empty range.
bool allEmpty(const SourceRow& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const SourceField& f) { return trimmed(f.text).empty(); });
}

// The header: the eight names, with "category" before them in a file of several categories.
// Gives whether it has the category column, or nothing for no header.
std::optional<bool> headerKind(SourceRow row) {
  // The row is taken by value because its tail is cut here. Keeping eight fields is enough for
  // both kinds: a ninth one that holds "reference" is not empty and stays.
  dropEmptyTail(row.fields, kFieldCount);
  const bool withCategory = !row.fields.empty() && lower(trimmed(row.fields[0].text)) == "category";
  const std::size_t first = withCategory ? 1 : 0;
  // Exactly 8 names, or 9 with the category. The loop below relies on this when it indexes up to
  // first + 7.
  if (row.fields.size() != kFieldCount + first) return std::nullopt;
  for (int f = 0; f < kFieldCount; ++f) {
    if (lower(trimmed(row.fields[first + f].text)) != kFieldNames[f]) return std::nullopt;
  }
  return withCategory;
}

// A category cell: its number, or its name as the question screen shows it.
int categoryCell(const std::string& cell) {
  const std::string s = lower(trimmed(cell));
  for (int k = 1; k <= bq::kCategoryCount; ++k) {
    if (s == std::to_string(k) || s == lower(std::string(bq::categoryName(k)))) return k;
  }
  return 0;
}

// The text of a CSV in UTF-8: as it stands, or read as Windows-1252 when it is no UTF-8 (with
// a notice at the first line that says so) or when told.
std::string utf8Text(const std::string& file, const std::string& data, TextEncoding encoding,
                     Report& report) {
  // With utf-8 given, nothing is converted, even if some bytes are not UTF-8.
  if (encoding == TextEncoding::Utf8) return data;
  // Leaves out a byte order mark, whose three bytes would turn into three letters when read as
  // Windows-1252.
  const std::string_view text =
      std::string_view(data).substr(std::string_view(data).starts_with("\xEF\xBB\xBF") ? 3 : 0);
  const auto bad = firstNonUtf8(text);
  // Detection converts only text that both has a byte that is not UTF-8 and looks like a
  // single-byte encoding. When windows-1252 is given, neither is asked.
  if (encoding == TextEncoding::Detect && (!bad || !looksSingleByte(text))) return data;
  const auto converted = windows1252ToUtf8(text);
  if (!converted) return data;  // in no code page we know: its bytes are reported as not UTF-8
  if (encoding == TextEncoding::Detect) {
    // Has a value here: under Detect, text without a bad byte has already been returned.
    const std::size_t at = *bad;
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    report.warn(file, line, "file",
                "is not UTF-8 (byte " + spelled(text.substr(at, 1)).substr(2) +
                    " here): read as Windows-1252, as older Excel and Windows programs save "
                    "(--encoding utf-8 or windows-1252 says which it is)");
  }
  return *converted;
}

// Keeps references to the file name, the options and the report, so it must not outlive the
// loadBanks call that makes it.
class Loader {
 public:
  Loader(const std::string& file, const LoadOptions& options, Report& report)
      : file_(file), options_(options), report_(report) {}

  std::vector<Bank> csv(const std::string& data) {
    const std::string text = utf8Text(file_, data, options_.encoding, report_);
    const CsvSource source(text, detectSeparator(text));
    const auto& rows = source.rows();
    const auto kind = rows.empty() ? std::nullopt : headerKind(rows[0]);
    if (!kind) {
      // What follows a header not understood would be read wrong: one message says what it
      // must be, rather than one for every row.
      std::string found;
      if (!rows.empty()) {
        for (const auto& f : rows[0].fields) found += (found.empty() ? "" : ",") + f.text;
      }
      report_.error(file_, rows.empty() ? 1 : rows[0].line, "header",
                    "the first line must be " + std::string(kCsvHeader) +
                        (rows.empty() ? std::string(" (the file holds no rows)")
                                      : " (separated by commas, semicolons or tabs, with "
                                        "category first for a file of several categories), "
                                        "not " +
                                            quote(found.substr(0, 120))));
      // One bank without questions, but readable: the file was read, only its header was refused.
      return {bank(0)};
    }
    const std::size_t first = *kind ? 1 : 0;
    std::vector<Bank> banks;
    // Indexed by category, with slot 0 for a file without the column. Each Checker works on the
    // bank in the same slot, so these banks must stay in place until finish has run.
    std::array<std::unique_ptr<Checker>, bq::kCategoryCount + 1> checkers;
    std::array<Bank, bq::kCategoryCount + 1> byCategory;
    for (int k = 0; k <= bq::kCategoryCount; ++k) {
      byCategory[k] = bank(*kind ? k : 0);
      checkers[k] = std::make_unique<Checker>(byCategory[k], report_, options_);
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
      SourceRow row = rows[r];
      if (allEmpty(row)) continue;
      // Cuts only cells past the last column. An empty reference cell stays and reaches the
      // Checker as an empty field, not as a row that is too short.
      dropEmptyTail(row.fields, kFieldCount + first);
      int category = 0;
      if (*kind && !row.fields.empty()) {
        category = categoryCell(row.fields[0].text);
        if (category == 0) {
          report_.error(file_, row.line, "category",
                        quote(trimmed(row.fields[0].text)) +
                            " is no category: 1 to 5, or a name such as \"Old Testament\"");
          // Without a category there is no bank the row could belong to, so its other cells go
          // unchecked.
          continue;
        }
      }
      Checker& checker = *checkers[category];
      if (row.fields.size() != kFieldCount + first) {
        checker.error(row.line, "row",
                      "has " + std::to_string(row.fields.size()) + " fields, not the " +
                          std::to_string(kFieldCount + first) + " of " +
                          (*kind ? "category," : "") + std::string(kCsvHeader));
        continue;
      }
      // Only the level and the answer letter are trimmed, fields 0 and 6. The texts go on as
      // written, blanks included.
      RawRow raw;
      raw.line = row.line;
      for (int f = 0; f < kFieldCount; ++f) raw.fields[f] = row.fields[first + f].text;
      raw.fields[0] = trimmed(raw.fields[0]);
      raw.fields[6] = trimmed(raw.fields[6]);
      // Lets the Checker name a column: a byte's place in field f is looked up in the offsets kept
      // for that cell. Past the end of the cell the column is 0.
      checker.row(raw, [&](int f, std::size_t byteIndex) {
        const auto& offsets = row.fields[first + f].offsets;
        return byteIndex < offsets.size() ? source.columnAt(offsets[byteIndex]) : 0;
      });
    }
    // The rows split before the CSV error have been checked by now, so their messages come out as
    // well.
    if (source.error()) {
      report_.error(file_, source.error()->line, "csv", source.error()->message);
    }
    // Runs over 1 to 5 with the column and over slot 0 alone without it.
    for (int k = *kind ? 1 : 0; k <= (*kind ? bq::kCategoryCount : 0); ++k) {
      // A category without questions gets neither a finish nor a bank, so a file may hold just
      // some of the categories. The slot without a column always gives its bank, even an empty
      // one.
      if (*kind && byCategory[k].questions.empty()) continue;
      checkers[k]->finish();
      // Moved only after finish, since the Checker still uses the bank until then.
      banks.push_back(std::move(byCategory[k]));
    }
    return banks;
  }

  Bank dat(const std::string& data) {
    Bank result = bank(0);
    result.fromDat = true;
    Checker checker(result, report_, options_);
    if (const auto why = notQuestionFile(data)) {
      report_.error(file_, 0, "file", "is not a question file: " + *why);
      return result;
    }
    // markRepeats compares records with earlier ones, so it needs them all loaded, and it goes
    // before finish so that the closing checks find repeatOf set.
    loadDat(data, checker);
    markRepeats(result);
    checker.finish();
    return result;
  }

 private:
  Bank bank(int category) const {
    Bank b;
    b.file = file_;
    b.category = category;
    b.readable = true;
    return b;
  }

  const std::string& file_;
  const LoadOptions& options_;
  Report& report_;
};

}  // namespace

// Goes by the encoded record, not by the letter as written: "c" gives 2, an empty letter -1. A
// single character has to be a to d, as the subtraction does not test it.
int Question::correct() const {
  if (record.correctLetter.size() != 1) return -1;
  return record.correctLetter[0] - 'a';
}

std::optional<TextEncoding> encodingNamed(std::string_view name) {
  const std::string n = lower(std::string(name));
  if (n == "utf-8" || n == "utf8") return TextEncoding::Utf8;
  if (n == "windows-1252" || n == "cp1252") return TextEncoding::Windows1252;
  return std::nullopt;
}

int categoryOfFileName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  const std::string name =
      lower(std::string(path.substr(slash == std::string_view::npos ? 0 : slash + 1)));
  // Also makes sure that name[3] exists.
  if (name.size() < 4 || !name.starts_with("cat")) return 0;
  const char digit = name[3];
  // The digit must not be followed by another: cat12.dat gives 0, cat2-class.csv gives 2.
  const bool alone = name.size() == 4 || std::isdigit(static_cast<unsigned char>(name[4])) == 0;
  return digit >= '1' && digit <= '0' + bq::kCategoryCount && alone ? digit - '0' : 0;
}

std::vector<Bank> loadBanks(const std::string& file, const std::string& data,
                            const LoadOptions& options, Report& report) {
  Loader loader(file, options, report);
  if (file.ends_with(".dat") || file.ends_with(".DAT")) return {loader.dat(data)};
  return loader.csv(data);
}

std::vector<Bank> loadBanksFrom(const std::string& path, const LoadOptions& options,
                                Report& report) {
  std::string data;
  try {
    data = bq::readWholeFile(path, kMostFileBytes, "a question file");
  } catch (const bq::FileError& e) {
    // The empty list tells callers that there was nothing to read, unlike a bank without
    // questions.
    report.error(path, 0, "file", e.reason());
    return {};
  }
  return loadBanks(path, data, options, report);
}

Bank loadBank(const std::string& path, const LoadOptions& options, Report& report) {
  std::vector<Bank> banks = loadBanksFrom(path, options, report);
  if (banks.empty()) {
    // readable keeps its default of false, which sets this bank apart from an empty but readable
    // one.
    Bank none;
    none.file = path;
    none.fromDat = path.ends_with(".dat") || path.ends_with(".DAT");
    return none;
  }
  Bank bank = std::move(banks.front());
  // Questions are appended in category order and keep their line numbers. The category is cleared
  // only when banks were joined; a file with rows of a single category keeps its number.
  for (std::size_t i = 1; i < banks.size(); ++i) {
    for (Question& q : banks[i].questions) bank.questions.push_back(std::move(q));
  }
  if (banks.size() > 1) bank.category = 0;
  return bank;
}

std::string csvOfBank(const Bank& bank) {
  std::string out = std::string(kCsvHeader) + "\n";
  for (const Question& q : bank.questions) {
    if (q.repeatOf != 0) continue;
    // A question of any level has level 0, which must be written as "any" to be read back the
    // same.
    out += csvRow(q.anyLevel ? std::string("any") : std::to_string(q.level), q.question, q.answers,
                  q.letter, q.reference);
  }
  return out;
}

std::vector<bq::RecordBytes> layoutRecords(const Bank& bank, bool fill) {
  // All records start as zeros, so places that nothing fills stay blank.
  std::vector<bq::RecordBytes> records(bq::kRecordsPerCategory, bq::RecordBytes{});
  std::array<int, kLevelCount + 1> next{};
  for (const Question& q : bank.questions) {
    // Level 0 also covers the questions of any level, which wait for the second pass.
    if (q.level == 0) continue;
    int& n = next[q.level];
    if (n < kQuestionsPerLevel) {
      // The fourth question of level 2 has n = 3 and lands at index 1 * 40 + 3 = 43, which is
      // record 44.
      records[(q.level - 1) * kQuestionsPerLevel + n] = bq::formatRecord(q.record);
    }
    // Counts on past 40 although nothing more is stored, which is why the fill below takes the
    // smaller of the two.
    ++n;
  }
  // A pass of its own, since the places left are known only once every level's own questions
  // stand. One question goes into each level that still has room.
  for (const Question& q : bank.questions) {
    if (!q.anyLevel) continue;
    const bq::RecordBytes record = bq::formatRecord(q.record);
    for (int level = 1; level <= kLevelCount; ++level) {
      int& n = next[level];
      if (n < kQuestionsPerLevel) records[(level - 1) * kQuestionsPerLevel + n++] = record;
    }
  }
  if (!fill) return records;
  for (int level = 1; level <= kLevelCount; ++level) {
    const int n = std::min(next[level], kQuestionsPerLevel);
    const int first = (level - 1) * kQuestionsPerLevel;
    // With n = 15, place 15 repeats place 0 and place 39 repeats place 9. An empty level has
    // nothing to repeat and stays blank; n > 0 also keeps the remainder from dividing by zero.
    for (int k = n; n > 0 && k < kQuestionsPerLevel; ++k) {
      records[first + k] = records[first + k % n];
    }
  }
  return records;
}

}  // namespace quizpack
