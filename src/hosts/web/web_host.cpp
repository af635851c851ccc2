#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/web/dom_keys.h"
#include "platform/display.h"
#include "platform/key_wait.h"
#include "platform/keyboard.h"
#include "platform/pc_facts.h"
#include "platform/screen_text.h"
#include "records/cp437.h"

// The page's side (web/page.js) is reached through Module.page.

// Milliseconds of the page's monotonic clock.
EM_JS(double, pageNow, (), { return performance.now(); });
// The time of day fixed by the page, in seconds since midnight, or -1.
EM_JS(double, pageFixedTime, (), { return Module.page.fixedTime; });
EM_JS(double, pageTimeOfDay, (), {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
// The next key event: its flags (or -1 when none waits), its code and key as UTF-8.
EM_JS(int, pageTakeKey, (char* code, int codeSize, char* key, int keySize), {
  const e = Module.page.takeKey();
  if (!e) return -1;
  stringToUTF8(e.code, code, codeSize);
  stringToUTF8(e.key, key, keySize);
  return e.flags;
});
// Pixel rows [y, y + h) of the screen, as 640 RGBA pixels a row, into the page's picture: the
// page puts them straight from the game's memory, copied once, into its canvas.
EM_JS(void, pageShowRows, (const void* rgba, int bytes, int y, int h),
      { Module.page.showRows(new Uint8ClampedArray(HEAPU8.buffer, rgba, bytes), y, h); });
// The end of a frame: the blink phase it shows, and whether anything on it blinks.
EM_JS(void, pageFrameShown, (int blinkOn, int blinks),
      { Module.page.frameShown(blinkOn != 0, blinks != 0); });
EM_JS(int, pageHidden, (), { return document.hidden ? 1 : 0; });
// The speaker's tone, as the PC plays it.
EM_JS(void, pageBeep, (int hz, double seconds), { Module.page.beep(hz, seconds); });
// The characters of the screen shown, for the page's reader (web/a11y.js), when they change.
EM_JS(void, pageScreenText, (const char* text), { Module.page.screenText(UTF8ToString(text)); });
// The page's high-contrast choice.
EM_JS(int, pageHighContrast, (), { return Module.page.highContrast() ? 1 : 0; });
// What the game waits for, told piece by piece: the wait, each key it takes, each place on the
// screen that stands for a choice and the keys of that place, then the end of it. Keys go as
// a DOM event's code and key, so the page presses them as the keyboard would.
EM_JS(void, pageOfferWait,
      (const char* kind, int selected, const char* prompt, const char* summary), {
        Module.page.offerWait(UTF8ToString(kind), selected, UTF8ToString(prompt),
                              UTF8ToString(summary));
      });
EM_JS(void, pageOfferKey, (const char* code, const char* key, const char* label),
      { Module.page.offerKey(UTF8ToString(code), UTF8ToString(key), UTF8ToString(label)); });
EM_JS(void, pageOfferTarget, (int row, int column, int rows, int columns, const char* label),
      { Module.page.offerTarget(row, column, rows, columns, UTF8ToString(label)); });
EM_JS(void, pageOfferTargetKey, (const char* code, const char* key),
      { Module.page.offerTargetKey(UTF8ToString(code), UTF8ToString(key)); });
EM_JS(void, pageOfferDone, (), { Module.page.offerDone(); });
// Sleeps until a key event, a change of the page's visibility, or ms milliseconds (never when
// negative). forKey tells the page that the game waits for a key with nothing else to do.
EM_ASYNC_JS(void, pageWait, (double ms, int forKey), { await Module.page.wait(ms, forKey != 0); });

namespace bq {

namespace {

// Drawing that goes on longer than a display refresh is shown as it goes.
constexpr double kRefreshMs = 1000.0 / 60;
// However fast the game polls, the page is asked for keys at most this often.
constexpr double kPumpMs = 0.5;

// Flags of a key event, as the page packs them.
namespace flag {
constexpr int kUp = 1;
constexpr int kShift = 2;
constexpr int kCtrl = 4;
constexpr int kAlt = 8;
constexpr int kAltGraph = 16;
constexpr int kCapsLock = 32;
constexpr int kNumLock = 64;
}  // namespace flag

const char* kindName(WaitKind kind) {
  switch (kind) {
    case WaitKind::anyKey:
      return "anyKey";
    case WaitKind::choice:
      return "choice";
    case WaitKind::name:
      return "name";
    case WaitKind::board:
      return "board";
    case WaitKind::none:
      break;
  }
  return "none";
}

// The DOM event's key of a PC key pressed alone: what a typing key types, else its code.
std::string domKeyOf(PcKey key) {
  if (!isTypingKey(key)) return std::string(pcKeyInfo(key).code);
  const KeyPress k = translateKey(key, 0);
  return cp437ToUtf8(std::string(1, static_cast<char>(k.ch)));
}

}  // namespace

struct WebHost::Impl {
  bool blinkOnAt(double now) const { return blinkShownAt(now - start); }
  bool somethingBlinks() const { return display->hasBlinkingContent() || display->cursorShown(); }
  bool screenOutdated(double now);
  void present(double now);
  bool drainKeys();
  void sleep(double ms, bool forKey);
  void sendOffered();
  double realTicks(double now) const { return (now - start) / 1000 * kTicksPerSecond; }

  Display* display = nullptr;
  Keyboard* keyboard = nullptr;
  double start = pageNow();
  double lastPump = -kPumpMs;
  std::optional<double> outdatedSince;
  std::uint64_t shownGeneration = 0;
  bool shownBlink = true;
  bool shownOnce = false;
  // The screen as the page shows it.
  std::vector<Rgba> pixels = std::vector<Rgba>(kScreenWidth * kScreenHeight);
  DomKeys keys;
  std::optional<std::uint8_t> locks;
  std::uint64_t textGeneration = 0;
  std::string shownText;
  // The wait the game offered, told to the page when the game next sleeps: after its frame,
  // which is then drawn without waiting for the words and buttons the page makes of it.
  std::optional<KeyWait> offered;

  // With a fixed time of day, the clock in ticks: it moves only while the game waits for time.
  std::optional<double> fixedTime;
  double virtualTicks = 0;
};

bool WebHost::Impl::screenOutdated(double now) {
  if (!display) return false;
  if (!shownOnce || display->generation() != shownGeneration) return true;
  const bool phase = blinkOnAt(now);
  if (phase != shownBlink) {
    if (somethingBlinks()) return true;
    shownBlink = phase;  // nothing blinks: both phases look alike
  }
  return false;
}

// Only the rows that changed since the frame before, and those that blink when the phase turned,
// are rendered and put into the canvas: a key mostly changes a few text rows.
void WebHost::Impl::present(double now) {
  const bool phase = blinkOnAt(now);
  std::bitset<kScreenHeight> rows;
  if (!shownOnce) {
    rows.set();
  } else {
    rows = display->rowsChangedSince(shownGeneration);
    if (phase != shownBlink) rows |= display->blinkingRows();
  }
  outdatedSince.reset();
  shownGeneration = display->generation();
  shownBlink = phase;
  shownOnce = true;
  const std::span<Rgba, kScreenWidth * kScreenHeight> out(pixels.data(), pixels.size());
  for (int y = 0; y < kScreenHeight;) {
    if (!rows[y]) {
      ++y;
      continue;
    }
    int end = y;
    while (end < kScreenHeight && rows[end]) ++end;
    display->renderRows(out, phase, y, end);
    const std::size_t first = static_cast<std::size_t>(y) * kScreenWidth;
    const std::size_t count = static_cast<std::size_t>(end - y) * kScreenWidth;
    pageShowRows(pixels.data() + first, static_cast<int>(count * sizeof(Rgba)), y, end - y);
    y = end;
  }
  pageFrameShown(phase ? 1 : 0, somethingBlinks() ? 1 : 0);
  if (shownGeneration != textGeneration) {
    textGeneration = shownGeneration;
    std::string text = screenText(*display);
    if (text != shownText) {
      shownText = std::move(text);
      pageScreenText(shownText.c_str());
    }
  }
}

// Hands the page's waiting key events to the keyboard; true when there were any.
bool WebHost::Impl::drainKeys() {
  lastPump = pageNow();
  // The page wakes the game when its choice changes, so it is taken in here.
  if (display) display->setHighContrast(pageHighContrast() != 0);
  bool any = false;
  std::array<char, 64> code{};
  std::array<char, 64> key{};
  for (;;) {
    const int f = pageTakeKey(code.data(), code.size(), key.data(), key.size());
    if (f < 0) break;
    any = true;
    const DomKeyEvent e{.code = std::string_view(code.data()),
                        .key = std::string_view(key.data()),
                        .shift = (f & flag::kShift) != 0,
                        .ctrl = (f & flag::kCtrl) != 0,
                        .alt = (f & flag::kAlt) != 0,
                        .altGraph = (f & flag::kAltGraph) != 0,
                        .capsLock = (f & flag::kCapsLock) != 0,
                        .numLock = (f & flag::kNumLock) != 0};
    if (!keyboard) continue;
    // The lock keys' state comes with every event, as the system keeps it.
    const auto nowLocks = static_cast<std::uint8_t>((e.numLock ? 1 : 0) | (e.capsLock ? 2 : 0));
    if (locks != nowLocks) {
      locks = nowLocks;
      keyboard->setLocks(e.numLock, e.capsLock);
    }
    if (f & flag::kUp) {
      keys.keyUp(*keyboard, e);
    } else {
      keys.keyDown(*keyboard, e);
    }
  }
  return any;
}

WebHost::WebHost() : impl_(std::make_unique<Impl>()) {
  const double fixed = pageFixedTime();
  if (fixed >= 0) impl_->fixedTime = fixed;
}

WebHost::~WebHost() = default;

void WebHost::attach(Display& display, Keyboard& keyboard) {
  impl_->display = &display;
  impl_->keyboard = &keyboard;
  impl_->start = pageNow();
  impl_->shownOnce = false;
  impl_->shownText.clear();
}

std::uint64_t WebHost::ticks() {
  const double t = impl_->fixedTime ? impl_->virtualTicks : impl_->realTicks(pageNow());
  return static_cast<std::uint64_t>(t);
}

double WebHost::timeOfDay() {
  if (!impl_->fixedTime) return pageTimeOfDay();
  const double seconds = static_cast<double>(microsecondForTick(ticks())) / 1e6;
  return std::fmod(*impl_->fixedTime + seconds, 86400.0);
}

void WebHost::pollEvents() {
  Impl& d = *impl_;
  const double now = pageNow();
  if (now - d.lastPump >= kPumpMs) d.drainKeys();
  // The game polls between the steps of drawing a screen: a frame shown then would be half
  // drawn. Only drawing that goes on for longer than a refresh is shown as it goes, and the
  // page is given a moment to put it on the screen.
  if (!d.screenOutdated(now)) return;
  if (!d.outdatedSince) d.outdatedSince = now;
  if (now - *d.outdatedSince < kRefreshMs) return;
  d.present(now);
  d.sleep(0, false);
  d.drainKeys();
}

void WebHost::waitEvent(std::optional<std::uint64_t> untilTick) {
  Impl& d = *impl_;
  double now = pageNow();
  // Keys that came meanwhile end the wait at once: the game tests its condition again.
  if (d.drainKeys()) {
    if (d.screenOutdated(now)) d.present(now);
    return;
  }
  if (d.screenOutdated(now)) d.present(now);

  std::optional<double> wake;
  auto wakeBy = [&wake](double t) { wake = wake ? std::min(*wake, t) : t; };
  std::optional<double> deadline;
  if (untilTick) {
    const auto target = static_cast<double>(*untilTick);
    deadline = d.fixedTime ? now + (target - d.virtualTicks) / kTicksPerSecond * 1000
                           : d.start + target / kTicksPerSecond * 1000 + 0.01;
    wakeBy(*deadline);
  }
  // A hidden page shows no blinking; it is woken when it shows again.
  if (d.display && d.somethingBlinks() && !pageHidden()) {
    wakeBy(d.start + (std::floor((now - d.start) / kBlinkPhaseMs) + 1) * kBlinkPhaseMs);
  }
  const double before = now;
  d.sleep(wake ? std::max(0.0, *wake - now) : -1, !untilTick);
  now = pageNow();

  if (d.fixedTime && untilTick) {
    // The clock reaches the tick waited for exactly, however late the page woke.
    const auto target = static_cast<double>(*untilTick);
    d.virtualTicks =
        now >= *deadline
            ? std::max(d.virtualTicks, target)
            : std::min(target, d.virtualTicks + d.realTicks(now) - d.realTicks(before));
  }
  d.drainKeys();
  if (d.screenOutdated(now)) d.present(now);
}

void WebHost::beep() {
  pageBeep(kBeepHz, kBeepSeconds);
}

void WebHost::waitOffered(const KeyWait& wait) {
  impl_->offered = wait;
}

void WebHost::Impl::sleep(double ms, bool forKey) {
  sendOffered();
  pageWait(ms, forKey ? 1 : 0);
}

void WebHost::Impl::sendOffered() {
  if (!offered) return;
  const KeyWait wait = std::move(*offered);
  offered.reset();
  pageOfferWait(kindName(wait.kind), wait.selected, cp437ToUtf8(wait.prompt).c_str(),
                cp437ToUtf8(wait.summary).c_str());
  for (const WaitKey& k : wait.keys) {
    pageOfferKey(std::string(pcKeyInfo(k.key).code).c_str(), domKeyOf(k.key).c_str(),
                 cp437ToUtf8(k.label).c_str());
  }
  for (const WaitTarget& t : wait.targets) {
    pageOfferTarget(t.area.row, t.area.column, t.area.rows, t.area.columns,
                    cp437ToUtf8(t.label).c_str());
    for (PcKey k : t.keys)
      pageOfferTargetKey(std::string(pcKeyInfo(k).code).c_str(), domKeyOf(k).c_str());
  }
  pageOfferDone();
}

}  // namespace bq
