#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

#include "hosts/scripted/captures.h"
#include "hosts/scripted/test_support.h"

namespace bq {
namespace {

using testing::TestPc;

struct GraphicsTest : ::testing::Test {
  TestPc t;
  void SetUp() override { t.gfx().setScreenMode(ScreenMode::graphics); }
  int px(int x, int y) { return t.display().pixel(x, y); }
};

TEST_F(GraphicsTest, LineIncludesBothEndsInAnyDirection) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (Case c :
       {Case{10, 10, 20, 10}, Case{20, 30, 10, 25}, Case{5, 40, 5, 60}, Case{100, 100, 90, 130}}) {
    TestPc fresh;
    fresh.gfx().setScreenMode(ScreenMode::graphics);
    fresh.gfx().drawLine(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(fresh.display().pixel(c.x1, c.y1), 9);
    EXPECT_EQ(fresh.display().pixel(c.x2, c.y2), 9);
    const int longest = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(fresh.countPixels(9), longest);
  }
}

TEST_F(GraphicsTest, FillBoxCoversCornersInclusiveAndClipsToTheScreen) {
  t.gfx().fillBox(30, 20, 10, 5, 4);
  EXPECT_EQ(px(10, 5), 4);
  EXPECT_EQ(px(30, 20), 4);
  EXPECT_EQ(px(31, 20), 0);
  EXPECT_EQ(px(10, 21), 0);
  EXPECT_EQ(t.countPixels(4), 21 * 16);
  t.gfx().fillBox(630, 340, 700, 400, 2);
  EXPECT_EQ(t.countPixels(2), 10 * 10);
}

TEST_F(GraphicsTest, CircleIsSqueezedToSevenTenthsVertically) {
  t.gfx().drawCircle(320, 175, 40, 2);
  // Horizontal radius 40, vertical 0.73 x 40 = 29.2, rounded to 29.
  EXPECT_EQ(px(360, 175), 2);
  EXPECT_EQ(px(280, 175), 2);
  EXPECT_EQ(px(320, 146), 2);
  EXPECT_EQ(px(320, 204), 2);
  EXPECT_EQ(px(320, 145), 0);
  EXPECT_EQ(px(361, 175), 0);
}

TEST_F(GraphicsTest, ArcRunsCounterClockwiseFromStartToEnd) {
  // From pi to 0 counter-clockwise is the lower half: a smile.
  t.gfx().drawCircle(200, 100, 20, 5, std::numbers::pi, 0.0);
  EXPECT_EQ(px(200, 115), 5);  // bottom (0.73 x 20 = 14.6, rounded 15)
  EXPECT_EQ(px(200, 85), 0);   // top not drawn
  EXPECT_EQ(px(180, 100), 5);  // both ends included
  EXPECT_EQ(px(220, 100), 5);
  // A quarter from 3pi/2 to 2pi lies below and right of the centre.
  TestPc q;
  q.gfx().setScreenMode(ScreenMode::graphics);
  q.gfx().drawCircle(0, 0, 50, 6, 3 * std::numbers::pi / 2, 2 * std::numbers::pi);
  EXPECT_EQ(q.display().pixel(50, 0), 6);
  EXPECT_EQ(q.display().pixel(0, 36), 6);  // 0.73 x 50 = 36.5 rounds to even
  EXPECT_GT(q.countPixels(6), 60);
}

TEST_F(GraphicsTest, FloodFillStopsAtItsOwnAttributeAndPaintsOverOthers) {
  t.gfx().drawCircle(320, 175, 40, 2);
  t.gfx().fillBox(315, 170, 325, 180, 7);  // another colour inside is painted over
  t.gfx().drawLine(0, 0, 639, 0, 3);
  t.gfx().floodFill(320, 175, 2);
  EXPECT_EQ(px(320, 175), 2);
  EXPECT_EQ(px(318, 172), 2);
  EXPECT_EQ(px(340, 190), 2);
  EXPECT_EQ(px(365, 175), 0);  // outside stays
  EXPECT_EQ(px(10, 0), 3);
  EXPECT_EQ(t.countPixels(7), 0);
}

TEST_F(GraphicsTest, FloodFillStartingOnItsAttributeDoesNothing) {
  t.gfx().fillBox(0, 0, 639, 349, 5);
  t.gfx().floodFill(10, 10, 5);
  EXPECT_EQ(t.countPixels(5), kScreenWidth * kScreenHeight);
  t.gfx().floodFill(10, 10, 1);
  EXPECT_EQ(t.countPixels(1), kScreenWidth * kScreenHeight);
}

TEST_F(GraphicsTest, PaletteRecoloursPixelsAlreadyDrawn) {
  t.gfx().fillBox(0, 0, 9, 9, 2);
  auto shown = [&] {
    auto img = captureImage(t.display());
    return std::vector<std::uint8_t>(img.pixels.begin(), img.pixels.begin() + 3);
  };
  EXPECT_EQ(shown(), (std::vector<std::uint8_t>{0x00, 0xAA, 0x00}));
  t.gfx().setPalette(2, 36);  // bits 2 and 5: red at two thirds plus one third
  EXPECT_EQ(shown(), (std::vector<std::uint8_t>{0xFF, 0x00, 0x00}));
  t.gfx().setPalette(2, 17);  // blue at two thirds, green at one third
  EXPECT_EQ(shown(), (std::vector<std::uint8_t>{0x00, 0x55, 0xAA}));
}

TEST_F(GraphicsTest, ModeSwitchClearsButAskingForTheModeOnAgainChangesNothing) {
  t.gfx().setPalette(1, 40);
  t.gfx().fillBox(0, 0, 5, 5, 1);
  t.gfx().setScreenMode(ScreenMode::graphics);
  EXPECT_EQ(px(0, 0), 1);
  EXPECT_EQ(t.display().paletteEntry(1), 40);
  t.gfx().setScreenMode(ScreenMode::text);
  t.con().setColor(12, 1);
  t.con().printText("Hi");
  t.gfx().setScreenMode(ScreenMode::text);
  EXPECT_EQ(t.display().cell(1, 1).ch, 'H');
  EXPECT_EQ(t.con().textAttr(), 0x1C);
  t.gfx().setScreenMode(ScreenMode::graphics);
  EXPECT_EQ(px(0, 0), 0);
  EXPECT_EQ(t.display().paletteEntry(1), 1);
  EXPECT_EQ(t.display().paletteEntry(6), 20);
  EXPECT_EQ(t.display().paletteEntry(8), 56);
  EXPECT_EQ(t.con().textAttr(), 15);
}

TEST_F(GraphicsTest, TextCellIsDrawnWholeInTheGraphicsMode) {
  t.gfx().fillBox(0, 0, 639, 349, 4);
  t.con().setColor(11, 0);
  t.con().moveCursor(2, 3);
  t.con().printText("I");
  // The cell of row 2, column 3 is x 16-23, y 14-27: glyph in 11, the rest in 0.
  int glyph = 0, back = 0;
  for (int y = 14; y < 28; ++y) {
    for (int x = 16; x < 24; ++x) {
      glyph += px(x, y) == 11;
      back += px(x, y) == 0;
    }
  }
  EXPECT_GT(glyph, 5);
  EXPECT_EQ(glyph + back, 8 * 14);
  EXPECT_EQ(px(24, 14), 4);
  EXPECT_EQ(t.display().cell(2, 3).attr, 11);
  t.con().setColor(28);  // blinking light red is steady light red here
  EXPECT_EQ(t.con().textAttr(), 12);
}

struct PictureFile {
  std::string path;
  // Named after the running test: ctest runs tests side by side in one folder.
  explicit PictureFile(std::vector<std::uint8_t> bytes, const std::string& suffix = "plane")
      : path(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." +
             suffix) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  ~PictureFile() { std::remove(path.c_str()); }
};

using testing::planePictureBytes;

TEST_F(GraphicsTest, PlanePictureWritesOnlyThePlanesOfTheMask) {
  PictureFile f(planePictureBytes(80, 2, {0x80, 0x01, 0xFF}));  // the byte after n is ignored
  t.gfx().setPlaneMask(4);
  t.gfx().loadPlanePicture(f.path);
  t.gfx().setPlaneMask(15);
  EXPECT_EQ(px(0, 1), 4);  // bit 7 is the leftmost pixel
  EXPECT_EQ(px(1, 1), 0);
  EXPECT_EQ(px(15, 1), 4);
  EXPECT_EQ(px(16, 1), 0);
  EXPECT_EQ(t.countPixels(4), 2);
}

TEST_F(GraphicsTest, PlanePictureNeverWritesOutsideThePlane) {
  // Offset near the end and a length past it; and a file shorter than its header says.
  PictureFile f(planePictureBytes(27999, 1000, std::vector<std::uint8_t>(1000, 0xFF)));
  t.gfx().loadPlanePicture(f.path);
  EXPECT_EQ(t.countPixels(15), 8);
  PictureFile g(planePictureBytes(0, 60000, std::vector<std::uint8_t>(3, 0xFF)), "short");
  t.gfx().loadPlanePicture(g.path);
  EXPECT_EQ(t.countPixels(15), 8 + 24);
}

TEST_F(GraphicsTest, PlanePictureErrorsNameTheFile) {
  PictureFile bad({0x00, 0x01, 0x02});
  for (const std::string& name : {std::string("no-such-plane"), bad.path}) {
    try {
      t.gfx().loadPlanePicture(name);
      ADD_FAILURE() << name;
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace bq
