// The floor the game's window is measured against: the least an SDL2 program can do to show a
// window and answer keys, drawn the same way as the game (SDL's window surface, no OpenGL).
// It waits in SDL_WaitEvent and, for each key, changes the whole frame and sends it.
//
//   bq-window-floor startup        exits at its first frame (hyperfine times the process)
//   bq-window-floor keys [SIZE]    sends itself keys from a second thread as bq-window-bench
//                                  does and prints "key floor MILLISECONDS" for each, then
//                                  "memory KIB" (peak resident size). SIZE is WIDTHxHEIGHT or
//                                  "fullscreen"; 1280x960 when not given.
//   bq-window-floor blink          blinks a band of one text row's height across the window at
//                                  the game's blink rate until closed, for its idle CPU beside
//                                  the game's.

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "peak_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kKeys = 60;
constexpr int kBlinkMs = 263;

struct Shared {
  std::mutex lock;
  std::condition_variable changed;
  bool ready = false;  // the window has its size and a frame
  bool keyOut = false;
  Clock::time_point sentAt{};
  std::optional<double> latencyMs;
};

// A whole frame of one colour, sent to the display.
void drawFrame(SDL_Window* window, int step) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s) return;
  const auto level = static_cast<Uint8>(40 + (step * 37) % 200);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, level, 0, 255 - level));
  SDL_UpdateWindowSurface(window);
}

void sendKeys(Shared& shared) {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> pause(20, 60);
  for (int i = 0; i < kKeys; ++i) {
    {
      std::unique_lock<std::mutex> hold(shared.lock);
      shared.changed.wait(hold, [&] { return shared.ready && !shared.keyOut; });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    e.key.keysym.sym = SDLK_a;
    std::unique_lock<std::mutex> hold(shared.lock);
    shared.keyOut = true;
    shared.latencyMs.reset();
    shared.sentAt = Clock::now();
    SDL_PushEvent(&e);
    shared.changed.wait(hold, [&] { return shared.latencyMs.has_value(); });
    std::printf("key\tfloor\t%.3f\n", *shared.latencyMs);
    shared.keyOut = false;
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// Waits for events; a key changes the whole frame, a blink (in blink mode) one block.
int loop(SDL_Window* window, Shared& shared, bool blink, int wantW, int wantH) {
  int step = 0;
  bool blinkOn = true;
  for (;;) {
    SDL_Event e;
    const bool got = blink ? SDL_WaitEventTimeout(&e, kBlinkMs) != 0 : SDL_WaitEvent(&e) != 0;
    if (!got && blink) {
      SDL_Surface* s = SDL_GetWindowSurface(window);
      if (!s) continue;
      blinkOn = !blinkOn;
      // One text row's band across the window: what the game sends for a blinking row.
      const SDL_Rect block{0, s->h / 2, s->w, s->h / 25 + 2};
      SDL_FillRect(s, &block, SDL_MapRGB(s->format, blinkOn ? 170 : 0, 170, 170));
      SDL_UpdateWindowSurfaceRects(window, &block, 1);
      continue;
    }
    if (!got || e.type == SDL_QUIT) return 0;
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
      drawFrame(window, step);
      int w = 0, h = 0;
      SDL_GetWindowSizeInPixels(window, &w, &h);
      std::lock_guard<std::mutex> hold(shared.lock);
      shared.ready = wantW == 0 || (w == wantW && h == wantH);
      shared.changed.notify_all();
    } else if (e.type == SDL_KEYDOWN) {
      drawFrame(window, ++step);
      std::lock_guard<std::mutex> hold(shared.lock);
      if (shared.keyOut && !shared.latencyMs) {
        shared.latencyMs =
            std::chrono::duration<double, std::milli>(Clock::now() - shared.sentAt).count();
      }
      shared.changed.notify_all();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  const std::string size = argc >= 3 ? argv[2] : "1280x960";
  int w = 1280, h = 960;
  const bool full = size == "fullscreen";
  if ((mode != "startup" && mode != "keys" && mode != "blink") ||
      (!full && std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2)) {
    std::fprintf(stderr,
                 "usage: bq-window-floor startup | keys [WIDTHxHEIGHT|fullscreen] | blink\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bq-window-floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                       SDL_WINDOW_RESIZABLE | (full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window) {
    std::fprintf(stderr, "bq-window-floor: %s\n", SDL_GetError());
    return 1;
  }
  drawFrame(window, 0);
  if (mode == "startup") return 0;  // the first frame is on the display
  int wantW = full ? 0 : w, wantH = full ? 0 : h;
  SDL_Rect bounds{};
  if (full && SDL_GetDisplayBounds(0, &bounds) == 0) wantW = bounds.w, wantH = bounds.h;
  Shared shared;
  {
    int cw = 0, ch = 0;
    SDL_GetWindowSizeInPixels(window, &cw, &ch);
    shared.ready = cw == wantW && ch == wantH;
  }
  std::thread sender;
  if (mode == "keys") sender = std::thread(sendKeys, std::ref(shared));
  const int status = loop(window, shared, mode == "blink", wantW, wantH);
  if (sender.joinable()) sender.join();
  if (mode == "keys") std::printf("memory %ld\n", bq::peakResidentKib());
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
