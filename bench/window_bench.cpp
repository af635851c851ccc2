// The game in its real window, timed from inside: the same game code and window host as the
// game, with every frame the host presents passing through here first (the link wraps
// SDL_UpdateWindowSurfaceRects), so the times end when a frame has gone to the display.
//
//   bq-window-bench startup        runs the game and exits at the title's first frame,
//                                  printing the milliseconds from main to the window being
//                                  open, to the title drawn and to its frame:
//                                  "window MS title MS frame MS"; hyperfine times it from the
//                                  start of the process.
//   bq-window-bench keys [SIZE]    plays a gameboard game by sending key events to the window
//                                  and prints, for each key, the time to the frame that shows
//                                  it: "key LABEL MILLISECONDS", one a line, then the peak
//                                  resident size: "memory KIB". SIZE is WIDTHxHEIGHT, the
//                                  window's size from its first frame on, or "fullscreen".
// Run it in the game's data folder. As the game, it opens its window at the size kept in
// $XDG_STATE_HOME/bible-quiz/window-size (window-times.sh gives it one of its own).

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/window_state.h"
#include "peak_memory.h"

namespace bq {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t, Clock::time_point now = Clock::now()) {
  return std::chrono::duration<double, std::milli>(now - t).count();
}

// What the game is doing, as the host sees it; shared with the thread that sends keys.
struct Watch {
  std::mutex lock;
  std::condition_variable changed;
  Display* display = nullptr;
  Clock::time_point mainStart = Clock::now();
  bool startupMode = false;
  bool titleDrawn = false;
  double windowOpenMs = 0;
  double titleDrawnMs = 0;

  // The screen's generation when the game last waited, and when a frame last showed it: the
  // sending thread reads these, never the display itself.
  bool atKeyWait = false;
  std::uint64_t waitGeneration = 0;
  std::uint64_t presentedGeneration = 0;
  Clock::time_point presentedAt{};
  // The key on its way: sent at sentAt when the screen was at generation sentGeneration; the
  // screen that answers it is the one at the game's next wait after the screen changed.
  bool keyOut = false;
  Clock::time_point sentAt{};
  std::uint64_t sentGeneration = 0;
  std::optional<std::uint64_t> answerGeneration;
  std::optional<double> latencyMs;
  bool ended = false;
  // The window's size asked for, and whether its frames have it yet.
  std::optional<std::pair<int, int>> wantedSize;
  bool wantFullScreen = false;
  bool sizeRequested = false;
  bool sized = true;
};

Watch watch;

// A host that passes everything to the window host and notes when the game waits.
class WatchingHost : public Host {
 public:
  explicit WatchingHost(Host& inner) : inner_(inner) {}
  void attach(Display& display, Keyboard& keyboard) override {
    watch.display = &display;
    inner_.attach(display, keyboard);
  }
  std::uint64_t ticks() override { return inner_.ticks(); }
  double timeOfDay() override { return inner_.timeOfDay(); }
  void pollEvents() override { inner_.pollEvents(); }
  void waitEvent(std::optional<std::uint64_t> untilTick) override {
    {
      std::lock_guard<std::mutex> hold(watch.lock);
      // The title's first delay comes once its picture is drawn.
      if (untilTick && !watch.titleDrawn) {
        watch.titleDrawn = true;
        watch.titleDrawnMs = msSince(watch.mainStart);
      }
      watch.atKeyWait = !untilTick;
      watch.waitGeneration = watch.display->generation();
      if (watch.keyOut && !watch.answerGeneration && watch.waitGeneration != watch.sentGeneration) {
        watch.answerGeneration = watch.waitGeneration;
        // A check point on the way may have shown it already.
        if (watch.presentedGeneration == watch.waitGeneration) {
          watch.latencyMs = msSince(watch.sentAt, watch.presentedAt);
          watch.keyOut = false;
        }
      }
    }
    watch.changed.notify_all();
    inner_.waitEvent(untilTick);
  }
  void beep() override { inner_.beep(); }

 private:
  Host& inner_;
};

