#pragma once
// The PC speaker's beep, played through SDL's audio. The device opens at the first beep and
// closes a while after the last: an open device keeps a thread busy, which a game waiting for
// a key should not pay for.

#include <chrono>
#include <optional>

#include "hosts/sdl/sdl_handles.h"

namespace bq {

class SdlSpeaker {
 public:
  using Clock = std::chrono::steady_clock;

  SdlSpeaker() = default;
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Queues the tone (about 800 Hz, 0.25 s); silent where there is no sound device.
  void beep();
  // Closes the device once it has been quiet for a while.
  void tend(Clock::time_point now);
  // When tend next has something to do; nothing while the device is closed.
  std::optional<Clock::time_point> nextCheck(Clock::time_point now) const;

 private:
  bool open();

  bool audioStarted_ = false;
  bool failed_ = false;
  AudioDevice device_;
  int rate_ = 0;
  Clock::time_point idleAt_{};
};

}  // namespace bq
