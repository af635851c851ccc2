// The window host with what a desktop may throw at it: the window closed during any wait, no
// display, no sound device, characters the code page lacks, keys held down. SDL's dummy video
// driver stands in for a desktop, and events are put on SDL's queue as the desktop would.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

// SDL's start may leave a D-Bus connection's buffers behind, in a thread of the system's D-Bus
// library (more often on a busy machine); under LeakSanitizer that is not ours to report.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming): the sanitizer's hook
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace bq {
namespace {

// Sets environment variables for one test and puts them back after it.
class Environment {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr, old ? old : ""});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) {
        setenv(it->name.c_str(), it->value.c_str(), 1);
      } else {
        unsetenv(it->name.c_str());
      }
    }
  }

 private:
  struct Saved {
    std::string name;
    bool had;
    std::string value;
  };
  std::vector<Saved> saved_;
};

struct Window : ::testing::Test {
  Environment env;
  void SetUp() override {
    env.set("SDL_VIDEODRIVER", "dummy");
    env.set("SDL_AUDIODRIVER", "no-such-sound");  // no sound device at all
  }
  // Waits, as the game's waiting loops do, until SDL's queue has been handled.
  static void settle(Host& host) { host.waitEvent(host.ticks()); }
};

void pushWindowClose() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = 1;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST_F(Window, ClosingItEndsTheProgramFromEveryKindOfWait) {
  struct Case {
    const char* what;
    void (*close)();
    void (*wait)(Host&);
  };
  const std::vector<Case> cases = {
      {"close button, key wait", pushWindowClose, [](Host& h) { h.waitEvent(std::nullopt); }},
      {"close button, delay", pushWindowClose,
       [](Host& h) { h.waitEvent(h.ticks() + 18); }},  // a second
      {"quit, key wait", pushQuit, [](Host& h) { h.waitEvent(std::nullopt); }},
      {"quit, poll", pushQuit,
       [](Host& h) {
         // Polls look at the queue every half millisecond; two seconds of them must see it.
         for (int i = 0; i < 2000; ++i) {
           h.pollEvents();
           SDL_Delay(1);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SdlHost host;
    Platform pc(host);
    settle(host);
    c.close();
    EXPECT_THROW(c.wait(host), ProgramEnd);
  }
}

TEST_F(Window, WithoutADisplayTheProgramSaysSo) {
  env.set("SDL_VIDEODRIVER", nullptr);
  env.set("DISPLAY", nullptr);
  env.set("WAYLAND_DISPLAY", nullptr);
  try {
    SdlHost host;
    FAIL() << "a window opened without a display";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot open a window: no display to show it on (neither DISPLAY nor "
              "WAYLAND_DISPLAY is set)");
  }
}

TEST_F(Window, WithoutASoundDeviceBeepsAreSilent) {
  SdlHost host;
  Platform pc(host);
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(pc.console.beep());
  EXPECT_NO_THROW(pc.console.delaySeconds(0.1));
}

TEST_F(Window, WithoutASoundDeviceTheSoundLibrarySaysNothing) {
  // ALSA without a configuration has no default device, wherever the test runs; unless told
  // otherwise it reports that on stderr at the first beep.
  char config[] = "/tmp/bq-alsa-XXXXXX";
  const int fd = mkstemp(config);
  ASSERT_GE(fd, 0);
  close(fd);
  env.set("SDL_AUDIODRIVER", "alsa");
  env.set("ALSA_CONFIG_PATH", config);
  {
    SdlHost host;
    Platform pc(host);
    ::testing::internal::CaptureStderr();
    pc.console.beep();
    pc.console.delaySeconds(0.1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
  unlink(config);
}

TEST_F(Window, CharactersTheCodePageLacksAreNotTyped) {
  SdlHost host;
  Platform pc(host);
  settle(host);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "a\xE2\x98\x83\xC3\xA9\xF0\x9F\x98\x80z", sizeof e.text.text);  // a☃é😀z
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  settle(host);
  std::string typed;
  while (auto k = pc.keyboard.take()) typed += static_cast<char>(k->ch);
  EXPECT_EQ(typed, "a\x82z");
}

TEST_F(Window, AHeldKeyRepeatsIntoTheBufferWhichKeeps15) {
  SdlHost host;
  Platform pc(host);
  settle(host);
  for (int i = 0; i < 40; ++i) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.repeat = i > 0;
    e.key.keysym.scancode = SDL_SCANCODE_DOWN;
    e.key.keysym.sym = SDLK_DOWN;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  settle(host);
  EXPECT_EQ(pc.keyboard.buffered(), kKeyBufferSize);
  const auto k = pc.keyboard.take();
  ASSERT_TRUE(k);
  EXPECT_EQ(k->scan, scan::kDown);
}

}  // namespace
}  // namespace bq
