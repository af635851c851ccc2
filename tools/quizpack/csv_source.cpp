#include "csv_source.h"

#include <algorithm>
#include <array>

namespace quizpack {

namespace {

bool isLineEnd(char c) {
  return c == '\n' || c == '\r';
}

// One row's parse: fields split at the separator outside quotes, a quote inside a quoted field
// written twice. Strict, as RFC 4180 is: a quote in an unquoted field, or anything but blanks
// after a closing quote, is an error rather than a guess.
class RowParser {
 public:
  RowParser(std::string_view data, char separator) : data_(data), separator_(separator) {}

  bool isBlank(char c) const { return (c == ' ' || c == '\t') && c != separator_; }

  // Parses the row that starts at i (the first byte of its first field); leaves i past its line
  // end. False at a misplaced quote (errorAt says where) or an unclosed one (unclosed()).
  bool parse(std::size_t& i, SourceRow& row) {
    for (;;) {
      SourceField field;
      while (i < data_.size() && isBlank(data_[i])) ++i;
      if (i < data_.size() && data_[i] == '"') {
        if (!quoted(i, field)) return false;
      } else if (!plain(i, field)) {
        return false;
      }
      row.fields.push_back(std::move(field));
      if (i >= data_.size()) return true;
      if (data_[i] == separator_) {
        ++i;
        continue;
      }
      // A line end: CRLF, LF or a lone CR.
      if (data_[i] == '\r' && i + 1 < data_.size() && data_[i + 1] == '\n') ++i;
      ++i;
      return true;
    }
  }

  std::size_t errorAt() const { return errorAt_; }
  bool unclosed() const { return unclosed_; }

 private:
  bool plain(std::size_t& i, SourceField& field) {
    std::size_t kept = 0;  // the field's length without its trailing blanks
    for (; i < data_.size() && data_[i] != separator_ && !isLineEnd(data_[i]); ++i) {
      if (data_[i] == '"') {
        errorAt_ = i;
        return false;
      }
      field.text += data_[i];
      field.offsets.push_back(i);
      if (!isBlank(data_[i])) kept = field.text.size();
    }
    field.text.resize(kept);
    field.offsets.resize(kept);
    return true;
  }

  bool quoted(std::size_t& i, SourceField& field) {
    for (++i; i < data_.size(); ++i) {
      if (data_[i] != '"') {
        field.text += data_[i];
        field.offsets.push_back(i);
      } else if (i + 1 < data_.size() && data_[i + 1] == '"') {
        field.text += '"';
        field.offsets.push_back(i++);
      } else {
        for (++i; i < data_.size() && isBlank(data_[i]); ++i) {
        }
        if (i < data_.size() && data_[i] != separator_ && !isLineEnd(data_[i])) {
          errorAt_ = i;
          return false;
        }
        return true;
      }
    }
    unclosed_ = true;
    return false;
  }

  std::string_view data_;
  char separator_;
  std::size_t errorAt_ = 0;
  bool unclosed_ = false;
};

}  // namespace

CsvSource::CsvSource(std::string data, char separator) : data_(std::move(data)) {
  if (data_.starts_with("\xEF\xBB\xBF")) textStart_ = 3;
  lineStarts_.push_back(textStart_);
  // A line ends at LF, CRLF or a lone CR (as old Mac spreadsheets save).
  for (std::size_t i = textStart_; i < data_.size(); ++i) {
    const bool lf = data_[i] == '\n';
    const bool loneCr = data_[i] == '\r' && (i + 1 == data_.size() || data_[i + 1] != '\n');
    if (lf || loneCr) lineStarts_.push_back(i + 1);
  }

  RowParser parser(data_, separator);
  std::size_t i = textStart_;
  while (i < data_.size()) {
    // Blank lines, and blanks before a row's first field, begin no row.
    if (parser.isBlank(data_[i]) || isLineEnd(data_[i])) {
      ++i;
      continue;
    }
    SourceRow row;
    row.line = lineAt(i);
    if (!parser.parse(i, row)) {
      if (parser.unclosed()) {
        error_ = CsvError{row.line, "a quoted field is never closed"};
      } else {
        error_ = CsvError{lineAt(parser.errorAt()),
                          "a quote is out of place (a field with a quote, separator or line "
                          "break must be all in quotes, and a quote inside doubled)"};
      }
      return;
    }
    rows_.push_back(std::move(row));
  }
}

char detectSeparator(std::string_view data) {
  if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
  const auto first = data.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return ',';
  constexpr std::array<char, 3> kCandidates = {',', ';', '\t'};
  std::array<int, 3> count{};
  bool inQuotes = false;
  for (std::size_t i = first; i < data.size() && (inQuotes || !isLineEnd(data[i])); ++i) {
    if (data[i] == '"') inQuotes = !inQuotes;
    for (std::size_t k = 0; k < kCandidates.size() && !inQuotes; ++k) {
      if (data[i] == kCandidates[k]) ++count[k];
    }
  }
  const auto best = std::max_element(count.begin(), count.end()) - count.begin();
  return count[static_cast<std::size_t>(best)] > 0 ? kCandidates[static_cast<std::size_t>(best)]
                                                   : ',';
}

std::string csvField(const std::string& s) {
  const bool plain = s.find_first_of(",\"\r\n") == std::string::npos &&
                     (s.empty() || (s.front() != ' ' && s.back() != ' '));
  if (plain) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string csvRow(std::string_view level, const std::string& question,
                   const std::array<std::string, 4>& answers, std::string_view answer,
                   const std::string& reference) {
  std::string out = csvField(std::string(level)) + ',' + csvField(question);
  for (const auto& a : answers) out += ',' + csvField(a);
  return out + ',' + csvField(std::string(answer)) + ',' + csvField(reference) + '\n';
}

int CsvSource::lineAt(std::size_t offset) const {
  const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  return static_cast<int>(it - lineStarts_.begin());
}

int CsvSource::columnAt(std::size_t offset) const {
  const std::size_t start = lineStarts_[static_cast<std::size_t>(lineAt(offset) - 1)];
  int column = 1;
  for (std::size_t i = start; i < offset && i < data_.size(); ++i) {
    // Continuation bytes belong to the character before them.
    if ((static_cast<unsigned char>(data_[i]) & 0xC0) != 0x80) ++column;
  }
  return column;
}

}  // namespace quizpack
