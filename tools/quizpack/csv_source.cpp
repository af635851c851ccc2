#include "csv_source.h"

#include <csv.h>

#include <algorithm>
#include <memory>

namespace quizpack {

namespace {

struct Parse {
  std::vector<SourceRow>* rows;
  std::vector<std::size_t> offsets;  // of the field being read
  SourceRow row;
  bool inRow = false;
  std::size_t rowStart = 0;
};

void endField(void* text, std::size_t length, void* data) {
  auto* p = static_cast<Parse*>(data);
  SourceField field;
  if (text != nullptr) field.text.assign(static_cast<const char*>(text), length);
  field.offsets.assign(
      p->offsets.begin(),
      p->offsets.begin() + static_cast<std::ptrdiff_t>(std::min(length, p->offsets.size())));
  p->offsets.clear();
  p->row.fields.push_back(std::move(field));
}

void endRow(int /*terminator*/, void* data) {
  auto* p = static_cast<Parse*>(data);
  p->rows->push_back(std::move(p->row));
  p->row = {};
  p->inRow = false;
}

}  // namespace

CsvSource::CsvSource(std::string data) : data_(std::move(data)) {
  if (data_.starts_with("\xEF\xBB\xBF")) textStart_ = 3;
  lineStarts_.push_back(textStart_);
  // A line ends at LF, CRLF or a lone CR (as old Mac spreadsheets save), as libcsv reads it.
  for (std::size_t i = textStart_; i < data_.size(); ++i) {
    const bool lf = data_[i] == '\n';
    const bool loneCr = data_[i] == '\r' && (i + 1 == data_.size() || data_[i + 1] != '\n');
    if (lf || loneCr) lineStarts_.push_back(i + 1);
  }

  csv_parser parser{};
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  const std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, csv_free);
  // libcsv grows a field's buffer by this much at a time: by its default of 128 bytes, one
  // field of megabytes takes minutes. The whole file is the most a field can need.
  csv_set_blk_size(&parser, std::max<std::size_t>(data_.size(), 128));
  Parse p{&rows_, {}, {}, false, 0};
  // One byte at a time: libcsv reports fields, not positions, so the buffer's growth after
  // each byte tells which input byte became which field byte.
  for (std::size_t i = textStart_; i < data_.size(); ++i) {
    const std::size_t before = parser.entry_pos;
    const auto rowsBefore = rows_.size();
    const auto fieldsBefore = p.row.fields.size();
    if (csv_parse(&parser, data_.data() + i, 1, endField, endRow, &p) != 1) {
      error_ = CsvError{lineAt(i),
                        "a quote is out of place (a field with a quote, comma or line "
                        "break must be all in quotes, and a quote inside doubled)"};
      return;
    }
    // The row begins with the first byte that takes the parser out of its between-rows state.
    if (!p.inRow && parser.pstate != 0) {
      p.inRow = true;
      p.rowStart = i;
      p.row.line = lineAt(i);
    }
    if (rows_.size() != rowsBefore || p.row.fields.size() != fieldsBefore) continue;
    for (std::size_t k = before; k < parser.entry_pos; ++k) p.offsets.push_back(i);
  }
  if (csv_fini(&parser, endField, endRow, &p) != 0) {
    error_ = CsvError{lineAt(p.rowStart), "a quoted field is never closed"};
  }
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
