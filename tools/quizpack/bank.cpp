#include "bank.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

#include "csv_source.h"
#include "encoding.h"
#include "files/input_file.h"
#include "text.h"

namespace quizpack {

namespace {

using bq::kLevelCount;
using bq::kQuestionsPerLevel;
using bq::kRecordLength;

// A bank of 160 questions is some tens of kilobytes, as CSV or built.
constexpr std::size_t kMostFileBytes = std::size_t{8} << 20;

// Where a byte of a field came from, as "column N" for a message.
using Locate = std::function<int(int field, std::size_t byteIndex)>;

struct RawRow {
  int line = 0;
  std::array<std::string, kFieldCount> fields;
};

using text::lower;
using text::trimmed;

class Checker {
 public:
  Checker(Bank& bank, Report& report, const LoadOptions& options)
      : bank_(bank), report_(report), options_(options) {}

  void row(const RawRow& raw, const Locate& locate) {
    Question q;
    q.line = raw.line;
    q.question = raw.fields[1];
    for (int i = 0; i < 4; ++i) q.answers[i] = raw.fields[2 + i];
    q.letter = raw.fields[6];
    q.reference = raw.fields[7];

    q.level = level(raw, q.anyLevel);
    std::array<std::string*, kFieldCount> encoded = {
        nullptr,           &q.record.question, &q.record.answerA, &q.record.answerB,
        &q.record.answerC, &q.record.answerD,  nullptr,           &q.record.reference};
    for (int f = 1; f < kFieldCount; ++f) {
      if (f == 6) continue;
      *encoded[f] = text(raw, f, locate);
    }
    q.record.correctLetter = letter(raw);
    answersAlike(raw, q);
    bank_.questions.push_back(std::move(q));
  }

  // Levels overfull or short, once every row is in.
  void finish() {
    std::array<int, kLevelCount + 1> count{};
    std::array<int, kLevelCount + 1> lastLine{};
    int any = 0;
    for (const Question& q : bank_.questions) {
      any += q.anyLevel ? 1 : 0;
      if (q.level == 0) continue;
      ++count[q.level];
      lastLine[q.level] = q.line;
      if (count[q.level] == kQuestionsPerLevel + 1) {
        error(q.line, "level",
              "a 41st question of level " + std::to_string(q.level) + " (a level holds 40)");
      }
    }
    for (int level = 1; level <= kLevelCount; ++level) {
      // The questions of any level fill what the level's own leave.
      const int n = std::min(count[level] + any, kQuestionsPerLevel);
      if (n >= kQuestionsPerLevel || (options_.fill && n > 0)) continue;
      const int line = lastLine[level] > 0 ? lastLine[level] : 1;
      const std::string what =
          "level " + std::to_string(level) + " has " + std::to_string(n) + " of its 40 questions";
      const int blank = kQuestionsPerLevel - n;
      if (options_.allowShort) {
        const int first = (level - 1) * kQuestionsPerLevel + n + 1;
        report_.warn(bank_.file, line, "level",
                     what + "; the game shows blank questions at records " + std::to_string(first) +
                         " to " + std::to_string(level * kQuestionsPerLevel));
      } else if (n == 0) {
        error(line, "level",
              what +
                  ": its 40 records would be blank (--allow-short builds them blank; "
                  "--fill needs a question of the level to repeat)");
      } else {
        error(line, "level",
              what + ": " + std::to_string(blank) + (blank == 1 ? " record" : " records") +
                  " would be blank (--fill repeats the level's questions to fill them, "
                  "--allow-short leaves them blank)");
      }
    }
  }

  void error(int line, const std::string& field, const std::string& message) {
    report_.error(bank_.file, line, field, message);
  }

 private:
  int level(const RawRow& raw, bool& any) {
    const std::string& s = raw.fields[0];
    if (s.size() == 1 && s[0] >= '1' && s[0] <= '0' + kLevelCount) return s[0] - '0';
    if (!bank_.fromDat && lower(s) == "any") {
      any = true;
      return 0;
    }
    error(raw.line, "level", s.empty() ? "is empty" : quote(s) + " is not 1, 2, 3 or 4");
    return 0;
  }

