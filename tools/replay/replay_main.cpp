// bible-quiz-replay SCRIPT: runs the game in the current folder on keys from a script, without a
// window and in virtual time, and writes the screen captures the script asks for into the
// script's folder (or the one --captures names).
//
// Exit status: 0 the game ended, 3 the script ran out while the game still waits for a key,
// 2 a bad command line or a bad script (or one that cannot be read), 1 the game stopped with an
// error or its output could not be written.

#include <exception>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/std_output.h"
#include "files/input_file.h"
#include "files/spelled.h"
#include "game/game.h"
#include "hosts/scripted/scripted_host.h"

namespace {

// Far more than a whole game of keys takes.
constexpr std::size_t kMostScriptBytes = std::size_t{4} << 20;

// The files the game reads in its folder: no capture replaces one.
constexpr const char* kGameFiles[] = {"cat1.dat", "cat2.dat", "cat3.dat", "cat4.dat", "cat5.dat",
                                      "blue",     "green",    "red",      "bright"};

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "Plays the game in the current folder on keys from a script, without a window and in\n"
      "virtual time, writing the screen captures the script asks for (see docs/replay.md).",
      "bible-quiz-replay"};
  bq::cli::addVersion(app);
  app.footer(
      "Captures are written by plain names (NAME.txt, NAME.png) into the script's folder, or\n"
      "the one --captures names, and replace only earlier captures.\n"
      "Exit status: 0 the game ended, 1 the game stopped with an error, 2 a bad command line\n"
      "or script, 3 the script ran out while the game waits for a key.");
  std::string path;
  std::string captures;
  app.add_option("SCRIPT", path, "the key script")->required();
  app.add_option("--captures", captures,
                 "the folder the captures are written to (by default the script's)");
  if (const auto done = bq::cli::parse(app, args, out, err)) return *done;

  bq::Script script;
  try {
    script = bq::parseScript(bq::readWholeFile(path, kMostScriptBytes, "a key script"));
  } catch (const bq::FileError& e) {
    err << "bible-quiz-replay: " << e.what() << "\n";
    return bq::cli::kUsageError;
  } catch (const bq::ScriptError& e) {
    err << "bible-quiz-replay: " << bq::spelled(path) << ":" << e.line() << ": " << e.message()
        << "\n";
    return bq::cli::kUsageError;
  }
  bq::CapturePlace place;
  place.folder = captures.empty() ? folderOf(path) : captures;
  place.inputs = {path};
  place.inputs.insert(place.inputs.end(), std::begin(kGameFiles), std::end(kGameFiles));
  bq::ScriptedHost host(std::move(script), out, std::move(place));
  try {
    return bq::runProgram(host);
  } catch (const bq::ScriptExhausted&) {
    err << "bible-quiz-replay: the script ran out while the game waits for a key\n";
    return 3;
  }
}

}  // namespace

int main(int argc, char** argv) {
  bq::cli::StdOutput io("bible-quiz-replay");
  int status = bq::cli::kWorkFailed;
  try {
    status = run(std::vector<std::string>(argv + 1, argv + argc), io.out(), io.err());
  } catch (const std::exception& e) {
    bq::cli::printFailure(io.err(), "bible-quiz-replay", e.what());
  }
  return io.finish(status);
}
