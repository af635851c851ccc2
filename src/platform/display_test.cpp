#include "platform/display.h"

#include <gtest/gtest.h>

#include <vector>

namespace bq {
namespace {

TEST(Display, EgaColoursAddTwoThirdsAndOneThird) {
  auto rgb = [](int c) {
    const Rgba v = egaColour(c);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
    return std::vector<int>{b[0], b[1], b[2]};
  };
  EXPECT_EQ(rgb(0), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb(20), (std::vector<int>{0xAA, 0x55, 0}));  // brown
  EXPECT_EQ(rgb(56), (std::vector<int>{0x55, 0x55, 0x55}));
  EXPECT_EQ(rgb(63), (std::vector<int>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(rgb(62), (std::vector<int>{0xFF, 0xFF, 0x55}));
}

TEST(Display, BlinkingTextHidesInTheOffPhase) {
  Display d;
  d.setCell(1, 1, Cell{219, 0x8C});  // full block, blinking light red
  std::vector<Rgba> frame(kScreenWidth * kScreenHeight);
  std::span<Rgba, kScreenWidth * kScreenHeight> out(frame.data(), frame.size());
  d.render(out, true);
  EXPECT_EQ(frame[0], egaColour(60));
  d.render(out, false);
  EXPECT_EQ(frame[0], egaColour(0));
  EXPECT_TRUE(d.hasBlinkingContent());
}

TEST(Display, BlinkingThatCannotBeSeenIsNoBlinking) {
  Display d;
  d.clear(0x8C);                            // blinking blanks
  d.setCell(2, 1, Cell{'x', 0x84 | 0x40});  // blinking red on red
  EXPECT_FALSE(d.hasBlinkingContent());
  d.setCell(2, 2, Cell{'x', 0x8C});
  EXPECT_TRUE(d.hasBlinkingContent());
}

TEST(Display, GenerationChangesOnlyWithTheScreen) {
  Display d;
  const auto g = d.generation();
  EXPECT_EQ(d.cell(5, 5), (Cell{' ', 0x07}));
  EXPECT_EQ(d.generation(), g);
  d.setCell(5, 5, Cell{'x', 0x07});
  EXPECT_GT(d.generation(), g);
}

}  // namespace
}  // namespace bq
