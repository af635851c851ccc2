// The game in its SDL window. It reads its files from the current folder; the launcher
// (bible-quiz) passes on the player's choices for the window. The window's size is kept in the
// player's state folder between games.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/window_state.h"

int main(int argc, char** argv) {
  bq::SdlHostOptions options;
  options.windowSizeFile = bq::windowSizeFile(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--speak") == 0) {
      options.speak = true;
    } else if (std::strcmp(argv[i], "--high-contrast") == 0) {
      options.highContrast = true;
    } else {
      std::fputs("usage: bible-quiz [--speak] [--high-contrast]\n", stderr);
      return 2;
    }
  }
  try {
    bq::SdlHost host(options);
    return bq::runProgram(host);
  } catch (const bq::FatalError& e) {
    std::fprintf(stderr, "bible-quiz: %s\n", e.what());
    return 1;
  } catch (const bq::ProgramEnd&) {
    return 0;
  }
}
