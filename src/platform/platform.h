#pragma once
// One emulated PC: its display, keyboard, console and graphics services on a host.

#include "platform/console.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"

namespace bq {

struct Platform {
  explicit Platform(Host& h) : host(h), console(display, keyboard, h), graphics(display, console) {
    host.attach(display, keyboard);
  }
  Host& host;
  Display display;
  Keyboard keyboard;
  Console console;
  Graphics graphics;
};

}  // namespace bq
