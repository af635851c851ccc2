#pragma once
// The window's life: SDL's video started, the window created, shown with its first frame, put
// into full screen and back, and its display's refresh rate.

#include <SDL.h>

#include <chrono>

#include "hosts/sdl/sdl_handles.h"

namespace bq {

// The largest 4:3 rectangle centred in width x height.
SDL_Rect fitFourByThree(int width, int height);

class SdlWindow {
 public:
  // Starts SDL's video and creates the window, hidden until its first frame; throws FatalError
  // when there is no display to open it on.
  SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* get() const { return window_.get(); }
  // Shows the window the first time; its first frame follows at once.
  void showOnce();
  // False while minimised or hidden by the user: a game waiting there draws nothing.
  bool drawable() const;
  void toggleFullScreen();
  // The display's refresh interval, read again when the window moves to another display.
  std::chrono::steady_clock::duration refreshInterval() const { return refreshInterval_; }
  void updateRefresh();

 private:
  void createWindow();
  void fitBorders();

  SdlLibrary video_;
  WindowHandle window_;
  SDL_Rect usable_{};
  bool shown_ = false;
  std::chrono::steady_clock::duration refreshInterval_ = std::chrono::microseconds(16667);
};

}  // namespace bq