// Puts the window at the size asked for, after its first frame, and notes when a frame has it.
void sizeWindow(SDL_Window* window) {
  if (!watch.sizeRequested) {
    watch.sizeRequested = true;
    if (watch.wantFullScreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (watch.wantedSize)
      SDL_SetWindowSize(window, watch.wantedSize->first, watch.wantedSize->second);
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  SDL_Rect bounds{};
  if (watch.wantFullScreen &&
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
    watch.sized = w == bounds.w && h == bounds.h;
  } else if (watch.wantedSize) {
    watch.sized = w == watch.wantedSize->first && h == watch.wantedSize->second;
  }
}

void presented(SDL_Window* window) {
  const auto now = Clock::now();
  if (watch.startupMode) {
    if (!watch.titleDrawn) return;
    std::printf("window %.3f title %.3f frame %.3f\n", watch.windowOpenMs, watch.titleDrawnMs,
                msSince(watch.mainStart, now));
    std::fflush(stdout);
    _exit(0);
  }
  {
    std::lock_guard<std::mutex> hold(watch.lock);
    if (!watch.sized || !watch.sizeRequested) sizeWindow(window);
    watch.presentedGeneration = watch.display->generation();
    watch.presentedAt = now;
    if (watch.keyOut && watch.answerGeneration &&
        watch.presentedGeneration >= *watch.answerGeneration) {
      watch.latencyMs = msSince(watch.sentAt, now);
      watch.keyOut = false;
    }
  }
  watch.changed.notify_all();
}

struct KeyStep {
  const char* label;
  SDL_Scancode scancode;
  SDL_Keycode sym;
  const char* text;  // what a typing key types; nullptr for other keys
};

KeyStep typing(const char* label, char c, const char* text) {
  const auto sc = static_cast<SDL_Scancode>(
      c >= 'a' && c <= 'z' ? SDL_SCANCODE_A + (c - 'a')
                           : (c == '0' ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + (c - '1')));
  return {label, sc, static_cast<SDL_Keycode>(c), text};
}

std::vector<KeyStep> gameboardGame() {
  static const char* const kLetters[] = {"a", "n", "x", "y", "z", "e", "s"};
  std::vector<KeyStep> k;
  k.push_back({"title to registration", SDL_SCANCODE_SPACE, SDLK_SPACE, " "});
  k.push_back(typing("number of players to name", '1', "1"));
  for (const char* l : kLetters) k.push_back(typing("letter of a name", l[0], l));
  for (int i = 0; i < 4; ++i)
    k.push_back({"backspace in a name", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, nullptr});
  k.push_back({"name to game choice", SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr});
  k.push_back(typing("game choice to board", '1', "1"));
  const std::pair<SDL_Scancode, SDL_Keycode> arrows[] = {{SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                                                         {SDL_SCANCODE_DOWN, SDLK_DOWN},
                                                         {SDL_SCANCODE_LEFT, SDLK_LEFT},
                                                         {SDL_SCANCODE_UP, SDLK_UP}};
  // Four of each arrow bring the cursor back to the first cell.
  for (const auto& [sc, sym] : arrows) {
    for (int i = 0; i < 4; ++i) k.push_back({"board cursor", sc, sym, nullptr});
  }
  for (int i = 0; i < 4; ++i) {
    k.push_back({"board to quit prompt", SDL_SCANCODE_F10, SDLK_F10, nullptr});
    k.push_back(typing("quit prompt (n) to board", 'n', "n"));
  }
  // Five questions from the first row's cells 2, 3, 4, 5 and 1, answered a.
  for (int i = 0; i < 5; ++i) {
    k.push_back({"board cursor", SDL_SCANCODE_RIGHT, SDLK_RIGHT, nullptr});
    k.push_back({"board to question", SDL_SCANCODE_INSERT, SDLK_INSERT, nullptr});
    k.push_back(typing("answer to feedback", 'a', "a"));
    k.push_back({"feedback to journey board", SDL_SCANCODE_SPACE, SDLK_SPACE, " "});
    k.push_back({"journey board to board", SDL_SCANCODE_SPACE, SDLK_SPACE, " "});
  }
  // A new round redraws the whole board, the largest change a key makes there.
  for (int i = 0; i < 2; ++i) {
    k.push_back({"board new round (F2)", SDL_SCANCODE_F2, SDLK_F2, nullptr});
  }
  k.push_back({"board to quit prompt", SDL_SCANCODE_F10, SDLK_F10, nullptr});
  k.push_back(typing("quit prompt (y) to results", 'y', "y"));
  return k;
}

void push(const KeyStep& step, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = step.scancode;
  e.key.keysym.sym = step.sym;
  e.key.keysym.mod = KMOD_NONE;
  SDL_PushEvent(&e);
  if (down && step.text) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::strncpy(t.text.text, step.text, sizeof t.text.text - 1);
    SDL_PushEvent(&t);
  }
}

// Sends each key once the game waits for one with its screen shown, at a random moment so
// that keys fall anywhere in the blink and refresh cycles, and notes how long its frame took.
void sendKeys(const std::vector<KeyStep>& steps) {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> pause(20, 60);
  for (const KeyStep& step : steps) {
    std::unique_lock<std::mutex> hold(watch.lock);
    auto ready = [] {
      return watch.ended ||
             (watch.atKeyWait && watch.sized && watch.presentedGeneration == watch.waitGeneration);
    };
    for (;;) {
      watch.changed.wait(hold, ready);
      if (watch.ended) return;
      hold.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
      hold.lock();
      if (ready()) break;
    }
    watch.keyOut = true;
    watch.answerGeneration.reset();
    watch.latencyMs.reset();
    watch.sentGeneration = watch.waitGeneration;
    watch.sentAt = Clock::now();
    push(step, true);
    push(step, false);
    const bool answered = watch.changed.wait_for(
        hold, std::chrono::seconds(5), [] { return watch.ended || watch.latencyMs.has_value(); });
    if (watch.ended) return;
    if (!answered) {
      std::fprintf(stderr, "bq-window-bench: no frame answered the key for %s\n", step.label);
      std::fflush(stderr);
      _exit(1);
    }
    std::printf("key\t%s\t%.3f\n", step.label, *watch.latencyMs);
    std::fflush(stdout);
    watch.keyOut = false;
  }
  // The results' key ends the game.
  std::unique_lock<std::mutex> hold(watch.lock);
  watch.changed.wait(hold, [] { return watch.ended || watch.atKeyWait; });
  hold.unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  push({"results to the end", SDL_SCANCODE_SPACE, SDLK_SPACE, " "}, true);
}

int run(bool startup, const std::string& size) {
  watch.startupMode = startup;
  int w = 0, h = 0;
  if (size == "fullscreen") {
    watch.wantFullScreen = true;
    watch.sized = false;
  } else if (std::sscanf(size.c_str(), "%dx%d", &w, &h) == 2) {
    watch.wantedSize = std::pair{w, h};
    watch.sized = false;
  } else {
    watch.sizeRequested = true;  // the window as it opens
  }
  // As the game's main: the window opens at the size kept in the state folder.
  SdlHostOptions options;
  options.windowSizeFile = windowSizeFile(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  SdlHost window(options);
  watch.windowOpenMs = msSince(watch.mainStart);
  WatchingHost host(window);
  Platform pc(host);
  Game game(pc);
  std::thread sender;
  if (!startup) sender = std::thread(sendKeys, gameboardGame());
  int status = 0;
  try {
    playGame(game);
  } catch (const ProgramEnd&) {
  } catch (const FatalError& e) {
    std::fprintf(stderr, "bq-window-bench: %s\n", e.what());
    status = 1;
  }
  {
    std::lock_guard<std::mutex> hold(watch.lock);
    watch.ended = true;
  }
  watch.changed.notify_all();
  if (sender.joinable()) sender.join();
  if (!startup) std::printf("memory %ld\n", peakResidentKib());
  return status;
}

}  // namespace
}  // namespace bq

// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" int __real_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects,
                                                   int count);
extern "C" int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects,
                                                   int count) {
  const int status = __real_SDL_UpdateWindowSurfaceRects(window, rects, count);
  if (bq::watch.display) bq::presented(window);
  return status;
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if ((mode != "startup" || argc != 2) && (mode != "keys" || argc > 3)) {
    std::fprintf(stderr,
                 "usage: bq-window-bench startup | keys [WIDTHxHEIGHT|fullscreen]   (in the "
                 "game's data folder)\n");
    return 2;
  }
  try {
    return bq::run(mode == "startup", argc == 3 ? argv[2] : "");
  } catch (const bq::FatalError& e) {
    std::fprintf(stderr, "bq-window-bench: %s\n", e.what());
    return 1;
  }
}
