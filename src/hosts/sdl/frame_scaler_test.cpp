#include "hosts/sdl/frame_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace bq {
namespace {

struct Channels {
  int r, g, b;
};

Channels channelsOf(Rgba p) {
  std::array<std::uint8_t, 4> b{};
  std::memcpy(b.data(), &p, sizeof p);
  return {b[0], b[1], b[2]};
}

int mix(int a, int b, int w) {
  return (a * (256 - w) + b * w + 128) / 256;
}
Channels mix(Channels a, Channels b, int w) {
  return {mix(a.r, b.r, w), mix(a.g, b.g, w), mix(a.b, b.b, w)};
}

// The look written out the slow way: the screen enlarged by whole pixels into a picture of its
// own, then each window pixel sampled at its centre between the four nearest enlarged pixels.
std::vector<std::uint32_t> reference(const std::vector<Rgba>& screen, int width, int height,
                                     const PixelLayout& layout) {
  const int sx = std::max(1, (width + kScreenWidth - 1) / kScreenWidth);
  const int sy = std::max(1, (height + kScreenHeight - 1) / kScreenHeight);
  const int ew = sx * kScreenWidth;
  const int eh = sy * kScreenHeight;
  std::vector<Channels> enlarged(static_cast<std::size_t>(ew) * eh);
  for (int y = 0; y < eh; ++y) {
    for (int x = 0; x < ew; ++x)
      enlarged[static_cast<std::size_t>(y) * ew + x] =
          channelsOf(screen[static_cast<std::size_t>(y / sy) * kScreenWidth + x / sx]);
  }
  // Where a window pixel's centre lies in the enlarged picture: whole pixel and 256ths.
  auto place = [](int d, int size, int window) {
    const long long twice = 2LL * window;
    long long num = (2LL * d + 1) * size - window;  // (centre - half a pixel) * twice
    if (num < 0) num = 0;
    long long whole = num / twice;
    long long part = (num % twice) * 256 / twice;
    if (whole >= size - 1) whole = size - 1, part = 0;
    return std::pair<int, int>{static_cast<int>(whole), static_cast<int>(part)};
  };
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto [ey, fy] = place(y, eh, height);
    const int ey1 = std::min(ey + 1, eh - 1);
    for (int x = 0; x < width; ++x) {
      const auto [ex, fx] = place(x, ew, width);
      const int ex1 = std::min(ex + 1, ew - 1);
      auto at = [&](int yy, int xx) { return enlarged[static_cast<std::size_t>(yy) * ew + xx]; };
      const Channels top = mix(at(ey, ex), at(ey, ex1), fx);
      const Channels bottom = mix(at(ey1, ex), at(ey1, ex1), fx);
      const Channels c = mix(top, bottom, fy);
      out[static_cast<std::size_t>(y) * width + x] =
          (static_cast<std::uint32_t>(c.r) << layout.redShift) |
          (static_cast<std::uint32_t>(c.g) << layout.greenShift) |
          (static_cast<std::uint32_t>(c.b) << layout.blueShift) | layout.opaque;
    }
  }
  return out;
}

// A screen of random EGA colours, in runs, so that both sharp edges and flat areas show.
std::vector<Rgba> randomScreen() {
  std::mt19937 random(21);
  std::uniform_int_distribution<int> colour(0, 63);
  std::uniform_int_distribution<int> run(1, 9);
  std::vector<Rgba> screen(kScreenWidth * kScreenHeight);
  for (std::size_t i = 0; i < screen.size();) {
    const Rgba c = egaColour(colour(random));
    for (int n = run(random); n > 0 && i < screen.size(); --n) screen[i++] = c;
  }
  return screen;
}

// The same with its rows in runs of alike rows, as blank lines and the insides of boxes are.
std::vector<Rgba> screenOfAlikeRows() {
  std::vector<Rgba> screen = randomScreen();
  std::mt19937 random(8);
  std::uniform_int_distribution<int> run(1, 5);
  for (int y = 0; y < kScreenHeight;) {
    const int first = y;
    for (int n = run(random); n > 1 && ++y < kScreenHeight; --n) {
      std::copy_n(screen.begin() + first * kScreenWidth, kScreenWidth,
                  screen.begin() + y * kScreenWidth);
    }
    ++y;
  }
  return screen;
}

struct Size {
  int width, height;
};

class FrameScalerSizes : public ::testing::TestWithParam<Size> {};

