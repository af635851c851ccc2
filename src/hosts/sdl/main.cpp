// The game in its SDL window. It reads its files from the current folder.
#include <cstdio>

#include "game/game.h"
#include "hosts/sdl/sdl_host.h"

int main() {
  try {
    bq::SdlHost host;
    return bq::runProgram(host);
  } catch (const bq::FatalError& e) {
    std::fprintf(stderr, "bible-quiz: %s\n", e.what());
    return 1;
  } catch (const bq::ProgramEnd&) {
    return 0;
  }
}
