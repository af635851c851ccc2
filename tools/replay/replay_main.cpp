// bible-quiz-replay SCRIPT: runs the game in the current folder on keys from a script, without a
// window and in virtual time, and writes the screen captures the script asks for.
//
// Exit status: 0 the game ended, 3 the script ran out while the game still waits for a key,
// 2 a bad script, 1 the game stopped with an error.

#include <cstdio>
#include <fstream>
#include <iostream>

#include "game/game.h"
#include "hosts/scripted/scripted_host.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fprintf(stderr, "usage: bible-quiz-replay SCRIPT\n(see docs/replay.md)\n");
    return argc == 2 ? 0 : 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "bible-quiz-replay: %s: cannot be read\n", argv[1]);
    return 2;
  }
  bq::Script script;
  try {
    script = bq::parseScript(in);
  } catch (const bq::ScriptError& e) {
    std::fprintf(stderr, "bible-quiz-replay: %s:%d: %s\n", argv[1], e.line(), e.message().c_str());
    return 2;
  }
  bq::ScriptedHost host(std::move(script), std::cout);
  try {
    return bq::runProgram(host);
  } catch (const bq::ScriptExhausted&) {
    std::fprintf(stderr, "bible-quiz-replay: the script ran out while the game waits for a key\n");
    return 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bible-quiz-replay: %s\n", e.what());
    return 1;
  }
}
