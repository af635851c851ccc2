#pragma once
// The game in a web page: the emulated screen drawn into the page's canvas, keys from the
// page's keyboard events, the beep through Web Audio. The game's waits sleep until a key or a
// timer wakes the page (Asyncify), so a page waiting for a key costs next to nothing.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/host.h"

namespace bq {

class WebHost : public Host {
 public:
  // Takes the page's settings: with a fixed time of day (the page's `time` parameter) the
  // clock counts only the game's own delays, as the replay tool's does, so the same keys give
  // the same random draws and the same screens.
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  void attach(Display& display, Keyboard& keyboard) override;
  std::uint64_t ticks() override;
  double timeOfDay() override;
  void pollEvents() override;
  void waitEvent(std::optional<std::uint64_t> untilTick) override;
  void beep() override;
  void waitOffered(const KeyWait& wait) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bq
