#pragma once
// The graphics services: the two screen modes, the palette, drawing and the title picture's
// plane files. Pixels: x 0-639 rightwards, y 0-349 downwards; colours are attributes 0-15.

#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/display.h"

namespace bq {

class Graphics {
 public:
  Graphics(Display& display, Console& console) : display_(display), console_(console) {}

  void setScreenMode(ScreenMode mode);
  void setPalette(int attr, int colour);
  void drawLine(int x1, int y1, int x2, int y2, int attr);
  void fillBox(int x1, int y1, int x2, int y2, int attr);
  // Horizontal radius r, vertical radius 0.73 r rounded. With angles (radians, 0 right, pi/2
  // up) only the arc from start counter-clockwise to end is drawn.
  void drawCircle(int x, int y, int r, int attr, std::optional<double> start = std::nullopt,
                  std::optional<double> end = std::nullopt);
  // Fills outwards from (x, y) up to pixels of attr, painting over every other colour.
  void floodFill(int x, int y, int attr);
  void setPlaneMask(int mask);
  void loadPlanePicture(const std::string& fileName);

 private:
  Display& display_;
  Console& console_;
};

}  // namespace bq
