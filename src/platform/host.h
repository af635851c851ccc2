#pragma once
// What a host gives the emulated PC: time, key events, sound and a place to show the screen.
// The hosts: the SDL window, the scripted host of tests and the replay tool, and the web page.

#include <cstdint>
#include <optional>

#include "platform/key_wait.h"
#include "platform/pc_facts.h"

namespace bq {

class Display;
class Keyboard;

class Host {
 public:
  virtual ~Host() = default;

  // Called once by the platform before anything else.
  virtual void attach(Display& display, Keyboard& keyboard) = 0;

  // Clock ticks since the program started.
  virtual std::uint64_t ticks() = 0;
  // Seconds since local midnight.
  virtual double timeOfDay() = 0;

  // Delivers waiting input to the keyboard without blocking; may show a changed screen.
  virtual void pollEvents() = 0;
  // Blocks until input arrives or, when untilTick is given, the clock reaches it. It may return
  // early; callers test their condition again. Shows the screen first if it changed.
  virtual void waitEvent(std::optional<std::uint64_t> untilTick) = 0;

  // Starts the PC speaker's tone (kBeepHz for kBeepSeconds) and returns at once.
  virtual void beep() = 0;

  // What the game now waits for (kind none: nothing), each time it changes; a host may offer
  // it to the player as buttons and taps. The game's wait itself goes on as ever.
  virtual void waitOffered(const KeyWait& wait) { (void)wait; }
};

}  // namespace bq
