// Opens the game's window on an empty screen and prints every key press it delivers (character,
// scan code, shift state, make code), and every change of the lock keys, one a line. The key test
// types at it from outside.
#include <cstdio>

#include "hosts/sdl/sdl_host.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"

int main() {
  try {
    bq::SdlHost host;
    bq::Display display;
    bq::Keyboard keyboard;
    host.attach(display, keyboard);
    int locks = -1;
    for (;;) {
      host.waitEvent(std::nullopt);
      if (keyboard.lockState() != locks) {
        locks = keyboard.lockState();
        std::printf("locks %d\n", locks);
      }
      while (auto key = keyboard.take())
        std::printf("%d %d %d %d\n", key->ch, key->scan, key->shifts, key->make);
      std::fflush(stdout);
    }
  } catch (const bq::ProgramEnd&) {
    return 0;
  } catch (const bq::FatalError& e) {
    std::fprintf(stderr, "key-echo: %s\n", e.what());
    return 1;
  }
}
