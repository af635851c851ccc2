// planepic: the title picture between a PNG and the game's four plane files.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>

#include "planepic.h"

namespace {

int run(int argc, char** argv) {
  CLI::App app{
      "Converts the title picture between a 640x350 PNG in the 16 start colours and the game's\n"
      "plane files blue, green, red and bright."};
  app.require_subcommand(1);
  app.footer(
      "A plane file is 0xFD, then three little-endian words: segment (ignored), offset in the\n"
      "plane, byte count; then the bytes, 80 per pixel row, bit 7 the leftmost pixel.");

  std::string in;
  std::string out;
  auto* split = app.add_subcommand("split", "PNG to the four plane files in OUTDIR");
  split->add_option("IN.png", in, "640x350 picture in the 16 start colours")->required();
  split->add_option("OUTDIR", out, "folder for blue, green, red, bright")->required();

  auto* join = app.add_subcommand("join", "the four plane files in DIR back to a PNG");
  join->add_option("DIR", in, "folder holding blue, green, red, bright")->required();
  join->add_option("OUT.png", out, "picture to write")->required();

  CLI11_PARSE(app, argc, argv);

  if (split->parsed()) {
    bq::planepic::splitFile(in, out);
  } else {
    bq::planepic::joinDir(in, out);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "planepic: %s\n", e.what());
    return 1;
  }
}
