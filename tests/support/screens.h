#pragma once
// Which of the game's screens is showing, told from the text the screen holds, so a test or
// the soak can act at a kind of screen without following the game step by step.

#include <array>
#include <string>
#include <string_view>

#include "platform/display.h"

namespace bq::testing {

enum class Screen {
  other,
  title,
  playerCount,
  name,
  menu,
  board,
  question,
  feedback,
  journey,
  quitPrompt,
  notice,
  results,
};

inline const char* screenName(Screen s) {
  constexpr const char* kNames[] = {"other",   "title",       "player count", "name",
                                    "menu",    "board",       "question",     "feedback",
                                    "journey", "quit prompt", "notice",       "results"};
  return kNames[static_cast<int>(s)];
}

inline std::string screenRow(const Display& d, int row) {
  std::string s;
  for (int c = 1; c <= kColumns; ++c) s += static_cast<char>(d.cell(row, c).ch);
  return s;
}

inline Screen whichScreen(const Display& d) {
  std::array<std::string, kRows + 1> rows;
  for (int r = 1; r <= kRows; ++r) rows[r] = screenRow(d, r);
  auto at = [&](int row, int col, std::string_view text) {
    return std::string_view(rows[row]).substr(col - 1, text.size()) == text;
  };
  auto anywhere = [&](std::string_view text) {
    for (int r = 1; r <= kRows; ++r)
      if (rows[r].find(text) != std::string::npos) return true;
    return false;
  };
  const bool graphics = d.mode() == ScreenMode::graphics;
  // The quit question stands over whatever screen F10 came on.
  if (at(24, 1, "Do you want to quit (y or n)?")) return Screen::quitPrompt;
  if (anywhere("Press any key to end.")) return Screen::results;
  if (at(12, 1, "You have depleted") || at(1, 1, "Game ends after 450 questions."))
    return Screen::notice;
  if (graphics) {
    if (at(23, 30, "Press any key to continue.")) return Screen::title;
    if (at(20, 1, "Please type a,b,c, or d as your answer.")) return Screen::question;
    if (at(24, 27, "Press any key to continue.")) return Screen::feedback;
    if (at(25, 33, "Press any key.")) return Screen::journey;
    return Screen::other;
  }
  if (at(12, 23, "How many players are there (1-3)?")) return Screen::playerCount;
  if (at(12, 1, "Player ") && anywhere("what is your first name?")) return Screen::name;
  if (anywhere("Which game would you like (1 or 2)?")) return Screen::menu;
  if (at(4, 1, "Use insert key (0) to get question.")) return Screen::board;
  return Screen::other;
}

}  // namespace bq::testing