  std::string text(const RawRow& raw, int f, const Locate& locate) {
    const std::string& source = raw.fields[f];
    const std::string field = kFieldNames[f];
    if (trimmed(source).empty()) {
      // A question plays without its reference (as from a quiz program that keeps none); the
      // game then shows "BIBLE REFERENCE:" with nothing after it.
      if (f == 7) {
        report_.warn(bank_.file, raw.line, field,
                     "is empty: the game shows no Bible reference after the answer");
      } else {
        error(raw.line, field, "is empty");
      }
      return {};
    }
    if (source.find_first_of("\r\n") != std::string::npos) {
      error(raw.line, field,
            "has a line break inside (a question and its answers are one line each)");
    }
    Encoded e = encodeCp437(source);
    std::string ascii;
    int asciiColumn = 0;
    for (const EncodeIssue& issue : e.issues) {
      const int column = locate(f, issue.byteIndex);
      if (issue.warning) {
        ascii += (ascii.empty() ? "" : ", ") + issue.message;
        if (asciiColumn == 0) asciiColumn = column;
      } else {
        error(raw.line, field, "column " + std::to_string(column) + ": " + issue.message);
      }
    }
    if (!ascii.empty()) {
      report_.warn(bank_.file, raw.line, field,
                   "column " + std::to_string(asciiColumn) + ": " + ascii +
                       " (code page 437 has no typographic quotes, dashes or ellipsis)");
    }
    const std::size_t width = f == 1   ? bq::kQuestionWidth
                              : f == 7 ? bq::kReferenceWidth
                                       : bq::kAnswerWidth;
    if (e.bytes.size() > width) {
      error(raw.line, field,
            "is " + std::to_string(e.bytes.size()) + " characters, " + std::to_string(width) +
                " at most");
    }
    return e.bytes;
  }

  std::string letter(const RawRow& raw) {
    const std::string& s = raw.fields[6];
    if (s.size() == 1 &&
        ((s[0] >= 'a' && s[0] <= 'd') || (!bank_.fromDat && s[0] >= 'A' && s[0] <= 'D'))) {
      return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(s[0]))));
    }
    if (s.empty()) {
      error(raw.line, "answer", "is empty");
    } else if (bank_.fromDat && s.size() == 1 && s[0] >= 'A' && s[0] <= 'D') {
      error(raw.line, "answer", quote(s) + " is upper case; the game needs a, b, c or d");
    } else {
      error(raw.line, "answer", quote(s) + " is not a, b, c or d");
    }
    return {};
  }

  void answersAlike(const RawRow& raw, const Question& q) {
    std::array<std::string, 4> keys;
    for (int i = 0; i < 4; ++i) keys[i] = lower(trimmed(q.answers[i]));
    for (int i = 1; i < 4; ++i) {
      for (int j = 0; j < i; ++j) {
        if (!keys[i].empty() && keys[i] == keys[j]) {
          error(raw.line, kFieldNames[2 + i],
                "is the same as answer " + std::string(kFieldNames[2 + j]));
          break;
        }
      }
    }
  }

  Bank& bank_;
  Report& report_;
  const LoadOptions& options_;
};

// What a file that is no question file is, by the bytes it starts with, for the message.
std::string kindOfFile(std::string_view data) {
  static const std::array<std::pair<std::string_view, std::string_view>, 7> kSignatures = {{
      {"\x89PNG", "a PNG picture"},
      {"\xFF\xD8\xFF", "a JPEG picture"},
      {"GIF8", "a GIF picture"},
      {"%PDF", "a PDF document"},
      {"PK\x03\x04", "a zip archive (as Word, Excel and OpenDocument files are)"},
      {std::string_view("\xD0\xCF\x11\xE0", 4), "an old Word or Excel file"},
      {"{\\rtf", "an RTF document"},
  }};
  for (const auto& [start, kind] : kSignatures) {
    if (data.starts_with(start)) return std::string(kind);
  }
  const bool text =
      !data.empty() && !firstNonUtf8(data) && std::none_of(data.begin(), data.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\n' && b != '\r' && b != '\t';
      });
  return text ? "text (a CSV, GIFT or Aiken file is read by its own name: .csv, .gift, .txt)" : "";
}

