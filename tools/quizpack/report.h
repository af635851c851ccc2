#pragma once
// The messages of one run: every problem is collected, so an author sees them all at once.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "files/spelled.h"

namespace quizpack {

struct Diagnostic {
  std::string file;
  int line = 0;  // a CSV line, a record number in a .dat file, or 0 for the file as a whole
  std::string field;
  std::string message;
  bool warning = false;
};

// Text from a file, in quotes for a message, spelt as every name and text shown is.
inline std::string quote(std::string_view text) {
  return bq::quoted(text);
}
using bq::spelled;

class Report {
 public:
  void error(const std::string& file, int line, const std::string& field,
             const std::string& message);
  void warn(const std::string& file, int line, const std::string& field,
            const std::string& message);

  int errors() const { return errors_; }
  int warnings() const { return static_cast<int>(items_.size()) - errors_; }
  const std::vector<Diagnostic>& items() const { return items_; }

  // FILE:LINE: field: message, files in the order first met, each in line order; for the file
  // as a whole, quizpack: FILE: message.
  void print(std::ostream& out) const;
  // The same, then a line that counts the errors and warnings, when there are any.
  void printWithCounts(std::ostream& out) const;

 private:
  std::vector<Diagnostic> items_;
  int errors_ = 0;
};

}  // namespace quizpack
