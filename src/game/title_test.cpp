#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "files/plane_picture.h"
#include "files/png_image.h"
#include "game/game.h"
#include "hosts/scripted/test_support.h"
#include "support/game_fixture.h"

namespace bq {
namespace {

namespace fs = std::filesystem;

// Runs each test in a folder of its own holding four plane files; attribute (p+1) fills
// band p of the picture, so the planes can be told apart.
struct TitleTest : ::testing::Test {
  testing::TempFolder folder;
  void SetUp() override {
    const std::array<const char*, 4> names = {"blue", "green", "red", "bright"};
    for (int p = 0; p < 4; ++p) {
      std::vector<std::uint8_t> plane(kPlaneSize, 0);
      for (int band = 0; band < 4; ++band) {
        if (!((band + 1) & (1 << p))) continue;
        for (int y = band * 50; y < band * 50 + 50; ++y) {
          for (int x = 0; x < kPlaneBytesPerRow; ++x) plane[y * kPlaneBytesPerRow + x] = 0xFF;
        }
      }
      const auto file = encodePlanePicture(plane);
      std::ofstream(names[p], std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()),
                 static_cast<std::streamsize>(file.size()));
    }
  }
  std::string slurp(const std::string& name) {
    std::ifstream in(name);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(TitleTest, ShowsThePictureAndThePromptThenSwitchesToText) {
  testing::TestPc t("text title.txt\npng title.png\nkey Up\n");
  Game g(t.pc);
  showTitle(g);
  // The capture was taken at the key wait, after the one-second pause.
  const std::string text = slurp("title.txt");
  const auto lines = [&] {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
      out.push_back(text.substr(at, nl - at));
    return out;
  }();
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[22].substr(29, 26), "Press any key to continue.");
  EXPECT_EQ(lines[22].substr(0, 29), std::string(29, ' '));
  std::string white;
  for (int i = 0; i < 26; ++i) white += "0f";
  EXPECT_EQ(lines[26 + 22].substr(58, 52), white);
  const auto png = readPng("title.png");
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 350);
  // Band 2 (y 100-149) is attribute 3, cyan.
  const std::size_t at = (120u * 640 + 10) * 4;
  EXPECT_EQ(png.pixels[at], 0x00);
  EXPECT_EQ(png.pixels[at + 1], 0xAA);
  EXPECT_EQ(png.pixels[at + 2], 0xAA);
  EXPECT_GE(t.host.ticks(), 18u);
  EXPECT_EQ(t.display().mode(), ScreenMode::text);
  EXPECT_FALSE(t.keyboard().keyWaiting());  // the extended key was consumed
}

TEST_F(TitleTest, PlanesGoThroughTheirMasks) {
  // With no key in the script the title stops at its key wait, picture on screen.
  testing::TestPc look("text x.txt\n");
  Game g2(look.pc);
  EXPECT_THROW(showTitle(g2), ScriptExhausted);
  for (int band = 0; band < 4; ++band)
    EXPECT_EQ(look.display().pixel(100, band * 50 + 10), band + 1) << band;
  EXPECT_EQ(look.display().pixel(100, 300), 0);
  EXPECT_EQ(look.display().planeMask(), 15);
}

TEST_F(TitleTest, KeyTypedDuringThePauseEndsTheWaitOnceThePromptShows) {
  testing::TestPc t("buffer F10\n");
  Game g(t.pc);
  showTitle(g);  // no key step at all: the buffered F10 ends the wait
  EXPECT_EQ(t.host.ticks(), 18u);
  EXPECT_EQ(t.display().mode(), ScreenMode::text);
  EXPECT_FALSE(t.keyboard().keyWaiting());
}

TEST_F(TitleTest, SetsTheStartValues) {
  testing::TestPc t("time 10:00:00\nkey Enter\n");
  Game g(t.pc);
  g.state.players[2].points = 5;
  g.state.players[3].journeySquare = 7;
  g.state.questionPending = 1;
  showTitle(g);
  const GameState& s = g.state;
  EXPECT_EQ(s.players[2].points, 0);
  EXPECT_EQ(s.players[3].journeySquare, 1);
  EXPECT_EQ(s.questionPending, 0);
  EXPECT_EQ(s.spotX[1][1], 34);
  EXPECT_EQ(s.spotY[1][5], 330);
  EXPECT_EQ(s.spotX[2][20], 600);
  EXPECT_EQ(s.spotX[3][19], 473);
  EXPECT_EQ(s.spotY[3][19], 30);
  EXPECT_EQ(s.spotX[3][13], 476);
  // The seed comes from the time of day at the end of the title, so a replay repeats it.
  testing::TestPc again("time 10:00:00\nkey Enter\n");
  Game g2(again.pc);
  showTitle(g2);
  EXPECT_EQ(t.con().randomUnit(), again.con().randomUnit());
}

TEST_F(TitleTest, MissingPictureFileEndsWithAnErrorNamingIt) {
  fs::remove("red");
  testing::TestPc t("key a\n");
  Game g(t.pc);
  try {
    showTitle(g);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("red"), std::string::npos);
  }
}

}  // namespace
}  // namespace bq