// Why a .dat file cannot be the game's question file at all, or nothing when it may be: the
// reason a teacher needs, rather than one message for each of its records.
std::optional<std::string> notQuestionFile(std::string_view data) {
  const std::string kind = kindOfFile(data);
  const std::string is = kind.empty() ? "" : "; it is " + kind;
  const std::size_t length = kRecordLength;
  if (data.size() % length != 0 || data.size() > length * bq::kRecordsPerCategory) {
    return std::to_string(data.size()) +
           " bytes, where a question file has up to 160 records "
           "of 214 bytes (34240 bytes)" +
           is;
  }
  // Each record written holds the letter of its right answer: where most have none, the file
  // was never written as questions.
  int written = 0;
  int lettered = 0;
  for (std::size_t r = 0; r < data.size() / length; ++r) {
    const std::string_view record = data.substr(r * length, length);
    if (record.find_first_not_of('\0') == std::string_view::npos) continue;
    ++written;
    const char letter = record[bq::kQuestionWidth + 4 * bq::kAnswerWidth];
    lettered += (letter >= 'a' && letter <= 'd') || (letter >= 'A' && letter <= 'D') ? 1 : 0;
  }
  if (written > 0 && (lettered == 0 || lettered * 2 < written)) {
    return std::to_string(written - lettered) + " of its " + std::to_string(written) +
           " records have no answer letter a to d at byte 201, where every question has its "
           "own" +
           is;
  }
  return std::nullopt;
}

void loadDat(const std::string& data, Checker& checker) {
  const std::size_t length = kRecordLength;
  const std::size_t records = data.size() / length;
  for (std::size_t r = 0; r < std::min<std::size_t>(records, bq::kRecordsPerCategory); ++r) {
    const std::string_view bytes(data.data() + r * length, length);
    // All zero is a question never written: the game shows it blank.
    if (bytes.find_first_not_of('\0') == std::string_view::npos) continue;
    bq::RecordBytes record{};
    std::copy(bytes.begin(), bytes.end(), record.begin());
    const bq::QuestionRecord fields = bq::parseRecord(record);
    RawRow raw;
    raw.line = static_cast<int>(r) + 1;
    raw.fields[0] = std::to_string(r / kQuestionsPerLevel + 1);
    const std::array<const std::string*, kFieldCount - 1> stored = {
        &fields.question, &fields.answerA,       &fields.answerB,  &fields.answerC,
        &fields.answerD,  &fields.correctLetter, &fields.reference};
    for (int f = 1; f < kFieldCount; ++f) {
      const std::string stripped = trimmed(*stored[f - 1], std::string_view(" \0", 2));
      // The game shows a zero byte as a blank, but no question file has one inside a text.
      if (stripped.find('\0') != std::string::npos) {
        checker.error(raw.line, kFieldNames[f], "holds a zero byte inside its text");
      }
      raw.fields[f] = decodeCp437(stripped);
    }
    const auto& utf8 = raw.fields;
    checker.row(raw, [&](int f, std::size_t byteIndex) {
      // Code page 437 is a byte a character: the column is the characters before it, plus one.
      const std::string_view before = std::string_view(utf8[f]).substr(0, byteIndex);
      return 1 + static_cast<int>(std::count_if(before.begin(), before.end(), [](char c) {
               return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
             }));
    });
  }
}

bool sameRecord(const Question& a, const Question& b) {
  const bq::QuestionRecord& x = a.record;
  const bq::QuestionRecord& y = b.record;
  return a.level == b.level && x.question == y.question && x.answerA == y.answerA &&
         x.answerB == y.answerB && x.answerC == y.answerC && x.answerD == y.answerD &&
         x.correctLetter == y.correctLetter && x.reference == y.reference;
}

void markRepeats(Bank& bank) {
  auto& questions = bank.questions;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (questions[j].repeatOf == 0 && sameRecord(questions[i], questions[j])) {
        questions[i].repeatOf = questions[j].line;
        break;
      }
    }
  }
}

// Spreadsheets end every row with a separator when a column past the last was ever touched,
// and save rows of empty cells where rows were cleared.
void dropEmptyTail(std::vector<SourceField>& fields, std::size_t keep) {
  while (fields.size() > keep && trimmed(fields.back().text).empty()) fields.pop_back();
}

bool allEmpty(const SourceRow& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const SourceField& f) { return trimmed(f.text).empty(); });
}

