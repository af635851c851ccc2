// A whole automatic game on the shipped question bank, from the title to the summary.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/game_fixture.h"

namespace bq {
namespace {

namespace fs = std::filesystem;

TEST(AutomaticGame, OnePlayerToTheFourHundredFiftiethQuestion) {
  testing::TempFolder folder;
  testing::writeTitlePlanes();
  for (int c = 1; c <= kCategoryCount; ++c) {
    fs::copy_file(fs::path(BQ_GAMEDATA_DIR) / categoryFileName(c), categoryFileName(c));
  }
  std::string script = testing::startScript({"Ann"}, 2);
  for (int i = 0; i < kQuestionsPerGame; ++i)
    script += i % 3 ? "key a\nkey Space\n" : "key b\nkey Space\n";
  script += "key Enter\n";  // the summary's key
  testing::GameRun r(script);
  std::vector<std::string> asked;
  std::string summary;
  r.host.onKeyWait = [&] {
    if (r.pc.display.mode() == ScreenMode::graphics && r.row(20).substr(0, 6) == "Please")
      asked.push_back(r.row(7));
    if (r.row(8).substr(0, 12) == "Ann, you had") summary = r.row(8) + r.row(9);
  };
  EXPECT_TRUE(r.play());
  ASSERT_EQ(asked.size(), 450u);
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), 450u);
  const PlayerRecord& ann = r.game.state.players[1];
  EXPECT_EQ(ann.askedCount, 450);
  EXPECT_EQ(ann.points, 100 * ann.rightCount);  // every right answer is worth 100 here
  EXPECT_EQ(summary.substr(0, 13), "Ann, you had ");
  EXPECT_NE(summary.find("right out of  450 questions."), std::string::npos) << summary;
  EXPECT_NE(summary.find("Percent: "), std::string::npos);
  // The notice stood for 1.3 seconds before the summary.
  EXPECT_GT(r.host.seconds(), 1.3);
}

}  // namespace
}  // namespace bq
