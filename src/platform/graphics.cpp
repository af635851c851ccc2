/*
 * Turns drawing requests into pixel and plane writes on the display, which applies the plane mask
 * and holds the result. Lines, circles and flood fills go pixel by pixel, boxes as one clipped
 * fill, and picture files as raw plane bytes. Nothing is kept here between calls, so a mask or
 * palette set earlier acts through the display. Only a mode switch also reaches the console.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "files/plane_picture.h"

namespace bq {

void Graphics::setScreenMode(ScreenMode mode) {
  // Asking for the mode that is already on is no switch: nothing is cleared, colours stay.
  if (display_.mode() == mode) return;
  // Grey on black for text, white on black for graphics. The console gets the same attribute as
  // the cleared screen.
  const std::uint8_t attr = mode == ScreenMode::text ? 0x07 : 0x0F;
  display_.reset(mode, attr);
  console_.resetForMode(attr);
}

void Graphics::setPalette(int attr, int colour) {
  display_.setPaletteEntry(attr, colour);
}

// Integer error stepping that plots both ends. From (0, 0) to (3, 1), err starts at 3 - 1 = 2 and
// the pixels are (0, 0), (1, 0), (2, 1), (3, 1). Parts off the screen are walked too, and setPixel
// ignores them.
void Graphics::drawLine(int x1, int y1, int x2, int y2, int attr) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    display_.setPixel(x1, y1, attr);
    if (x1 == x2 && y1 == y2) return;
    // Both tests use the value from before either step, so one pass can move diagonally.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// Corners may come in any order. A box wholly off the screen ends up reversed, such as left 700
// and right 639, which fillPixels treats as empty.
void Graphics::fillBox(int x1, int y1, int x2, int y2, int attr) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  display_.fillPixels(left, top, right, bottom, attr);
}

void Graphics::drawCircle(int x, int y, int r, int attr, std::optional<double> start,
                          std::optional<double> end) {
  r = std::abs(r);
  // The PC's circles are squeezed so that they look round on a 4:3 monitor.
  const int ry = static_cast<int>(std::nearbyint(0.73 * r));
  const int rx = r;
  constexpr double kTwoPi = 2 * std::numbers::pi;
  const bool arc = start.has_value() && end.has_value();
  double from = 0;
  double sweep = kTwoPi;
  if (arc) {
    from = std::fmod(*start, kTwoPi);
    if (from < 0) from += kTwoPi;
    sweep = std::fmod(*end - *start, kTwoPi);
    if (sweep < 0) sweep += kTwoPi;
    // A whole turn, such as 0 to 2 pi, reduces to 0 but means the full circle; equal angles keep a
    // sweep of 0.
    if (sweep == 0 && *end != *start) sweep = kTwoPi;
  }
  auto plot = [&](int dx, int dy) {
    if (arc) {
      // Angles count counter-clockwise with y up; the screen's y runs down.
      const double a = std::atan2(rx == 0 || ry == 0 ? -dy : -dy / static_cast<double>(ry),
                                  rx == 0 ? dx : dx / static_cast<double>(rx));
      double rel = std::fmod(a - from, kTwoPi);
      if (rel < 0) rel += kTwoPi;
      // The tolerance keeps both end points when rounding puts them just outside the arc.
      if (rel > sweep + 1e-9 && rel < kTwoPi - 1e-9) return;
    }
    display_.setPixel(x + dx, y + dy, attr);
  };
  // Mirrors one quarter into four; the tests avoid plotting a pixel on an axis twice.
  auto plot4 = [&](int dx, int dy) {
    plot(dx, dy);
    if (dx != 0) plot(-dx, dy);
    if (dy != 0) plot(dx, -dy);
    if (dx != 0 && dy != 0) plot(-dx, -dy);
  };
  // Only r = 0 gets here, as r = 1 already rounds to ry = 1. It plots the centre and avoids
  // dividing by zero below.
  if (rx == 0 || ry == 0) {
    for (int dx = 0; dx <= rx; ++dx) plot4(dx, 0);
    for (int dy = 0; dy <= ry; ++dy) plot4(0, dy);
    return;
  }
  // Stepping along both axes leaves no gaps, so a flood fill stops at the outline.
  for (int dx = 0; dx <= rx; ++dx) {
    const double t = static_cast<double>(dx) / rx;
    plot4(dx, static_cast<int>(std::nearbyint(ry * std::sqrt(std::max(0.0, 1 - t * t)))));
  }
  // Fills the steep sides: with radii 20 and 15, dx = 19 gives dy 5 and dx = 20 gives 0, leaving 1
  // to 4 to this loop.
  for (int dy = 0; dy <= ry; ++dy) {
    const double t = static_cast<double>(dy) / ry;
    plot4(static_cast<int>(std::nearbyint(rx * std::sqrt(std::max(0.0, 1 - t * t)))), dy);
  }
}

void Graphics::floodFill(int x, int y, int attr) {
  attr &= 0x0F;
  const int startAttr = display_.pixel(x, y);
  if (startAttr < 0 || startAttr == attr) return;
  // A visited map keeps the fill finite even when the plane mask stops pixels from changing.
  std::vector<bool> seen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, false);
  // Indexes the map directly, so callers must pass coordinates on the screen.
  auto open = [&](int px, int py) {
    return !seen[static_cast<std::size_t>(py) * kScreenWidth + px] &&
           display_.pixel(px, py) != attr;
  };
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // An earlier run may have covered this seed since it was pushed.
    if (!open(sx, sy)) continue;
    int left = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    int right = sx;
    while (right < kScreenWidth - 1 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      seen[static_cast<std::size_t>(sy) * kScreenWidth + px] = true;
      display_.setPixel(px, sy, attr);
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        // One seed per open run is enough, since the run is widened when popped.
        if (o && !inRun) stack.emplace_back(px, ny);
        inRun = o;
      }
    }
  }
}

void Graphics::setPlaneMask(int mask) {
  display_.setPlaneMask(static_cast<std::uint8_t>(mask));
}

void Graphics::loadPlanePicture(const std::string& fileName) {
  // Ties the picture reader's limit to the plane size, so changing one alone fails to build.
  static_assert(kPlanePictureRoom == kPlaneSize);
  PlanePicture picture;
  try {
    picture = readPlanePicture(fileName);
  } catch (const FileError& e) {
    throw FatalError(e.what());
  }
  for (std::size_t i = 0; i < picture.data.size(); ++i) {
    // Goes through the current plane mask, so the caller selects the planes before loading.
    display_.writePlaneByte(static_cast<int>(picture.offset + i), picture.data[i]);
  }
}

}  // namespace bq
