#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/sdl_presenter.h"
#include "hosts/sdl/sdl_speaker.h"
#include "hosts/sdl/sdl_window.h"
#include "hosts/sdl/spoken_words.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/pc_facts.h"
#include "records/cp437.h"

namespace bq {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kBlinkPhase = std::chrono::milliseconds(kBlinkPhaseMs);
// However fast the game polls, the window system is asked for events at most this often.
constexpr auto kPumpInterval = std::chrono::microseconds(500);

}  // namespace

// Declared in this order so that the speaker and the window go before SDL itself.
struct SdlHost::Impl {
  explicit Impl(const SdlHostOptions& o) : options(o), window(o.windowSizeFile), speech(o.speak) {}
  SdlHostOptions options;
  SdlWindow window;
  SdlPresenter presenter{window.get()};
  SdlKeys keys;
  SdlSpeaker speaker;
  SpokenWords speech;

  Display* display = nullptr;
  Clock::time_point start = Clock::now();
  Clock::time_point lastPump{};
  Clock::time_point lastPresent{};
  std::optional<Clock::time_point> outdatedSince;  // since when the shown frame is outdated

  bool blinkOnAt(Clock::time_point t) const {
    return blinkShownAt(std::chrono::duration<double, std::milli>(t - start).count());
  }
  bool screenOutdated(Clock::time_point now) const {
    return display && window.drawable() && presenter.outdated(*display, blinkOnAt(now));
  }
  void showIfDue(Clock::time_point now);
  void present(Clock::time_point now);
  void handle(const SDL_Event& e);
  void windowEvent(const SDL_WindowEvent& e);
  void drainEvents();
  std::optional<Clock::time_point> wakeTime(Clock::time_point now,
                                            std::optional<std::uint64_t> untilTick) const;
};

void SdlHost::Impl::showIfDue(Clock::time_point now) {
  if (screenOutdated(now) && now - lastPresent >= window.refreshInterval()) present(now);
}

void SdlHost::Impl::present(Clock::time_point now) {
  const bool phase = blinkOnAt(now);
  // A blink alone does not count against the pace of one frame a refresh: the answer to a key
  // pressed just after a blink need not wait for the next refresh.
  const bool paced = !presenter.onlyBlinks(*display);
  window.showOnce();
  presenter.present(*display, phase);
  if (paced) lastPresent = now;
  outdatedSince.reset();
}

void SdlHost::Impl::windowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      throw ProgramEnd{};
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      window.updateRefresh();
      presenter.redrawAll();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      window.noteSize();
      presenter.redrawAll();
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      presenter.repaintAll();
      break;
    default:
      break;
  }
}

void SdlHost::Impl::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      throw ProgramEnd{};
    case SDL_WINDOWEVENT:
      windowEvent(e.window);
      break;
    case SDL_KEYDOWN:
      // F12, which the game never asks for, switches reading aloud on and off.
      if (e.key.keysym.scancode == SDL_SCANCODE_F12 &&
          !(e.key.keysym.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
        if (!e.key.repeat) speech.toggle();
        break;
      }
      if (keys.keyDown(e.key)) {
        window.toggleFullScreen();
        presenter.redrawAll();
      }
      break;
    case SDL_KEYUP:
      keys.keyUp(e.key);
      break;
    case SDL_TEXTINPUT:
      keys.text(e.text.text);
      break;
    default:
      break;
  }
  keys.syncLocks(false);
}

void SdlHost::Impl::drainEvents() {
  lastPump = Clock::now();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

// When a wait must end even without input: the tick waited for, the next frame or blink due,
// the speaker's next check.
std::optional<Clock::time_point> SdlHost::Impl::wakeTime(
    Clock::time_point now, std::optional<std::uint64_t> untilTick) const {
  std::optional<Clock::time_point> wake;
  auto wakeBy = [&wake](Clock::time_point t) { wake = wake ? std::min(*wake, t) : t; };
  if (untilTick) {
    const std::chrono::duration<double> at(static_cast<double>(*untilTick) / kTicksPerSecond);
    wakeBy(start + std::chrono::ceil<Clock::duration>(at) + std::chrono::microseconds(1));
  }
  if (display && window.drawable()) {
    if (screenOutdated(now)) {
      wakeBy(lastPresent + window.refreshInterval());
    } else if (display->blinkingRows().any()) {
      wakeBy(start + ((now - start) / kBlinkPhase + 1) * kBlinkPhase);
    }
  }
  if (auto check = speaker.nextCheck(now)) wakeBy(*check);
  if (auto check = speech.nextCheck(now)) wakeBy(*check);
  return wake;
}

SdlHost::SdlHost(const SdlHostOptions& options) : impl_(std::make_unique<Impl>(options)) {}

SdlHost::~SdlHost() = default;

void SdlHost::attach(Display& display, Keyboard& keyboard) {
  impl_->display = &display;
  display.setHighContrast(impl_->options.highContrast);
  impl_->start = Clock::now();
  impl_->presenter.redrawAll();
  impl_->keys.attach(keyboard);
}

std::uint64_t SdlHost::ticks() {
  const std::chrono::duration<double> elapsed = Clock::now() - impl_->start;
  return static_cast<std::uint64_t>(elapsed.count() * kTicksPerSecond);
}

double SdlHost::timeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const std::chrono::duration<double> fraction = now - std::chrono::system_clock::from_time_t(t);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         std::clamp(fraction.count(), 0.0, 0.999999);
}

void SdlHost::pollEvents() {
  Impl& d = *impl_;
  const auto now = Clock::now();
  if (now - d.lastPump >= kPumpInterval) d.drainEvents();
  // The game polls between the steps of drawing a screen: a frame shown then would be half
  // drawn, and the finished one would have to wait a refresh for its turn. Only drawing that
  // goes on for longer than a refresh is shown as it goes; the rest shows when the game waits.
  if (d.screenOutdated(now)) {
    if (!d.outdatedSince) d.outdatedSince = now;
    if (now - *d.outdatedSince >= d.window.refreshInterval()) d.showIfDue(now);
  }
  d.speaker.tend(now);
  d.speech.tend();
}

void SdlHost::waitEvent(std::optional<std::uint64_t> untilTick) {
  Impl& d = *impl_;
  auto now = Clock::now();
  d.showIfDue(now);
  d.speaker.tend(now);
  d.speech.tend();
  const auto wake = d.wakeTime(now, untilTick);
  // Events already queued end the wait at once.
  SDL_Event e;
  bool got = false;
  if (!wake) {
    got = SDL_WaitEvent(&e) != 0;
  } else {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count();
    got = SDL_WaitEventTimeout(&e, static_cast<int>(std::clamp<std::int64_t>(ms, 0, 1 << 30))) != 0;
  }
  if (got) d.handle(e);
  d.drainEvents();
  now = Clock::now();
  d.showIfDue(now);
  d.speaker.tend(now);
  d.speech.tend();
}

void SdlHost::beep() {
  impl_->speaker.beep();
}

void SdlHost::waitOffered(const KeyWait& wait) {
  // A wait that ends hands back the one it stood over; only words that change are said.
  impl_->speech.show(cp437ToUtf8(wait.summary));
}

}  // namespace bq
