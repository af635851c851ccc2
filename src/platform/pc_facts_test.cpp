/*
 * Checks that the tick and microsecond conversions agree on both sides of a tick's start, and that
 * the blink changes exactly at its phase boundaries.
 */
#include "platform/pc_facts.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace bq {
namespace {

TEST(PcFacts, ATickStartsAtTheMicrosecondItIsFirstRunningAt) {
  for (std::uint64_t tick : {0ULL, 1ULL, 2ULL, 18ULL, 19ULL, 1092ULL, 65536ULL, 1573040ULL}) {
    const std::int64_t us = microsecondForTick(tick);
    EXPECT_EQ(tickAtMicrosecond(us), tick) << tick;
    // Tick 0 has none before it, and the unsigned tick - 1 would wrap around.
    if (tick > 0) {
      EXPECT_EQ(tickAtMicrosecond(us - 1), tick - 1) << tick;
    }
  }
  // 18.2 ticks a second: tick 1 starts 54,925 us after 0, tick 182 some ten seconds on.
  EXPECT_EQ(microsecondForTick(1), 54926);
  // About 182.07 ticks, with the fraction dropped.
  EXPECT_EQ(tickAtMicrosecond(10'000'000), 182U);
}

TEST(PcFacts, BlinkingTextShowsInTheFirstPhaseAndHidesInTheNext) {
  EXPECT_TRUE(blinkShownAt(0));
  EXPECT_TRUE(blinkShownAt(kBlinkPhaseMs - 0.5));
  EXPECT_FALSE(blinkShownAt(kBlinkPhaseMs));
  EXPECT_FALSE(blinkShownAt(2 * kBlinkPhaseMs - 1));
  EXPECT_TRUE(blinkShownAt(2 * kBlinkPhaseMs));
}

}  // namespace
}  // namespace bq
