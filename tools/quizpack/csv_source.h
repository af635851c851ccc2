#pragma once
// A CSV file read as spreadsheets write it, keeping where every byte of every field came from,
// so that a message can name the line and column an author sees in an editor.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quizpack {

struct SourceField {
  std::string text;
  std::vector<std::size_t> offsets;  // the file offset of each byte of text
};

struct SourceRow {
  int line = 0;
  std::vector<SourceField> fields;
};

struct CsvError {
  int line = 0;
  std::string message;
};

class CsvSource {
 public:
  // Parses RFC 4180 text with the given separator, after a UTF-8 byte-order mark if there is
  // one. Blanks around a field are dropped; a blank line is no row.
  explicit CsvSource(std::string data, char separator = ',');

  const std::vector<SourceRow>& rows() const { return rows_; }
  // Malformed quoting: the rows before it are kept, the rest of the file is not read.
  const std::optional<CsvError>& error() const { return error_; }

  int lineAt(std::size_t offset) const;
  // In characters from 1, the byte-order mark not counted.
  int columnAt(std::size_t offset) const;

 private:
  std::string data_;
  std::size_t textStart_ = 0;
  std::vector<std::size_t> lineStarts_;
  std::vector<SourceRow> rows_;
  std::optional<CsvError> error_;
};

// The separator a spreadsheet used, from the first line that holds anything: a comma, or a
// semicolon (as German and French settings save) or a tab where the line has more of those.
char detectSeparator(std::string_view data);

// A field as a CSV file writes it: as it stands where that reads back the same, otherwise in
// quotes with each quote doubled.
std::string csvField(const std::string& s);

// The first line of a question source: the names of its eight fields.
inline constexpr std::string_view kCsvHeader = "level,question,a,b,c,d,answer,reference";
// One question's line of a source, each field as csvField writes it.
std::string csvRow(std::string_view level, const std::string& question,
                   const std::array<std::string, 4>& answers, std::string_view answer,
                   const std::string& reference);

}  // namespace quizpack
