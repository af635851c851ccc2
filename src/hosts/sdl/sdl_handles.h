#pragma once
// Owners of SDL's objects, so that each is freed once, in the right order, however the window
// host is left.

#include <SDL.h>

#include <memory>

namespace bq {

// SDL started (SDL_Init) for as long as it lives.
class SdlLibrary {
 public:
  // False when SDL could not start; SDL_GetError says why.
  explicit SdlLibrary(Uint32 subsystems) : started_(SDL_Init(subsystems) == 0) {}
  ~SdlLibrary() {
    if (started_) SDL_Quit();
  }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
  bool started() const { return started_; }

 private:
  bool started_;
};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;

// An open audio device.
class AudioDevice {
 public:
  AudioDevice() = default;
  explicit AudioDevice(SDL_AudioDeviceID id) : id_(id) {}
  ~AudioDevice() { close(); }
  AudioDevice(AudioDevice&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  AudioDevice& operator=(AudioDevice&& other) noexcept {
    if (this != &other) {
      close();
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  SDL_AudioDeviceID id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void close() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    id_ = 0;
  }

 private:
  SDL_AudioDeviceID id_ = 0;
};

}  // namespace bq
