#pragma once
// quizpack's check command: what build checks, and the bank against itself and the KJV.

#include <functional>
#include <optional>
#include <ostream>

#include "bank.h"

namespace CLI {
class App;
}

namespace quizpack {

// Adds the check command to the command line. The function returned runs it when the command
// line named it, and gives its exit status; otherwise it gives nothing.
std::function<std::optional<int>(std::ostream& out, std::ostream& err)> addCheckCommand(
    CLI::App& app);

// --encoding, for the commands that read CSV.
void addEncoding(CLI::App* command, TextEncoding& encoding);

}  // namespace quizpack