// The header: the eight names, with "category" before them in a file of several categories.
// Gives whether it has the category column, or nothing for no header.
std::optional<bool> headerKind(SourceRow row) {
  dropEmptyTail(row.fields, kFieldCount);
  const bool withCategory = !row.fields.empty() && lower(trimmed(row.fields[0].text)) == "category";
  const std::size_t first = withCategory ? 1 : 0;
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
  if (encoding == TextEncoding::Utf8) return data;
  const std::string_view text =
      std::string_view(data).substr(std::string_view(data).starts_with("\xEF\xBB\xBF") ? 3 : 0);
  const auto bad = firstNonUtf8(text);
  if (encoding == TextEncoding::Detect && (!bad || !looksSingleByte(text))) return data;
  const auto converted = windows1252ToUtf8(text);
  if (!converted) return data;  // in no code page we know: its bytes are reported as not UTF-8
  if (encoding == TextEncoding::Detect) {
    const std::size_t at = *bad;
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    report.warn(file, line, "file",
                "is not UTF-8 (byte " + spelled(text.substr(at, 1)).substr(2) +
                    " here): read as Windows-1252, as older Excel and Windows programs save "
                    "(--encoding utf-8 or windows-1252 says which it is)");
  }
  return *converted;
}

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
      return {bank(0)};
    }
    const std::size_t first = *kind ? 1 : 0;
    std::vector<Bank> banks;
    std::array<std::unique_ptr<Checker>, bq::kCategoryCount + 1> checkers;
    std::array<Bank, bq::kCategoryCount + 1> byCategory;
    for (int k = 0; k <= bq::kCategoryCount; ++k) {
      byCategory[k] = bank(*kind ? k : 0);
      checkers[k] = std::make_unique<Checker>(byCategory[k], report_, options_);
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
      SourceRow row = rows[r];
      if (allEmpty(row)) continue;
      dropEmptyTail(row.fields, kFieldCount + first);
      int category = 0;
      if (*kind && !row.fields.empty()) {
        category = categoryCell(row.fields[0].text);
        if (category == 0) {
          report_.error(file_, row.line, "category",
                        quote(trimmed(row.fields[0].text)) +
                            " is no category: 1 to 5, or a name such as \"Old Testament\"");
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
      RawRow raw;
      raw.line = row.line;
      for (int f = 0; f < kFieldCount; ++f) raw.fields[f] = row.fields[first + f].text;
      raw.fields[0] = trimmed(raw.fields[0]);
      raw.fields[6] = trimmed(raw.fields[6]);
      checker.row(raw, [&](int f, std::size_t byteIndex) {
        const auto& offsets = row.fields[first + f].offsets;
        return byteIndex < offsets.size() ? source.columnAt(offsets[byteIndex]) : 0;
      });
    }
    if (source.error()) {
      report_.error(file_, source.error()->line, "csv", source.error()->message);
    }
    for (int k = *kind ? 1 : 0; k <= (*kind ? bq::kCategoryCount : 0); ++k) {
      if (*kind && byCategory[k].questions.empty()) continue;
      checkers[k]->finish();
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
  if (name.size() < 4 || !name.starts_with("cat")) return 0;
  const char digit = name[3];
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
    report.error(path, 0, "file", e.reason());
    return {};
  }
  return loadBanks(path, data, options, report);
}

Bank loadBank(const std::string& path, const LoadOptions& options, Report& report) {
  std::vector<Bank> banks = loadBanksFrom(path, options, report);
  if (banks.empty()) {
    Bank none;
    none.file = path;
    none.fromDat = path.ends_with(".dat") || path.ends_with(".DAT");
    return none;
  }
  Bank bank = std::move(banks.front());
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
    out += csvRow(q.anyLevel ? std::string("any") : std::to_string(q.level), q.question, q.answers,
                  q.letter, q.reference);
  }
  return out;
}

std::vector<bq::RecordBytes> layoutRecords(const Bank& bank, bool fill) {
  std::vector<bq::RecordBytes> records(bq::kRecordsPerCategory, bq::RecordBytes{});
  std::array<int, kLevelCount + 1> next{};
  for (const Question& q : bank.questions) {
    if (q.level == 0) continue;
    int& n = next[q.level];
    if (n < kQuestionsPerLevel) {
      records[(q.level - 1) * kQuestionsPerLevel + n] = bq::formatRecord(q.record);
    }
    ++n;
  }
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
    for (int k = n; n > 0 && k < kQuestionsPerLevel; ++k) {
      records[first + k] = records[first + k % n];
    }
  }
  return records;
}

}  // namespace quizpack
