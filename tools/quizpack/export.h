#pragma once
// Question files written out for other quiz programs: Moodle's GIFT and the Aiken format.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bank.h"
#include "report.h"

namespace CLI {
class App;
}

namespace quizpack {

enum class ExportFormat { Gift, Aiken };

// The category a file holds: "Old Testament" for cat1.csv or cat1.dat, ..., and the file's name
// without its folder and extension for any other file.
std::string categoryOf(const std::string& path);

// Text for GIFT: ~ = # { } : and the backslash escaped with a backslash, and & < > written as
// HTML entities, since Moodle shows a question's text as HTML.
std::string giftEscaped(std::string_view text);

// Every question of the banks, a category and level at a time, in the format. What the format
// cannot hold is reported as an error.
std::string exportBanks(const std::vector<Bank>& banks, ExportFormat format, Report& report);

// Adds the export command to the command line. The function returned runs it when the command
// line named it, and gives its exit status; otherwise it gives nothing.
std::function<std::optional<int>(std::ostream& out, std::ostream& err)> addExportCommand(
    CLI::App& app);

}  // namespace quizpack
