#include "report.h"

#include <algorithm>
#include <map>

namespace quizpack {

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
    // Names and texts from outside spelt, whatever a message was made of: spelling what is
    // spelt already changes nothing.
    if (d->line == 0) {
      out << "quizpack: " << bq::spelled(d->file) << ": " << (d->warning ? "warning: " : "")
          << bq::spelled(d->message) << '\n';
      continue;
    }
    out << bq::spelled(d->file) << ':' << d->line << ": " << d->field << ": "
        << (d->warning ? "warning: " : "") << bq::spelled(d->message) << '\n';
  }
}

void Report::printWithCounts(std::ostream& out) const {
  print(out);
  if (items_.empty()) return;
  out << "quizpack: " << errors() << (errors() == 1 ? " error, " : " errors, ") << warnings()
      << (warnings() == 1 ? " warning\n" : " warnings\n");
}

}  // namespace quizpack
