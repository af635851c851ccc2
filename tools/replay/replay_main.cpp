// bible-quiz-replay SCRIPT: runs the game in the current folder on keys from a script, without a
// window and in virtual time, and writes the screen captures the script asks for.
//
// Exit status: 0 the game ended, 3 the script ran out while the game still waits for a key,
// 2 a bad command line or a bad script (or one that cannot be read), 1 the game stopped with an
// error.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "files/input_file.h"
#include "game/game.h"
#include "hosts/scripted/scripted_host.h"

namespace {

// Far more than a whole game of keys takes.
constexpr std::size_t kMostScriptBytes = std::size_t{4} << 20;

int run(const std::vector<std::string>& args) {
  CLI::App app{
      "Plays the game in the current folder on keys from a script, without a window and in\n"
      "virtual time, writing the screen captures the script asks for (see docs/replay.md).",
      "bible-quiz-replay"};
  bq::cli::addVersion(app);
  app.footer(
      "Exit status: 0 the game ended, 1 the game stopped with an error, 2 a bad command line\n"
      "or script, 3 the script ran out while the game waits for a key.");
  std::string path;
  app.add_option("SCRIPT", path, "the key script")->required();
  if (const auto done = bq::cli::parse(app, args, std::cout, std::cerr)) return *done;

  bq::Script script;
  try {
    script = bq::parseScript(bq::readWholeFile(path, kMostScriptBytes, "a key script"));
  } catch (const bq::FileError& e) {
    std::cerr << "bible-quiz-replay: " << e.what() << "\n";
    return bq::cli::kUsageError;
  } catch (const bq::ScriptError& e) {
    std::cerr << "bible-quiz-replay: " << path << ":" << e.line() << ": " << e.message() << "\n";
    return bq::cli::kUsageError;
  }
  bq::ScriptedHost host(std::move(script), std::cout);
  try {
    return bq::runProgram(host);
  } catch (const bq::ScriptExhausted&) {
    std::cerr << "bible-quiz-replay: the script ran out while the game waits for a key\n";
    return 3;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "bible-quiz-replay: " << e.what() << "\n";
    return bq::cli::kWorkFailed;
  }
}
