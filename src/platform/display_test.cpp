/*
 * Pins down the emulated screen by its visible results: rendered pixels, plane bytes, generations
 * and sets of pixel rows. Faster paths are checked against slower equivalents: box fills against
 * single pixels, partial renders against the whole frame, and the renderer against a per-pixel
 * model built on the public getters. Each test makes its own displays, so no state passes between
 * tests. The change tests note a generation first, act, then ask what changed since.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <random>
#include <vector>

#include "platform/font.h"

namespace bq {
namespace {

// The bytes are read in memory order, so the checks hold on either byte order. Colour 20 is binary
// 010100: bit 2 gives red 0xAA and bit 4 gives green 0x55.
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

// Glyph 219 fills its whole cell, so frame[0] and frame[8], the first pixels of columns 1 and 2,
// show the pure text colour. Attribute 0x0E is colour 62 in the start palette.
TEST(Display, HighContrastLightensTextOnlyAndBumpsTheGeneration) {
  Display d;
  d.setCell(1, 1, Cell{219, 0x01});  // full block, blue: text
  d.setCell(1, 2, Cell{219, 0x0E});  // yellow: readable as it is
  std::vector<Rgba> frame(kScreenWidth * kScreenHeight);
  std::span<Rgba, kScreenWidth * kScreenHeight> out(frame.data(), frame.size());
  d.render(out, true);
  EXPECT_EQ(frame[0], egaColour(1));
  const auto g = d.generation();
  d.setHighContrast(true);
  EXPECT_GT(d.generation(), g);
  d.render(out, true);
  EXPECT_EQ(frame[0], highContrastColour(1));
  EXPECT_NE(frame[0], egaColour(1));
  EXPECT_EQ(frame[8], egaColour(62));

  // On the graphics screen a picture's blue stays, a printed character's glyph changes.
  d.reset(ScreenMode::graphics, 0);
  // Pixel row 100 falls in text row 8, whose cell is blank after the reset, so this pixel counts
  // as picture and keeps its blue. The high contrast setting has to survive the reset for the
  // glyph check below to hold.
  d.setPixel(0, 100, 1);
  d.setCell(1, 1, Cell{219, 0x01});
  d.render(out, true);
  EXPECT_EQ(frame[100 * kScreenWidth], egaColour(1));
  EXPECT_EQ(frame[0], highContrastColour(1));
  d.setHighContrast(false);
  d.render(out, true);
  EXPECT_EQ(frame[0], egaColour(1));
}

// The off phase paints the glyph in its background colour. 0x8C is the blink bit plus foreground
// 12 on background 0, so the block goes from colour 60 to black.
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

// A cell counts as blinking only if the two phases look different. 0x84 | 0x40 has foreground 4 on
// background 4, so its letter is invisible in both.
TEST(Display, BlinkingThatCannotBeSeenIsNoBlinking) {
  Display d;
  d.clear(0x8C);                            // blinking blanks
  d.setCell(2, 1, Cell{'x', 0x84 | 0x40});  // blinking red on red
  EXPECT_FALSE(d.hasBlinkingContent());
  d.setCell(2, 2, Cell{'x', 0x8C});
  EXPECT_TRUE(d.hasBlinkingContent());
}

// Reading a cell must leave the generation alone, or a host that redraws on a new generation would
// redraw for nothing.
TEST(Display, GenerationChangesOnlyWithTheScreen) {
  Display d;
  const auto g = d.generation();
  EXPECT_EQ(d.cell(5, 5), (Cell{' ', 0x07}));
  EXPECT_EQ(d.generation(), g);
  d.setCell(5, 5, Cell{'x', 0x07});
  EXPECT_GT(d.generation(), g);
}

// The pixel rows [first, end) as a set.
std::bitset<kScreenHeight> rowsOf(int first, int end) {
  std::bitset<kScreenHeight> rows;
  for (int y = first; y < end; ++y) rows[y] = true;
  return rows;
}

// A box filled a byte at a time leaves every plane as setting its pixels one by one does: edges
// inside one byte, across two, on byte boundaries and off the screen, through plane masks.
TEST(Display, FillingABoxSetsThePixelsSetPixelWould) {
  struct Box {
    int left, top, right, bottom;
  };
  // Edges are inclusive: {17, 20, 17, 20} is a single pixel, while {100, 50, 99, 60} ends before
  // it starts and must change nothing.
  const Box boxes[] = {{3, 2, 5, 4},         {6, 0, 9, 1},      {8, 10, 15, 12},
                       {0, 0, 639, 349},     {7, 5, 600, 6},    {-5, -3, 2, 400},
                       {630, 340, 700, 400}, {100, 50, 99, 60}, {17, 20, 17, 20}};
  for (const Box& b : boxes) {
    for (const std::uint8_t mask : {0x0F, 0x05, 0x0A, 0x00}) {
      Display filled;
      Display byPixel;
      for (Display* d : {&filled, &byPixel}) {
        d->reset(ScreenMode::graphics, 0);
        // The pattern goes in before the mask narrows, so planes that are masked off hold bits a
        // stray write would disturb. Attribute 0x0C then has to set bits in planes 2 and 3 and
        // clear them in planes 0 and 1.
        for (int i = 0; i < kPlaneSize; i += 7) d->writePlaneByte(i, static_cast<std::uint8_t>(i));
        d->setPlaneMask(mask);
      }
      const auto since = filled.generation();
      filled.fillPixels(b.left, b.top, b.right, b.bottom, 0x0C);
      for (int y = b.top; y <= b.bottom; ++y) {
        for (int x = b.left; x <= b.right; ++x) byPixel.setPixel(x, y, 0x0C);
      }
      for (int p = 0; p < 4; ++p) {
        ASSERT_TRUE(std::ranges::equal(filled.plane(p), byPixel.plane(p)))
            << "plane " << p << ", mask " << int{mask} << ", box from " << b.left << "," << b.top;
      }
      // Mask 0 is not exempt: the box's rows count as changed even when no plane takes the write.
      // Rows are clipped to the screen, so 340 to 400 reports 340 to 349.
      if (b.left <= b.right && b.top <= b.bottom) {
        EXPECT_EQ(filled.rowsChangedSince(since),
                  rowsOf(std::max(b.top, 0), std::min(b.bottom, kScreenHeight - 1) + 1));
      }
    }
  }
}

TEST(Display, KnowsWhichPixelRowsChanged) {
  Display d;
  auto since = d.generation();
  d.setCell(3, 10, Cell{'x', 0x07});
  // Text row 3 starts at pixel row (3 - 1) x 14 = 28 and ends before 42.
  EXPECT_EQ(d.rowsChangedSince(since), rowsOf(28, 42));
  since = d.generation();
  d.showCursor(5, 1);
  d.showCursor(6, 1);  // the cursor leaves row 5
  // Both the row the cursor leaves and the one it enters need redrawing, or the old cursor would
  // stay on the monitor.
  EXPECT_EQ(d.rowsChangedSince(since), rowsOf(56, 84));
  since = d.generation();
  d.reset(ScreenMode::graphics, 0);
  EXPECT_EQ(d.rowsChangedSince(since), rowsOf(0, kScreenHeight));
  since = d.generation();
  d.setPixel(5, 200, 3);
  d.writePlaneByte(80 * 201 + 4, 0xFF);
  // Offset 80 x 201 + 4 lies in pixel row 201, just below the single pixel's row 200.
  EXPECT_EQ(d.rowsChangedSince(since), rowsOf(200, 202));
  since = d.generation();
  d.setPaletteEntry(3, 9);
  // Pixels of the changed attribute may be anywhere, so a palette change marks the whole screen.
  EXPECT_EQ(d.rowsChangedSince(since), rowsOf(0, kScreenHeight));
  EXPECT_TRUE(d.rowsChangedSince(d.generation()).none());
}

TEST(Display, BlinkingRowsAreThoseOfVisibleBlinkingCellsAndTheCursor) {
  Display d;
  d.setCell(2, 5, Cell{'x', 0x8C});
  d.setCell(4, 5, Cell{' ', 0x8C});  // a blinking blank cannot be seen blinking
  d.showCursor(7, 1);
  EXPECT_EQ(d.blinkingRows(), rowsOf(14, 28) | rowsOf(84, 98));
  d.reset(ScreenMode::graphics, 0);  // no cursor and no blinking in the graphics mode
  d.showCursor(7, 1);
  EXPECT_TRUE(d.blinkingRows().none());
}

// What the monitor shows at one pixel, worked out from the cells, planes and palette alone.
Rgba slowPixel(const Display& d, int x, int y, bool blinkOn) {
  const Cell c = d.cell(y / kCellHeight + 1, x / kCellWidth + 1);
  auto textColour = [&d](int attr) {
    const int colour = d.paletteEntry(attr);
    return d.highContrast() ? highContrastColour(colour) : egaColour(colour);
  };
  if (d.mode() == ScreenMode::graphics) {
    const int attr = d.pixel(x, y);
    // A graphics pixel counts as text when its cell holds a character and the pixel has that
    // character's foreground attribute. A picture pixel of the same attribute inside such a cell
    // is therefore lightened too.
    const bool glyph = d.highContrast() && c.ch != ' ' && c.ch != 0 && (c.attr & 0x0F) == attr;
    return glyph ? textColour(attr) : egaColour(d.paletteEntry(attr));
  }
  // Only bits 4-6 choose the background, because bit 7 is the blink bit: 0xF1 has background 7,
  // not 15.
  const Rgba bg = egaColour(d.paletteEntry((c.attr >> 4) & 0x07));
  const Rgba fg = (c.attr & 0x80) && !blinkOn ? bg : textColour(c.attr & 0x0F);
  // Bit 7 is the leftmost pixel, so x = 10, column 2 of its cell, tests 0x80 >> 2 = 0x20.
  return cp437Font()[c.ch][y % kCellHeight] & (0x80 >> (x % kCellWidth)) ? fg : bg;
}

TEST(Display, RendersEveryPixelAsTheCellsPlanesAndPaletteSay) {
  // The fixed seed makes a failure repeat on the next run.
  std::mt19937 random(5);
  auto byte = [&random] { return static_cast<std::uint8_t>(random()); };
  for (const ScreenMode mode : {ScreenMode::text, ScreenMode::graphics}) {
    for (const bool highContrast : {false, true}) {
      Display d;
      d.reset(mode, 0x07);
      d.setHighContrast(highContrast);
      for (int attr = 0; attr < 16; ++attr) d.setPaletteEntry(attr, byte() & 63);
      for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) d.setCell(r, c, Cell{byte(), byte()});
      }
      // Pictures over some of the glyphs, through every plane mask.
      for (int i = 0; i < 4000; ++i) {
        // Only the low four bits count, so a random byte picks some combination of planes,
        // possibly none.
        d.setPlaneMask(byte());
        d.writePlaneByte(static_cast<int>(random() % kPlaneSize), byte());
      }
      std::vector<Rgba> frame(kScreenWidth * kScreenHeight);
      for (const bool blinkOn : {true, false}) {
        d.render(std::span<Rgba, kScreenWidth * kScreenHeight>(frame.data(), frame.size()),
                 blinkOn);
        for (int y = 0; y < kScreenHeight; ++y) {
          for (int x = 0; x < kScreenWidth; ++x) {
            ASSERT_EQ(frame[static_cast<std::size_t>(y) * kScreenWidth + x],
                      slowPixel(d, x, y, blinkOn))
                << x << "," << y << (mode == ScreenMode::text ? " text" : " graphics")
                << (highContrast ? ", high contrast" : "") << (blinkOn ? "" : ", blink off");
          }
        }
      }
    }
  }
}

// A window's host has the screen rendered in its window's own layout, the layouts windows have
// and one they rarely do: the same colours, each channel where the layout puts it.
TEST(Display, RendersInTheLayoutAskedFor) {
  for (const ScreenMode mode : {ScreenMode::text, ScreenMode::graphics}) {
    Display d;
    d.reset(mode, 0x1E);
    d.setHighContrast(true);
    // Attribute 0x71 is blue text, which high contrast lightens, so the layouts are also tried on
    // colours outside the EGA palette's own rendering.
    for (int c = 1; c <= kColumns; ++c) d.setCell(3, c, Cell{static_cast<std::uint8_t>(c), 0x71});
    d.setPixel(100, 130, 12);
    std::vector<Rgba> rgba(kScreenWidth * kScreenHeight), laid(rgba.size());
    d.render(std::span<Rgba, kScreenWidth * kScreenHeight>(rgba.data(), rgba.size()), true);
    for (const PixelLayout layout : {PixelLayout{16, 8, 0, 0xFF000000U}, PixelLayout{0, 8, 16, 0},
                                     PixelLayout{24, 16, 8, 0xFFU}}) {
      d.render(std::span<Rgba, kScreenWidth * kScreenHeight>(laid.data(), laid.size()), true,
               layout);
      for (std::size_t i = 0; i < rgba.size(); ++i)
        ASSERT_EQ(laid[i], inLayout(rgba[i], layout))
            << "pixel " << i << ", red at " << layout.redShift;
    }
  }
  // Copying the bytes R, G, B, A into an Rgba gives the right value on either byte order. Red 0x12
  // then lands at shift 16 in the first layout and at 24 in the second.
  const std::array<std::uint8_t, 4> bytes = {0x12, 0x34, 0x56, 0xFF};
  Rgba rgba = 0;
  std::memcpy(&rgba, bytes.data(), sizeof rgba);
  EXPECT_EQ(inLayout(rgba, PixelLayout{16, 8, 0, 0xFF000000U}), 0xFF123456U);
  EXPECT_EQ(inLayout(rgba, PixelLayout{24, 16, 8, 0xFFU}), 0x123456FFU);
  EXPECT_EQ(inLayout(rgba, kRgbaLayout), rgba);
}

TEST(Display, RenderingSomeRowsDrawsWhatTheWholeFrameHasThere) {
  for (const ScreenMode mode : {ScreenMode::text, ScreenMode::graphics}) {
    Display d;
    d.reset(mode, 0x17);
    // Text row 9 covers pixel rows 112 to 125, so the range 115 to 130 drawn below starts inside
    // its glyphs and ends inside row 10. The blink bit makes the phases differ there.
    for (int c = 1; c <= kColumns; ++c) d.setCell(9, c, Cell{static_cast<std::uint8_t>(c), 0x8E});
    d.showCursor(9, 3);
    d.setPixel(100, 130, 12);
    for (const bool blinkOn : {true, false}) {
      std::vector<Rgba> whole(kScreenWidth * kScreenHeight);
      // The filler value reveals a write outside the requested rows.
      std::vector<Rgba> part(kScreenWidth * kScreenHeight, 0x12345678);
      d.render(std::span<Rgba, kScreenWidth * kScreenHeight>(whole.data(), whole.size()), blinkOn);
      d.renderRows(std::span<Rgba, kScreenWidth * kScreenHeight>(part.data(), part.size()), blinkOn,
                   115, 131);
      for (int y = 0; y < kScreenHeight; ++y) {
        const bool drawn = y >= 115 && y < 131;
        for (int x = 0; x < kScreenWidth; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + x;
          ASSERT_EQ(part[at], drawn ? whole[at] : Rgba{0x12345678}) << x << "," << y;
        }
      }
      // The same rows as a picture of their own.
      std::vector<Rgba> band(16 * kScreenWidth);
      // The band's size sets how many rows are drawn: 16, the same as 115 up to 131.
      d.renderBand(band, blinkOn, 115);
      EXPECT_TRUE(std::equal(band.begin(), band.end(), whole.begin() + 115 * kScreenWidth));
    }
  }
}

}  // namespace
}  // namespace bq
