#include "planepic.h"

#include <gtest/gtest.h>

#include "files/png_image.h"
#include "platform/display.h"

namespace bq::planepic {
namespace {

TEST(TitlePicture, ConvertsAndKeepsThePromptBandBlack) {
  const Planes planes = splitImage(readPng(BQ_TITLE_PNG), BQ_TITLE_PNG);
  // "Press any key to continue." goes on text row 23 from column 30.
  for (int y = 22 * kCellHeight; y < 23 * kCellHeight; ++y) {
    for (int x = 29 * kCellWidth; x < 56 * kCellWidth; ++x) {
      const int at = y * kPlaneBytesPerRow + x / 8;
      for (int p = 0; p < 4; ++p) {
        ASSERT_EQ(planes[p][at] & (0x80 >> x % 8), 0) << "pixel " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace bq::planepic
