#pragma once
// The command-line conventions every tool keeps: --help and --version to standard output with
// status 0; a usage error named, with the usage of the command concerned, on standard error
// with status 2. A failure of the work itself is the tool's own: "tool: file: reason", status 1.

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/spelled.h"

namespace bq::cli {

inline constexpr int kUsageError = 2;
inline constexpr int kWorkFailed = 1;

inline void addVersion(CLI::App& app) {
  app.set_version_flag("--version", std::string(app.get_name()) + " " + BQ_VERSION,
                       "Show the version and exit");
}

// The deepest command the command line had reached, and its full name ("quizpack build").
inline const CLI::App* reached(const CLI::App& app, std::string& name) {
  const CLI::App* at = &app;
  name = app.get_name();
  for (;;) {
    const auto subs = at->get_subcommands();
    if (subs.empty()) return at;
    at = subs.front();
    name += " " + at->get_name();
  }
}

// Parses args (as after the program's name). Returns the status to exit with when the command
// line is done with (help, version, a usage error), or nothing when the work is to be done.
inline std::optional<int> parse(CLI::App& app, const std::vector<std::string>& args,
                                std::ostream& out, std::ostream& err) {
  // CLI11 takes the words last first, and keeps those it could not place in that order.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string name;
    const CLI::App* at = reached(app, name);
    std::string what = e.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
      // Named in the order they were given (CLI11's own message turns them round).
      const auto words = app.remaining(true);
      what = words.size() == 1 ? "The following argument was not expected:"
                               : "The following arguments were not expected:";
      for (const auto& w : words) what += " " + w;
    }
    // CLI11 names a missing command before the word it could not place: name that word.
    const auto extra = at->remaining();
    if (!extra.empty() && dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
      err << app.get_name() << ": "
          << (extra.front().starts_with('-') ? "unknown option " : "unknown command ")
          << spelled(extra.front()) << "\n";
    } else {
      err << app.get_name() << ": " << spelled(what) << "\n";
    }
    const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(at->get_formatter());
    if (formatter) err << formatter->make_usage(at, name);
    err << "Try '" << name << " --help' for more information.\n";
    return kUsageError;
  }
  return std::nullopt;
}

}  // namespace bq::cli
