#include "report.h"

#include <algorithm>
#include <map>

#include "records/cp437.h"

namespace quizpack {

std::string quote(std::string_view text) {
  return "\"" + spelled(text) + "\"";
}

std::string spelled(std::string_view text) {
  constexpr const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t ch = bq::nextUtf8(text, pos);
    const std::string_view source = text.substr(start, pos - start);
    if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) ||
               (ch == 0xFFFD && source != "\xEF\xBF\xBD")) {
      // A control character, or bytes that are no UTF-8: each byte as \xHH.
      for (const char c : source) {
        const auto b = static_cast<unsigned char>(c);
        out += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
      }
    } else {
      out += source;
    }
  }
  return out;
}

void Report::error(const std::string& file, int line, const std::string& field,
                   const std::string& message) {
  items_.push_back({file, line, field, message, false});
  ++errors_;
}

void Report::warn(const std::string& file, int line, const std::string& field,
                  const std::string& message) {
  items_.push_back({file, line, field, message, true});
}

void Report::print(std::ostream& out) const {
  std::map<std::string, std::size_t> fileOrder;
  for (const auto& d : items_) fileOrder.emplace(d.file, fileOrder.size());
  std::vector<const Diagnostic*> sorted;
  for (const auto& d : items_) sorted.push_back(&d);
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Diagnostic* x, const Diagnostic* y) {
    const auto fx = fileOrder.at(x->file);
    const auto fy = fileOrder.at(y->file);
    return fx != fy ? fx < fy : x->line < y->line;
  });
  for (const Diagnostic* d : sorted) {
    // A file as a whole: the program's name first, as a failure of the work.
    if (d->line == 0) {
      out << "quizpack: " << d->file << ": " << (d->warning ? "warning: " : "") << d->message
          << '\n';
      continue;
    }
    out << d->file << ':' << d->line << ": " << d->field << ": " << (d->warning ? "warning: " : "")
        << d->message << '\n';
  }
}

void Report::printWithCounts(std::ostream& out) const {
  print(out);
  if (items_.empty()) return;
  out << "quizpack: " << errors() << (errors() == 1 ? " error, " : " errors, ") << warnings()
      << (warnings() == 1 ? " warning\n" : " warnings\n");
}

}  // namespace quizpack
