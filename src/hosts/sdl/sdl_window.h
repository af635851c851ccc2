#pragma once
// The window's life: SDL's video started, the window created at the size the player last left
// it at (or the game's own), shown with its first frame, put into full screen and back, its
// display's refresh rate, and its size kept for the next game when it closes.

#include <SDL.h>

#include <chrono>
#include <string>

#include "hosts/sdl/sdl_handles.h"
#include "hosts/sdl/window_state.h"

namespace bq {

// The largest 4:3 rectangle centred in width x height.
SDL_Rect fitFourByThree(int width, int height);

class SdlWindow {
 public:
  // Starts SDL's video and creates the window, hidden until its first frame, at the size kept in
  // sizeFile (none when empty); throws FatalError when there is no display to open it on.
  explicit SdlWindow(std::string sizeFile = {});
  // Keeps the window's size when the player changed it.
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* get() const { return window_.get(); }
  // Shows the window the first time; its first frame follows at once.
  void showOnce();
  // False while minimised or hidden by the user: a game waiting there draws nothing.
  bool drawable() const;
  void toggleFullScreen();
  // Notes the size the window has now, when it is an ordinary window (not full screen,
  // maximised or minimised): the size to keep.
  void noteSize();
  // The display's refresh interval, read again when the window moves to another display.
  std::chrono::steady_clock::duration refreshInterval() const { return refreshInterval_; }
  void updateRefresh();

 private:
  void createWindow();
  void fitBorders();
  void keepSize();

  SdlLibrary video_;
  WindowHandle window_;
  SDL_Rect usable_{};
  bool shown_ = false;
  std::string sizeFile_;
  WindowSize openedSize_;  // as the player first saw it
  WindowSize windowedSize_;
  std::chrono::steady_clock::duration refreshInterval_ = std::chrono::microseconds(16667);
};

}  // namespace bq
