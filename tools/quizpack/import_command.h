#pragma once
// quizpack's import command: files of other quiz programs read from the command line.

#include <functional>
#include <optional>
#include <ostream>

namespace CLI {
class App;
}

namespace quizpack {

// Adds the import command to the command line. The function returned runs it when the command
// line named it, and gives its exit status; otherwise it gives nothing.
std::function<std::optional<int>(std::ostream& out, std::ostream& err)> addImportCommand(
    CLI::App& app);

}  // namespace quizpack
