#pragma once
// What the PC's hardware does at its own pace: the clock's tick, the monitor's blink and the
// speaker's beep. Every host (the window, the scripted host, the web page) takes them from here.

#include <cstdint>

namespace bq {

// The timer chip runs at 1,193,182 Hz and the clock ticks every 65,536 of its counts.
inline constexpr std::int64_t kTimerHz = 1193182;
inline constexpr std::int64_t kTimerCountsPerTick = 65536;
inline constexpr double kTicksPerSecond =
    static_cast<double>(kTimerHz) / static_cast<double>(kTimerCountsPerTick);
static_assert(kTicksPerSecond == 18.206512451171875);

// The microsecond at which a tick starts, rounded up, so that the clock has reached the tick
// there; tickAtMicrosecond is its inverse.
constexpr std::int64_t microsecondForTick(std::uint64_t tick) {
  const auto t = static_cast<std::int64_t>(tick);
  return (t * kTimerCountsPerTick * 1000000 + kTimerHz - 1) / kTimerHz;
}
// The tick running at a microsecond (from 0).
constexpr std::uint64_t tickAtMicrosecond(std::int64_t us) {
  return static_cast<std::uint64_t>(us * kTimerHz / (kTimerCountsPerTick * 1000000));
}

// The monitor blinks text at about 1.9 Hz: each phase, shown and hidden, lasts this long.
inline constexpr int kBlinkPhaseMs = 263;
// Blinking text is shown in the first phase after the start, hidden in the second, and so on.
constexpr bool blinkShownAt(double msSinceStart) {
  return static_cast<std::int64_t>(msSinceStart / kBlinkPhaseMs) % 2 == 0;
}

// The speaker's tone for a beep.
inline constexpr int kBeepHz = 800;
inline constexpr double kBeepSeconds = 0.25;

}  // namespace bq
