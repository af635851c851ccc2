/*
 * Sounds a square wave by queueing samples on an SDL audio device that opens on demand. beep
 * queues one tone and sets idleAt_ to the expected end of the queued sound plus the linger. tend
 * closes the device once that moment has passed and the queue is empty, and nextCheck tells when
 * to call it.
 */
#include "hosts/sdl/sdl_speaker.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/sdl/alsa_quiet.h"
#include "platform/pc_facts.h"

namespace bq {

namespace {

constexpr std::int16_t kBeepLevel = 6000;
// The device stays open this long after the last beep.
constexpr auto kAudioLinger = std::chrono::seconds(5);

}  // namespace

SdlSpeaker::~SdlSpeaker() {
  // The device must be closed while its subsystem still runs, and members are destroyed only after
  // this body.
  device_.close();
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSpeaker::open() {
  if (device_) return true;
  if (failed_) return false;
  if (!audioStarted_) {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failed_ = true;
      return false;
    }
    audioStarted_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // Only the rate may differ from the request, so beep can count on 16-bit mono and needs just
  // rate_.
  device_ =
      AudioDevice(SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE));
  if (!device_) {
    failed_ = true;
    return false;
  }
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_.id(), 0);
  return true;
}

void SdlSpeaker::beep() {
  if (!open()) return;
  const int samples = static_cast<int>(rate_ * kBeepSeconds);
  // A player hammering a wrong key should not build up minutes of beeping.
  if (SDL_GetQueuedAudioSize(device_.id()) > static_cast<Uint32>(rate_) * sizeof(std::int16_t))
    return;
  std::vector<std::int16_t> wave(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    // Counts half periods, even ones high: at 48000 samples a second and 800 Hz, samples 0 to 29
    // give 0 and 30 to 59 give 1.
    const bool high = (static_cast<std::int64_t>(i) * 2 * kBeepHz / rate_) % 2 == 0;
    wave[static_cast<std::size_t>(i)] = high ? kBeepLevel : -kBeepLevel;
  }
  SDL_QueueAudio(device_.id(), wave.data(),
                 static_cast<Uint32>(wave.size() * sizeof(std::int16_t)));
  const std::chrono::duration<double> queued(
      static_cast<double>(SDL_GetQueuedAudioSize(device_.id())) / (rate_ * sizeof(std::int16_t)));
  idleAt_ = Clock::now() + std::chrono::ceil<Clock::duration>(queued) + kAudioLinger;
}

void SdlSpeaker::tend(Clock::time_point now) {
  if (device_ && now >= idleAt_ && SDL_GetQueuedAudioSize(device_.id()) == 0) device_.close();
}

std::optional<SdlSpeaker::Clock::time_point> SdlSpeaker::nextCheck(Clock::time_point now) const {
  if (!device_) return std::nullopt;
  // idleAt_ can pass while sound is still queued; the 50 ms floor then keeps the caller from
  // waking over and over.
  return std::max(idleAt_, now + std::chrono::milliseconds(50));
}

}  // namespace bq
