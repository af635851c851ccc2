#pragma once
// The game's window: shows the emulated screen as a PC monitor did (4:3, sharp pixels), turns
// the user's keys into PC key presses and plays the speaker's beep.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host.h"

namespace bq {

// The player's choices for the window, from the launcher's switches.
struct SdlHostOptions {
  bool speak = false;         // read the screens' words aloud from the start (F12 toggles)
  bool highContrast = false;  // lighter shades of the colours hard to read on black
  // Where the window's size is kept between games (windowSizeFile); empty: not kept.
  std::string windowSizeFile;
};

class SdlHost : public Host {
 public:
  // Opens the window; throws FatalError when there is no display to open it on.
  explicit SdlHost(const SdlHostOptions& options = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void attach(Display& display, Keyboard& keyboard) override;
  std::uint64_t ticks() override;
  double timeOfDay() override;
  // Both throw ProgramEnd when the window is closed.
  void pollEvents() override;
  void waitEvent(std::optional<std::uint64_t> untilTick) override;
  void beep() override;
  // Reads the wait's words aloud when reading aloud is on.
  void waitOffered(const KeyWait& wait) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bq
