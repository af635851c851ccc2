#include "hosts/sdl/sdl_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/sdl/window_icon.h"
#include "hosts/sdl/x11_errors.h"
#include "platform/console.h"

namespace bq {

namespace {

constexpr int kPreferredWidth = 1280;
constexpr int kPreferredHeight = 960;

[[noreturn]] void fail(const std::string& why) {
  throw FatalError("cannot open a window: " + why);
}

// Chooses SDL's video driver and how it draws, before SDL starts.
void chooseDriver() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Without a display SDL would fall back to an offscreen driver and run the game unseen.
  // SDL_VIDEODRIVER still has the last word.
  if (!std::getenv("SDL_VIDEODRIVER")) {
    if (!x11 && !wayland)
      fail("no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
  }
  // A quiz waits for its players: let the screen saver and the compositor work as usual.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

// What SDL_Init starts, once the driver is chosen.
Uint32 videoOnChosenDriver() {
  chooseDriver();
  tolerateEventsToClosedWindows();
  return SDL_INIT_VIDEO;
}

std::string displayNames() {
  std::string names;
  if (const char* x11 = std::getenv("DISPLAY")) names += std::string(" (DISPLAY=") + x11 + ")";
  if (const char* wl = std::getenv("WAYLAND_DISPLAY"))
    names += std::string(" (WAYLAND_DISPLAY=") + wl + ")";
  return names;
}

// The game's own icon, for the task bar and Alt+Tab; a window without one still plays.
void setIcon(SDL_Window* window) {
  std::vector<std::uint8_t> pixels(windowIconPixels().begin(), windowIconPixels().end());
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWindowIconSize, kWindowIconSize, 32,
                                         kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

SDL_Rect fitFourByThree(int width, int height) {
  int w = width;
  int h = width * 3 / 4;
  if (h > height) {
    h = height;
    w = height * 4 / 3;
  }
  return {(width - w) / 2, (height - h) / 2, w, h};
}

SdlWindow::SdlWindow(std::string sizeFile)
    : video_(videoOnChosenDriver()), sizeFile_(std::move(sizeFile)) {
  if (!video_.started()) fail(SDL_GetError() + displayNames());
  // The host writes the window's pixels itself. X has a frame buffer of its own for that; SDL
  // would otherwise put OpenGL behind it, which costs 80 MB under a software OpenGL for a few
  // frames a second. Wayland has none, and SDL's own way there stays.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The game has no use for the mouse; its movements should not wake a waiting game.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  createWindow();
  updateRefresh();
  SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
  keepSize();
}

// The window as the player left it last time, as far as the desktop allows; the first time 4:3,
// as large as the desktop allows up to 1280x960. Opened at once at the size it is played at, it
// never holds the pixels of a larger window.
void SdlWindow::createWindow() {
  usable_ = {0, 0, kPreferredWidth, kPreferredHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable_) != 0)
    usable_ = {0, 0, kPreferredWidth, kPreferredHeight};
  const SDL_Rect preferred =
      fitFourByThree(std::min(usable_.w, kPreferredWidth), std::min(usable_.h, kPreferredHeight));
  WindowSize size{preferred.w, preferred.h};
  if (const auto kept = sizeFile_.empty() ? std::nullopt : readWindowSize(sizeFile_)) {
    if (const auto fitted = fitOnDesktop(*kept, {usable_.w, usable_.h})) size = *fitted;
  }
  window_.reset(SDL_CreateWindow(
      "Bible Quiz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  if (!window_) fail(SDL_GetError());
  openedSize_ = windowedSize_ = size;
  setIcon(get());
  SDL_SetWindowMinimumSize(get(), kMinimumWindowSize.width, kMinimumWindowSize.height);
}

void SdlWindow::showOnce() {
  if (shown_) return;
  shown_ = true;
  SDL_ShowWindow(get());
  fitBorders();
}

// Once shown, the window manager's borders are known: shrink the window, in the same shape, if
// they would push it off the desktop.
void SdlWindow::fitBorders() {
  int w = 0, h = 0;
  SDL_GetWindowSize(get(), &w, &h);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(get(), &top, &left, &bottom, &right) != 0) return;
  if (w + left + right <= usable_.w && h + top + bottom <= usable_.h) return;
  if (const auto fitted =
          fitOnDesktop({w, h}, {usable_.w - left - right, usable_.h - top - bottom})) {
    SDL_SetWindowSize(get(), fitted->width, fitted->height);
    SDL_SetWindowPosition(get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    openedSize_ = windowedSize_ = *fitted;
  }
}

void SdlWindow::noteSize() {
  constexpr Uint32 kNotOrdinary =
      SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
  if (SDL_GetWindowFlags(get()) & kNotOrdinary) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(get(), &w, &h);
  if (w >= kMinimumWindowSize.width && h >= kMinimumWindowSize.height) windowedSize_ = {w, h};
}

// Only a size the player chose is kept: a game left at the size it opened at writes nothing, and
// the next one is sized afresh for its desktop.
void SdlWindow::keepSize() {
  if (sizeFile_.empty() || !shown_) return;
  noteSize();
  if (windowedSize_ == openedSize_) return;
  try {
    writeWindowSize(sizeFile_, windowedSize_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bible-quiz: the window's size is not kept for the next game: %s\n",
                 e.what());
  }
}

bool SdlWindow::drawable() const {
  return !shown_ || !(SDL_GetWindowFlags(get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

void SdlWindow::toggleFullScreen() {
  noteSize();
  const bool full = SDL_GetWindowFlags(get()) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::updateRefresh() {
  SDL_DisplayMode mode{};
  int hz = 0;
  const int index = SDL_GetWindowDisplayIndex(get());
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0) hz = mode.refresh_rate;
  if (hz <= 0) hz = 60;
  refreshInterval_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / hz));
}

}  // namespace bq
