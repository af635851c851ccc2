// planepic: the title picture between a PNG and the game's four plane files.

#include <exception>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/std_output.h"
#include "planepic.h"

namespace {

// Parses the arguments and carries out one command. Failures of the work itself are thrown, and
// main turns them into a message and a status.
int run(const std::vector<std::string>& args, std::ostream& stdOut, std::ostream& stdErr) {
  CLI::App app{
      "Converts the title picture between a 640x350 PNG in the 16 start colours and the game's\n"
      "plane files blue, green, red and bright.",
      "planepic"};
  // Exactly one subcommand must be given, so the else branch below can only mean join.
  app.require_subcommand(1);
  bq::cli::addVersion(app);
  app.footer(
      "A plane file is 0xFD, then three little-endian words: segment (ignored), offset in the\n"
      "plane, byte count; then the bytes, 80 per pixel row, bit 7 the leftmost pixel.");

  // Both commands bind these two strings: for split the input is the PNG and the output the
  // folder, for join the other way round.
  std::string in;
  std::string out;
  auto* split = app.add_subcommand("split", "PNG to the four plane files in OUTDIR");
  split->add_option("IN.png", in, "640x350 picture in the 16 start colours")->required();
  split->add_option("OUTDIR", out, "folder for blue, green, red, bright")->required();

  auto* join = app.add_subcommand("join", "the four plane files in DIR back to a PNG");
  join->add_option("DIR", in, "folder holding blue, green, red, bright")->required();
  join->add_option("OUT.png", out, "picture to write")->required();

  bq::planepic::Overwrite overwrite;
  for (auto* command : {split, join}) {
    command->add_flag("--follow-links", overwrite.followLinks,
                      "Write through an output that is a symbolic link to a file in another "
                      "folder");
    command->add_flag("--force", overwrite.force, "Replace outputs even when they are read-only");
  }

  // A value here means parsing already settled the exit status, so no command may run and no file
  // is touched.
  if (const auto done = bq::cli::parse(app, args, stdOut, stdErr)) return *done;
  if (split->parsed()) {
    bq::planepic::splitFile(in, out, overwrite);
  } else {
    bq::planepic::joinDir(in, out, overwrite);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bq::cli::StdOutput io("planepic");
  // Starts as failure and is replaced only when run returns, so an exception leaves kWorkFailed
  // standing for finish.
  int status = bq::cli::kWorkFailed;
  try {
    // argv + 1 drops the program's own name.
    status = run(std::vector<std::string>(argv + 1, argv + argc), io.out(), io.err());
  } catch (const std::exception& e) {
    bq::cli::printFailure(io.err(), "planepic", e.what());
  }
  return io.finish(status);
}
