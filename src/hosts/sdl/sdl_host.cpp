#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_keys.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"

namespace bq {

namespace {

using Clock = std::chrono::steady_clock;

// The monitor blinks text at about 1.9 Hz: each phase lasts this long.
constexpr auto kBlinkPhase = std::chrono::milliseconds(263);
// However fast the game polls, the window system is asked for events at most this often.
constexpr auto kPumpInterval = std::chrono::microseconds(500);

constexpr int kPreferredWidth = 1280;
constexpr int kPreferredHeight = 960;

constexpr int kBeepHz = 800;
constexpr double kBeepSeconds = 0.25;
constexpr std::int16_t kBeepLevel = 6000;
// The audio device stays open this long after the last beep; an open device keeps a thread
// busy, which a game waiting for a key should not pay for.
constexpr auto kAudioLinger = std::chrono::seconds(5);

SDL_Rect fitFourByThree(int width, int height) {
  int w = width;
  int h = width * 3 / 4;
  if (h > height) {
    h = height;
    w = height * 4 / 3;
  }
  return {(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace

struct SdlHost::Impl {
  ~Impl();
  void open();

  void handle(const SDL_Event& e);
  void drainEvents();

  bool blinkOnAt(Clock::time_point t) const { return ((t - start) / kBlinkPhase) % 2 == 0; }
  bool somethingBlinks() const { return display->hasBlinkingContent() || display->cursorShown(); }
  // A minimised or hidden window is not drawn: a game waiting there costs nothing.
  bool visible() const {
    return !(SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
  }
  bool screenOutdated(Clock::time_point now);
  void showIfDue(Clock::time_point now);
  void present(Clock::time_point now);
  void compose(bool phase, SDL_Texture* target, int width, int height);
  void prepareOtherPhase(Clock::time_point now);
  SDL_Texture* sharpTexture(int width, int height);
  SDL_Texture* phasePicture(bool phase, int width, int height);
  void dropPhasePictures();
  void createTextures();
  void updateRefresh();
  void toggleFullScreen();

  bool openAudio();
  void tendAudio(Clock::time_point now);

  bool sdlStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;
  SDL_Texture* sharp = nullptr;
  int sharpX = 0;
  int sharpY = 0;
  // While something blinks, the finished picture of each phase (on, off) at the window's
  // size: a blink then copies one to the window instead of scaling the screen again. They
  // are made at the first blink.
  std::array<SDL_Texture*, 2> phasePictures{};
  std::array<bool, 2> phaseReady{};
  int phaseWidth = 0;
  int phaseHeight = 0;
  bool targetsSupported = false;
  int maxTextureWidth = 0;
  int maxTextureHeight = 0;
  std::vector<Rgba> pixels = std::vector<Rgba>(kScreenWidth * kScreenHeight);

  Display* display = nullptr;
  Keyboard* keyboard = nullptr;
  Clock::time_point start = Clock::now();
  Clock::time_point lastPump{};
  Clock::time_point lastPresent{};
  std::optional<Clock::time_point> outdatedSince;  // since when the shown frame is outdated
  Clock::duration refreshInterval = std::chrono::microseconds(16667);
  std::uint64_t shownGeneration = 0;
  bool shownBlink = true;
  // The screen's generation and blink phase the frame texture was rendered in.
  std::uint64_t frameGeneration = 0;
  bool frameBlink = true;
  bool frameStale = true;
  bool windowDirty = true;

  SdlKeys keys;

  SDL_AudioDeviceID audio = 0;
  bool audioFailed = false;
  int audioRate = 0;
  Clock::time_point audioIdleAt{};
};

SdlHost::Impl::~Impl() {
  if (audio != 0) SDL_CloseAudioDevice(audio);
  dropPhasePictures();
  if (sharp) SDL_DestroyTexture(sharp);
  if (frame) SDL_DestroyTexture(frame);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (sdlStarted) SDL_Quit();
}

void SdlHost::Impl::open() {
  auto fail = [](const std::string& why) { throw FatalError("cannot open a window: " + why); };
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
  // Presenting is paced here, so that polling never waits for the monitor.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A few frames a second of a 640x350 picture need no graphics driver: SDL's own renderer
  // draws them in a few milliseconds, where loading OpenGL costs 80 MB (a software OpenGL
  // also keeps a thread per core busy at every frame). SDL_RENDER_DRIVER has the last word.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::string why = SDL_GetError();
    if (x11) why += std::string(" (DISPLAY=") + x11 + ")";
    if (wayland) why += std::string(" (WAYLAND_DISPLAY=") + wayland + ")";
    fail(why);
  }
  sdlStarted = true;
  // The game has no use for the mouse; its movements should not wake a waiting game.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL}) {
    SDL_EventState(type, SDL_IGNORE);
  }

  SDL_Rect usable{0, 0, kPreferredWidth, kPreferredHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
    usable = {0, 0, kPreferredWidth, kPreferredHeight};
  SDL_Rect size =
      fitFourByThree(std::min(usable.w, kPreferredWidth), std::min(usable.h, kPreferredHeight));
  window =
      SDL_CreateWindow("Bible Quiz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window) fail(SDL_GetError());
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) fail(SDL_GetError());
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    maxTextureWidth = info.max_texture_width;
    maxTextureHeight = info.max_texture_height;
  }
  targetsSupported = SDL_RenderTargetSupported(renderer);
  createTextures();
  SDL_SetWindowMinimumSize(window, 320, 240);
  updateRefresh();

  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_ShowWindow(window);
  // Once shown, the window manager's borders are known: shrink the window if they would push
  // it off the desktop.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
      (size.w + left + right > usable.w || size.h + top + bottom > usable.h)) {
    const SDL_Rect fitted = fitFourByThree(std::min(usable.w - left - right, kPreferredWidth),
                                           std::min(usable.h - top - bottom, kPreferredHeight));
    if (fitted.w >= 320) {
      SDL_SetWindowSize(window, fitted.w, fitted.h);
      SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  SDL_StartTextInput();
}

void SdlHost::Impl::createTextures() {
  dropPhasePictures();
  if (sharp) SDL_DestroyTexture(sharp);
  sharp = nullptr;
  sharpX = sharpY = 0;
  if (frame) SDL_DestroyTexture(frame);
  frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                            kScreenWidth, kScreenHeight);
  if (!frame) throw FatalError(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
  frameStale = true;
  windowDirty = true;
}

void SdlHost::Impl::updateRefresh() {
  SDL_DisplayMode mode{};
  int hz = 0;
  const int index = SDL_GetWindowDisplayIndex(window);
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0) hz = mode.refresh_rate;
  if (hz <= 0) hz = 60;
  refreshInterval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

// The frame enlarged by whole pixels to at least the size it is shown at, so that the smooth
// scaling to the window only softens the edges of the pixels, never their insides.
SDL_Texture* SdlHost::Impl::sharpTexture(int width, int height) {
  if (!targetsSupported) return nullptr;
  int sx = std::max(1, (width + kScreenWidth - 1) / kScreenWidth);
  int sy = std::max(1, (height + kScreenHeight - 1) / kScreenHeight);
  if (maxTextureWidth > 0) sx = std::max(1, std::min(sx, maxTextureWidth / kScreenWidth));
  if (maxTextureHeight > 0) sy = std::max(1, std::min(sy, maxTextureHeight / kScreenHeight));
  if (sharp && sx == sharpX && sy == sharpY) return sharp;
  if (sharp) SDL_DestroyTexture(sharp);
  // In the frame's format: a software renderer then enlarges without converting each pixel.
  sharp = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                            sx * kScreenWidth, sy * kScreenHeight);
  if (!sharp) {
    targetsSupported = false;
    return nullptr;
  }
  SDL_SetTextureScaleMode(sharp, SDL_ScaleModeLinear);
  sharpX = sx;
  sharpY = sy;
  return sharp;
}

bool SdlHost::Impl::screenOutdated(Clock::time_point now) {
  if (!display || !visible()) return false;
  if (windowDirty || frameStale || display->generation() != shownGeneration) return true;
  const bool phase = blinkOnAt(now);
  if (phase != shownBlink) {
    if (somethingBlinks()) return true;
    shownBlink = phase;  // nothing blinks: both phases look alike
  }
  return false;
}

void SdlHost::Impl::showIfDue(Clock::time_point now) {
  if (screenOutdated(now) && now - lastPresent >= refreshInterval) present(now);
}

void SdlHost::Impl::dropPhasePictures() {
  for (SDL_Texture*& t : phasePictures) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
  phaseReady = {};
}

SDL_Texture* SdlHost::Impl::phasePicture(bool phase, int width, int height) {
  if (!targetsSupported || width <= 0 || height <= 0) return nullptr;
  if (width != phaseWidth || height != phaseHeight) {
    dropPhasePictures();
    phaseWidth = width;
    phaseHeight = height;
  }
  SDL_Texture*& t = phasePictures[phase ? 0 : 1];
  if (!t) {
    // In the window's own format, so that showing it is a plain copy.
    t = SDL_CreateTexture(renderer, SDL_GetWindowPixelFormat(window), SDL_TEXTUREACCESS_TARGET,
                          width, height);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  }
  return t;
}

// Draws the screen in a blink phase, scaled to the window, into target (the window itself when
// null).
void SdlHost::Impl::compose(bool phase, SDL_Texture* target, int width, int height) {
  if (frameStale || display->generation() != frameGeneration || phase != frameBlink) {
    display->render(std::span<Rgba, kScreenWidth * kScreenHeight>(pixels.data(), pixels.size()),
                    phase);
    SDL_UpdateTexture(frame, nullptr, pixels.data(), kScreenWidth * static_cast<int>(sizeof(Rgba)));
    frameGeneration = display->generation();
    frameBlink = phase;
    frameStale = false;
  }
  const SDL_Rect shown = fitFourByThree(width, height);
  SDL_Texture* scaled = shown.w > 0 ? sharpTexture(shown.w, shown.h) : nullptr;
  if (scaled) {
    SDL_SetRenderTarget(renderer, scaled);
    SDL_RenderCopy(renderer, frame, nullptr, nullptr);
  }
  SDL_SetRenderTarget(renderer, target);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (shown.w > 0) SDL_RenderCopy(renderer, scaled ? scaled : frame, nullptr, &shown);
  if (target) SDL_SetRenderTarget(renderer, nullptr);
}

void SdlHost::Impl::present(Clock::time_point now) {
  const bool phase = blinkOnAt(now);
  const bool changed = frameStale || display->generation() != shownGeneration;
  // A blink alone does not count against the pace of one frame a refresh: the answer to a key
  // pressed just after a blink need not wait for the next refresh.
  const bool paced = changed || windowDirty;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  // The phase pictures stay allocated for the next blinking screen: freeing and allocating
  // them again at every screen would fragment the heap and grow the program.
  const bool blinks = somethingBlinks();
  if (!blinks || changed) phaseReady = {};
  SDL_Texture* kept = blinks ? phasePicture(phase, width, height) : nullptr;
  bool& keptReady = phaseReady[phase ? 0 : 1];
  if (!kept || !keptReady) {
    compose(phase, kept, width, height);
    if (kept) keptReady = true;
  }
  if (kept) SDL_RenderCopy(renderer, kept, nullptr, nullptr);
  shownGeneration = display->generation();
  shownBlink = phase;
  windowDirty = false;
  SDL_RenderPresent(renderer);
  if (paced) lastPresent = now;
  outdatedSince.reset();
}

// Once a blinking screen is shown and no input waits, the picture of the other phase is drawn
// at once, so that a key pressed later does not find the window busy drawing a blink.
void SdlHost::Impl::prepareOtherPhase(Clock::time_point now) {
  if (!display || !visible() || screenOutdated(now) || !somethingBlinks()) return;
  if (!phaseReady[shownBlink ? 0 : 1] || phaseReady[shownBlink ? 1 : 0]) return;
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  if (SDL_Texture* other = phasePicture(!shownBlink, width, height)) {
    compose(!shownBlink, other, width, height);
    phaseReady[shownBlink ? 1 : 0] = true;
  }
}

void SdlHost::Impl::toggleFullScreen() {
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  windowDirty = true;
}

void SdlHost::Impl::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      throw ProgramEnd{};
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw ProgramEnd{};
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          updateRefresh();
          windowDirty = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          windowDirty = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (keys.keyDown(e.key)) toggleFullScreen();
      break;
    case SDL_KEYUP:
      keys.keyUp(e.key);
      break;
    case SDL_TEXTINPUT:
      keys.text(e.text.text);
      break;
    case SDL_RENDER_TARGETS_RESET:
      phaseReady = {};
      windowDirty = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      createTextures();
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

bool SdlHost::Impl::openAudio() {
  if (audio != 0) return true;
  if (audioFailed) return false;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    audioFailed = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio == 0) {
    audioFailed = true;
    return false;
  }
  audioRate = have.freq;
  SDL_PauseAudioDevice(audio, 0);
  return true;
}

void SdlHost::Impl::tendAudio(Clock::time_point now) {
  if (audio != 0 && now >= audioIdleAt && SDL_GetQueuedAudioSize(audio) == 0) {
    SDL_CloseAudioDevice(audio);
    audio = 0;
  }
}

SdlHost::SdlHost() : impl_(std::make_unique<Impl>()) {
  impl_->open();
}

SdlHost::~SdlHost() = default;

void SdlHost::attach(Display& display, Keyboard& keyboard) {
  impl_->display = &display;
  impl_->keyboard = &keyboard;
  impl_->start = Clock::now();
  impl_->frameStale = true;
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
    if (now - *d.outdatedSince >= d.refreshInterval) d.showIfDue(now);
  }
  d.tendAudio(now);
}

void SdlHost::waitEvent(std::optional<std::uint64_t> untilTick) {
  Impl& d = *impl_;
  auto now = Clock::now();
  d.showIfDue(now);
  d.prepareOtherPhase(now);
  d.tendAudio(now);

  std::optional<Clock::time_point> wake;
  auto wakeBy = [&wake](Clock::time_point t) { wake = wake ? std::min(*wake, t) : t; };
  if (untilTick) {
    const std::chrono::duration<double> at(static_cast<double>(*untilTick) / kTicksPerSecond);
    wakeBy(d.start + std::chrono::ceil<Clock::duration>(at) + std::chrono::microseconds(1));
  }
  if (d.display && d.visible()) {
    if (d.screenOutdated(now)) {
      wakeBy(d.lastPresent + d.refreshInterval);
    } else if (d.somethingBlinks()) {
      wakeBy(d.start + ((now - d.start) / kBlinkPhase + 1) * kBlinkPhase);
    }
  }
  if (d.audio != 0) wakeBy(std::max(d.audioIdleAt, now + std::chrono::milliseconds(50)));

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
  d.tendAudio(now);
}

void SdlHost::beep() {
  Impl& d = *impl_;
  if (!d.openAudio()) return;
  const int samples = static_cast<int>(d.audioRate * kBeepSeconds);
  // A player hammering a wrong key should not build up minutes of beeping.
  if (SDL_GetQueuedAudioSize(d.audio) > static_cast<Uint32>(d.audioRate) * sizeof(std::int16_t))
    return;
  std::vector<std::int16_t> wave(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const bool high = (static_cast<std::int64_t>(i) * 2 * kBeepHz / d.audioRate) % 2 == 0;
    wave[static_cast<std::size_t>(i)] = high ? kBeepLevel : -kBeepLevel;
  }
  SDL_QueueAudio(d.audio, wave.data(), static_cast<Uint32>(wave.size() * sizeof(std::int16_t)));
  const std::chrono::duration<double> queued(static_cast<double>(SDL_GetQueuedAudioSize(d.audio)) /
                                             (d.audioRate * sizeof(std::int16_t)));
  d.audioIdleAt = Clock::now() + std::chrono::ceil<Clock::duration>(queued) + kAudioLinger;
}

}  // namespace bq
