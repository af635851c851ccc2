#pragma once
// Shows the emulated screen in the window: scaled in one pass straight into the window's own
// pixels, and only the rows that changed since the last frame (a typed letter, a moved cursor,
// the rows that blink) are drawn and sent to the display. A resize, a new window surface or
// a mode switch draws everything again.

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/sdl/frame_scaler.h"
#include "platform/display.h"

namespace bq {

class SdlPresenter {
 public:
  explicit SdlPresenter(SDL_Window* window) : window_(window) {}

  // The window's pixels are lost or the wrong size: draw them all again.
  void redrawAll() { redraw_ = true; }
  // The window was uncovered: send the pixels, which are right, to the display again.
  void repaintAll() { repaint_ = true; }
  // True when the window shows something other than the screen in this blink phase.
  bool outdated(const Display& display, bool blinkOn) const;
  // True when a frame now would change nothing but the blinking rows.
  bool onlyBlinks(const Display& display) const {
    return !redraw_ && !repaint_ && display.generation() == shownGeneration_;
  }
  void present(const Display& display, bool blinkOn);
  // What the last frame sent to the display, in window pixels.
  const std::vector<SDL_Rect>& lastSent() const { return sent_; }

 private:
  SDL_Surface* surface();
  // Renders the rows changed in the display; those that look as they did leave `rows`.
  void renderScreen(const Display& display, bool blinkOn, std::bitset<kScreenHeight>& rows);
  void drawBand(SDL_Surface* s, int firstY, int endY);
  void clearBorders(SDL_Surface* s);

  SDL_Window* window_;
  std::vector<Rgba> screen_ = std::vector<Rgba>(kScreenWidth * kScreenHeight);  // in layout_
  // Changed rows rendered here first, to be compared with what the screen showed.
  static constexpr int kRenderedRows = kCellHeight;
  std::vector<Rgba> rendered_ = std::vector<Rgba>(kRenderedRows * kScreenWidth);
  std::optional<FrameScaler> scaler_;
  PixelLayout layout_;  // the screen is rendered in the layout the scaler writes
  SDL_Rect area_{};     // where the 4:3 picture sits in the window
  // The window surface drawn into: a new one, or another size, is drawn whole.
  SDL_Surface* surface_ = nullptr;
  void* surfacePixels_ = nullptr;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  bool directLayout_ = false;          // the surface's pixels are 32 bits of 8-bit channels
  std::vector<std::uint32_t> band_;    // else a row is scaled here, then converted
  std::uint64_t shownGeneration_ = 0;  // the screen's generation and blink phase shown
  bool shownBlink_ = true;
  bool redraw_ = true;
  bool repaint_ = false;
  std::vector<SDL_Rect> sent_;
};

}  // namespace bq
