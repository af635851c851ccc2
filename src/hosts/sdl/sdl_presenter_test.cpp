// The window's frames drawn row by row (only what changed, only what blinks) against the same
// screen drawn whole into a second window, on SDL's dummy video driver.

#include "hosts/sdl/sdl_presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_handles.h"

namespace bq {
namespace {

class SdlPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    started_ = true;
  }
  void TearDown() override {
    if (started_) SDL_Quit();
  }

  static WindowHandle window(int width, int height) {
    return WindowHandle(SDL_CreateWindow("test", 0, 0, width, height, 0));
  }
  // The window's pixels, row by row.
  static std::vector<std::uint32_t> pixels(SDL_Window* w) {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
      out.insert(out.end(), row, row + s->w);
    }
    return out;
  }

 private:
  bool started_ = false;
};

struct Step {
  const char* what;
  std::function<void(Display&)> change;
  bool blinkOn;
};

TEST_F(SdlPresenterTest, DrawingOnlyWhatChangedEndsWhereDrawingEverythingDoes) {
  const std::vector<Step> steps = {
      {"a letter typed",
       [](Display& d) {
         d.setCell(5, 7, Cell{'A', 0x1E});
       },
       true},
      {"a cell written as it was", [](Display& d) { d.setCell(5, 7, d.cell(5, 7)); }, true},
      {"the cursor shown", [](Display& d) { d.showCursor(5, 8); }, true},
      {"a blink", [](Display&) {}, false},
      {"blinking text",
       [](Display& d) {
         d.setCell(20, 40, Cell{'x', 0x8C});
       },
       false},
      {"the blink back", [](Display&) {}, true},
      {"the cursor moved", [](Display& d) { d.showCursor(12, 1); }, false},
      {"a colour changed", [](Display& d) { d.setPaletteEntry(1, 4); }, false},
      {"a scroll", [](Display& d) { d.scrollUp(0x07); }, true},
      {"the graphics mode", [](Display& d) { d.reset(ScreenMode::graphics, 0); }, true},
      {"a pixel", [](Display& d) { d.setPixel(321, 175, 14); }, true},
      {"a plane byte", [](Display& d) { d.writePlaneByte(80 * 349 + 79, 0xA5); }, false},
  };
  for (const auto& [width, height] : {std::pair{1280, 960}, std::pair{1000, 700}}) {
    const WindowHandle shown = window(width, height);
    const WindowHandle whole = window(width, height);
    ASSERT_TRUE(shown && whole) << SDL_GetError();
    SdlPresenter partly(shown.get());
    Display display;
    for (int c = 1; c <= kColumns; ++c)
      display.setCell(1, c, Cell{static_cast<std::uint8_t>(c), 0x17});
    partly.present(display, true);
    for (const Step& step : steps) {
      step.change(display);
      partly.present(display, step.blinkOn);
      EXPECT_FALSE(partly.outdated(display, step.blinkOn)) << step.what;
      SdlPresenter everything(whole.get());
      everything.present(display, step.blinkOn);
      EXPECT_EQ(pixels(shown.get()), pixels(whole.get()))
          << "after " << step.what << " at " << width << "x" << height;
    }
  }
}

// Rows the game drew again as they were, or that look alike in another mode, cost nothing.
TEST_F(SdlPresenterTest, RowsThatLookAsTheyDidAreNotSent) {
  const WindowHandle w = window(1280, 960);
  ASSERT_TRUE(w) << SDL_GetError();
  SdlPresenter presenter(w.get());
  Display display;
  for (int c = 1; c <= kColumns; ++c) display.setCell(2, c, Cell{'=', 0x1E});
  presenter.present(display, true);
  ASSERT_EQ(presenter.lastSent().size(), 1U);  // the first frame is the whole window

  auto sentRows = [&presenter] {
    int rows = 0;
    for (const SDL_Rect& r : presenter.lastSent()) rows += r.h;
    return rows;
  };
  // The whole screen cleared and drawn again, one letter other than before.
  display.clear(0x07);
  for (int c = 1; c <= kColumns; ++c) display.setCell(2, c, Cell{'=', 0x1E});
  display.setCell(2, 9, Cell{'#', 0x1E});
  presenter.present(display, true);
  ASSERT_EQ(presenter.lastSent().size(), 1U);
  const SDL_Rect& r = presenter.lastSent()[0];
  // Only the lines where the two glyphs differ, within text row 2 (screen rows 14-28 of 350,
  // scaled to 960, and a blended row either side).
  EXPECT_GT(r.h, 0);
  EXPECT_GE(r.y, 14 * 960 / 350 - 1);
  EXPECT_LE(r.y + r.h, 28 * 960 / 350 + 2);

  // A black text screen and the black graphics screen look the same.
  display.clear(0x07);
  presenter.present(display, true);
  display.reset(ScreenMode::graphics, 0);
  presenter.present(display, true);
  EXPECT_EQ(sentRows(), 0);
  EXPECT_FALSE(presenter.outdated(display, true));
}

TEST_F(SdlPresenterTest, NothingBlinkingMeansNoFrameAtABlink) {
  const WindowHandle w = window(640, 480);
  ASSERT_TRUE(w) << SDL_GetError();
  SdlPresenter presenter(w.get());
  Display display;
  display.setCell(3, 3, Cell{'x', 0x07});
  presenter.present(display, true);
  EXPECT_FALSE(presenter.outdated(display, false));
  display.setCell(3, 4, Cell{'y', 0x87});
  EXPECT_TRUE(presenter.outdated(display, false));
  presenter.present(display, false);
  EXPECT_TRUE(presenter.outdated(display, true));
  EXPECT_TRUE(presenter.onlyBlinks(display));
}

}  // namespace
}  // namespace bq
