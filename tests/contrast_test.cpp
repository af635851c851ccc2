// Every text colour the game's screens use, against its background, in the faithful colours
// and in high contrast: high contrast must reach 4.5:1 (WCAG's contrast for text) for every
// one. The table it prints is the one in docs/accessibility.md.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "records/cp437.h"

namespace bq {
namespace {

double luminance(Rgba c) {
  unsigned char b[4];
  std::memcpy(b, &c, sizeof b);
  auto lin = [](unsigned char v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(b[0]) + 0.7152 * lin(b[1]) + 0.0722 * lin(b[2]);
}

double ratio(Rgba a, Rgba b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(Rgba c) {
  unsigned char b[4];
  std::memcpy(b, &c, sizeof b);
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", b[0], b[1], b[2]);
  return s;
}

constexpr const char* kNames[] = {"black",     "blue",          "green",       "cyan",
                                  "red",       "magenta",       "brown",       "light grey",
                                  "dark grey", "light blue",    "light green", "light cyan",
                                  "light red", "light magenta", "yellow",      "white"};

// The (text, background) attributes of every non-blank cell of every golden screen, with the
// screens that show them.
std::map<std::pair<int, int>, std::set<std::string>> textColours() {
  std::map<std::pair<int, int>, std::set<std::string>> used;
  for (const auto& entry : std::filesystem::directory_iterator(BQ_GOLDEN_DIR)) {
    if (entry.path().extension() != ".txt" || entry.path().stem() == "announcements") continue;
    std::ifstream in(entry.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() < 51) continue;
    for (int r = 0; r < kRows; ++r) {
      std::size_t pos = 0;
      for (int c = 0; c < kColumns; ++c) {
        const char32_t ch = nextUtf8(lines[r], pos);
        const int attr = std::stoi(lines[26 + r].substr(2 * c, 2), nullptr, 16);
        if (ch != U' ' && ch != 0xA0)
          used[{attr & 0x0F, (attr >> 4) & 0x07}].insert(entry.path().stem());
      }
    }
  }
  return used;
}

TEST(Contrast, HighContrastGivesEveryTextColourOfTheScreensAtLeast4And5To1) {
  const auto used = textColours();
  ASSERT_FALSE(used.empty());
  const auto palette = defaultPalette();
  std::printf("| text | on | screens | colour | ratio | high contrast | ratio |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const auto& [pair, screens] : used) {
    const auto [fg, bg] = pair;
    const Rgba back = egaColour(palette[bg]);
    const Rgba faithful = egaColour(palette[fg]);
    const Rgba high = highContrastColour(palette[fg]);
    std::string where;
    for (const std::string& s : screens) where += (where.empty() ? "" : ", ") + s;
    std::printf("| %s | %s | %s | %s | %.2f | %s | %.2f |\n", kNames[fg], kNames[bg], where.c_str(),
                hex(faithful).c_str(), ratio(faithful, back), hex(high).c_str(), ratio(high, back));
    EXPECT_GE(ratio(high, back), 4.5) << kNames[fg] << " on " << kNames[bg];
    // Lighter shades of the same colours: the faithful colour wherever it already reads.
    if (ratio(faithful, back) >= 4.5) {
      EXPECT_EQ(high, faithful) << kNames[fg];
    }
  }
}

}  // namespace
}  // namespace bq