TEST_P(FrameScalerSizes, DrawsWhatTheSlowWayDraws) {
  const auto [width, height] = GetParam();
  for (const auto& [screen, layout] :
       {std::pair{randomScreen(), PixelLayout{16, 8, 0, 0}},
        std::pair{randomScreen(), PixelLayout{0, 8, 16, 0xFF000000U}},
        std::pair{screenOfAlikeRows(), PixelLayout{16, 8, 0, 0}}}) {
    const std::vector<std::uint32_t> expected = reference(screen, width, height, layout);
    // The screen as the window's host renders it, in the window's layout.
    std::vector<std::uint32_t> rendered(screen.size());
    for (std::size_t i = 0; i < screen.size(); ++i) rendered[i] = inLayout(screen[i], layout);
    const ScreenPixels pixels(rendered.data(), rendered.size());
    // Drawn into a wider surface, as into a letterboxed window, in two bands.
    const int pitch = (width + 3) * 4;
    std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch / 4) * height, 0xDEADBEEF);
    FrameScaler scaler(width, height);
    auto* target = reinterpret_cast<std::uint8_t*>(window.data() + 1);
    scaler.scale(pixels, target, pitch, height / 3, height);
    scaler.scale(pixels, target, pitch, 0, height / 3);
    for (int y = 0; y < height; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * (pitch / 4);
      ASSERT_EQ(window[row], 0xDEADBEEF) << "row " << y << " starts outside the picture";
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(window[row + 1 + x], expected[static_cast<std::size_t>(y) * width + x])
            << "at " << x << "," << y << " of " << width << "x" << height;
      }
      ASSERT_EQ(window[row + 1 + width], 0xDEADBEEF) << "row " << y << " runs past the picture";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, FrameScalerSizes,
                         ::testing::Values(Size{640, 480}, Size{1280, 960}, Size{1920, 1440},
                                           Size{1000, 750}, Size{320, 240}, Size{641, 351},
                                           Size{1707, 1280}, Size{2133, 1600}, Size{1440, 1080}));

// The vector paths against the plain ones, over every weight and every length of a row's tail.
TEST(FrameScalerRows, TheFastestPathGivesThePlainPathsBytes) {
  std::mt19937 random(7);
  std::vector<std::uint32_t> a(64), b(64);
  for (auto& v : a) v = static_cast<std::uint32_t>(random());
  for (auto& v : b) v = static_cast<std::uint32_t>(random());
  for (std::size_t count = 0; count <= 37; ++count) {
    for (std::uint32_t w = 1; w < 256; ++w) {
      std::vector<std::uint32_t> plain(count + 1, 0), fastest(count + 1, 0);
      blendRows(a.data(), b.data(), plain.data(), count, w, RowPath::plain);
      blendRows(a.data(), b.data(), fastest.data(), count, w, RowPath::fastest);
      ASSERT_EQ(plain, fastest) << count << " pixels, weight " << w;
    }
  }
  // Picture widths that are not multiples of 640, as full screen on 16:10 and 16:9 monitors.
  std::vector<std::uint32_t> row(kScreenWidth);
  for (auto& v : row) v = static_cast<std::uint32_t>(random());
  for (const int width : {2133, 1440, 1707, 1000, 643, 641}) {
    const std::vector<Tap> taps = axisTaps(kScreenWidth, width);
    std::vector<std::uint32_t> plain(taps.size()), fastest(taps.size());
    blendColumns(row.data(), taps, plain.data(), RowPath::plain);
    blendColumns(row.data(), taps, fastest.data(), RowPath::fastest);
    ASSERT_EQ(plain, fastest) << width << " pixels wide";
  }
}

TEST(FrameScaler, AWholeWidthFactorRepeatsColumnsAndBlendsOnlyRows) {
  for (const Tap& t : axisTaps(kScreenWidth, 1920)) EXPECT_EQ(t.weight, 0);
  const auto rows = axisTaps(kScreenHeight, 960);
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const Tap& t) { return t.weight != 0; }));
  for (const Tap& t : rows) EXPECT_LE(t.second - t.first, 1);
}

TEST(FrameScaler, KnowsWhichWindowRowsShowASourceRow) {
  FrameScaler scaler(1280, 960);
  std::bitset<kScreenHeight> changed;
  changed[100] = true;
  std::vector<int> shown;
  for (int y = 0; y < scaler.height(); ++y) {
    if (scaler.showsAny(y, changed)) shown.push_back(y);
  }
  // 960 / 350 window rows a source row, one more on each side where it is blended.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back() - shown.front() + 1, static_cast<int>(shown.size()));
  EXPECT_GE(shown.size(), 3U);
  EXPECT_LE(shown.size(), 5U);
  EXPECT_LE(std::abs(shown.front() - 100 * 960 / 350), 2);
}

}  // namespace
}  // namespace bq
