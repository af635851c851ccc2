/*
 * Turns the game state into text for someone who hears a screen instead of seeing it. The screen
 * functions only read the state they are given and return a new string, so nothing is kept between
 * calls. Small helpers strip padding and end sentences, and add joins the pieces with single
 * blanks. The state must already hold what the screen shows; journeyWords also needs the squares
 * from before the move, because the players' records hold only where the tokens stand now.
 */
#include "state/screen_words.h"

#include <algorithm>
#include <vector>

namespace bq {

namespace {

std::string trimmed(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  const auto start = text.find_first_not_of(' ');
  // Blank or empty text has no first character to cut from, and substr would throw on npos, so
  // that case is settled first. "  Ur  " gives start 2 and end 3, which keeps two characters.
  return end == std::string_view::npos ? std::string()
                                       : std::string(text.substr(start, end - start + 1));
}

// An empty piece adds no stray blank, so callers may pass text that came out empty.
void add(std::string& out, std::string_view words) {
  if (words.empty()) return;
  if (!out.empty()) out += ' ';
  out += words;
}

std::string levelPoints(int level) {
  return std::to_string(100 * level) + " points";
}

// The category of a board cell and its level.
int cellCategory(int cell) {
  // Cells count from 1 along the rows, one row per level: with five categories, cell 7 is category
  // 6 % 5 + 1 = 2 on level 6 / 5 + 1 = 2.
  return (cell - 1) % kCategoryCount + 1;
}
int cellLevel(int cell) {
  return (cell - 1) / kCategoryCount + 1;
}

std::string squareWords(int square) {
  std::string w = "square " + std::to_string(square);
  if (square == 1) w += ", Egypt";
  if (square == kJourneySquares) w += ", Canaan";
  return w;
}

const char* placeWord(int place) {
  static constexpr const char* kPlaces[] = {"", "first", "second", "third"};
  // The clamp keeps the index inside the table; entry 0 only lets places count from 1.
  return kPlaces[std::clamp(place, 1, 3)];
}

// The asked count is the divisor and must be above zero; both callers test it first. For 2 right
// of 3, cutting gives 200 / 3 = 66 and rounding gives (400 + 3) / 6 = 67.
std::string percentOf(const PlayerRecord& p, bool roundedHalfUp) {
  const long right = p.rightCount;
  const long asked = p.askedCount;
  return std::to_string(roundedHalfUp ? (200 * right + asked) / (2 * asked) : 100 * right / asked);
}

// A game that ran to its last question says so before its results: the notice is on the screen
// for a moment only, with no wait of its own to carry its words.
std::string resultsOpening(const GameState& s, const char* heading) {
  std::string w;
  if (s.totalQuestions == kQuestionsPerGame) {
    w = "Game ends after " + std::to_string(kQuestionsPerGame) + " questions. ";
  }
  return w + heading;
}

}  // namespace

std::string sentence(std::string_view text) {
  std::string s = trimmed(text);
  // Blank text stays empty here instead of becoming a lone full stop.
  if (!s.empty() && s.back() != '.' && s.back() != '?' && s.back() != '!') s += '.';
  return s;
}

std::string titleWords() {
  return "Bible Quiz. Press any key to continue.";
}

std::string questionWords(const GameState& s) {
  const PlayerRecord& p = s.players[s.currentPlayer];
  std::string w = "Question for " + trimmed(s.currentPlayerName) + ".";
  if (p.askedCount > 0) {
    add(w, "Questions: " + std::to_string(p.rightCount) + " right for " +
               std::to_string(p.askedCount) + ".");
  }
  // A fixed full stop would be doubled after a name such as "Geography, etc.", so sentence
  // decides.
  add(w, sentence("Category: " + std::string(categoryName(s.category))));
  if (s.gameType == GameType::gameboard) {
    // The index counts from 0, so 1 is said as 2.
    add(w, "Difficulty: " + std::to_string(s.difficultyIndex + 1) + ".");
  }
  const QuestionRecord& q = s.currentQuestion;
  add(w, sentence(q.question));
  const std::string* answers[] = {&q.answerA, &q.answerB, &q.answerC, &q.answerD};
  for (int i = 0; i < 4; ++i)
    add(w, std::string(1, static_cast<char>('a' + i)) + ") " + sentence(*answers[i]));
  add(w, "Please type a,b,c, or d as your answer.");
  return w;
}

std::string feedbackWords(const GameState& s, char chosen, bool right) {
  const QuestionRecord& q = s.currentQuestion;
  std::string w = right ? "Right!" : std::string(1, chosen) + " is wrong.";
  // A missing letter becomes a blank, which fails the range test below like a capital does. The
  // answer is then left out, and the index into answers stays within 0 to 3.
  const char correct = q.correctLetter.empty() ? ' ' : q.correctLetter[0];
  const std::string* answers[] = {&q.answerA, &q.answerB, &q.answerC, &q.answerD};
  if (correct >= 'a' && correct <= 'd') {
    add(w, "The answer: " + std::string(1, correct) + ") " + sentence(*answers[correct - 'a']));
  }
  add(w, "Bible reference: " + sentence(q.reference));
  add(w, "Press any key to continue.");
  return w;
}

// Starts with the bare category name so that boardWords can put its own lead-in before it.
std::string cursorWords(const GameState& s) {
  const int cell = s.cursorCell;
  std::string w =
      std::string(categoryName(cellCategory(cell))) + ", " + levelPoints(cellLevel(cell));
  w += s.cellUsed[cell] ? ", taken." : ".";
  return w;
}

std::string boardWords(const GameState& s) {
  std::string w = "The gameboard, round " + std::to_string(s.roundNumber) +
                  ". Player: " + trimmed(s.currentPlayerName) + ".";
  add(w, "The double box is on " + cursorWords(s));
  std::string open;
  for (int category = 1; category <= kCategoryCount; ++category) {
    std::vector<std::string> values;
    for (int level = 1; level <= kLevelCount; ++level) {
      // The inverse of cellCategory and cellLevel: level 4 of category 3 is 3 * 5 + 3 = 18.
      const int cell = (level - 1) * kCategoryCount + category;
      if (!s.cellUsed[cell]) values.push_back(std::to_string(100 * level));
    }
    std::string list;
    for (const std::string& v : values) list += (list.empty() ? "" : ", ") + v;
    add(open, std::string(categoryName(category)) + ": " + (list.empty() ? "none" : list) + ".");
  }
  add(w, "Open squares: " + open);
  add(w,
      "Arrow keys move the double box, Insert takes its question, F2 starts a new round, "
      "F10 quits.");
  return w;
}

std::string journeyWords(const GameState& s, const JourneySquares& before, bool backTwo, bool won) {
  std::string w = "The journey board, from Egypt to Canaan.";
  const int mover = s.lastAnswerPlayer;
  // The range test also protects the lookups by mover below: 0, the value before anyone has
  // answered, names no player.
  if (mover >= 1 && mover <= s.playerCount && s.journeyMove > 0) {
    const std::string name = trimmed(s.players[mover].name);
    add(w, name + " moves " + std::to_string(s.journeyMove) +
               (s.journeyMove == 1 ? " square" : " squares") + " from square " +
               std::to_string(before[mover]) + ".");
    if (backTwo) {
      add(w, name + " lands on BACK TWO and goes back to square " +
                 std::to_string(s.players[mover].journeySquare) + ".");
    }
  } else {
    add(w, "Nobody moves.");
  }
  for (int p = 1; p <= s.playerCount; ++p) {
    const int square = s.players[p].journeySquare;
    std::string line = trimmed(s.players[p].name) + ": " + squareWords(square);
    if (s.playerCount > 1) {
      // The place is one more than the number of players further on, so equals share it: squares
      // 4, 4 and 1 give first, first and third.
      int place = 1;
      for (int o = 1; o <= s.playerCount; ++o) place += s.players[o].journeySquare > square ? 1 : 0;
      line += std::string(", ") + placeWord(place);
    }
    add(w, line + ".");
  }
  if (won) {
    add(w, "AND THE WINNER IS ... " + trimmed(s.winnerName) + "! The next race starts in Egypt.");
  }
  add(w, "Press any key.");
  return w;
}

std::string scoreboardWords(const GameState& s) {
  std::string w = resultsOpening(s, "SCOREBOARD.");
  for (int p = 1; p <= s.playerCount; ++p) {
    const PlayerRecord& pl = s.players[p];
    std::string line = trimmed(pl.name) + ": ";
    // With nothing asked there is no percentage to work out, but the points are still said.
    line +=
        pl.askedCount > 0 ? percentOf(pl, false) + " percent right, " : "no questions answered, ";
    add(w, line + std::to_string(pl.points) + " points.");
  }
  // Goes over all the records, not just playerCount; one left at its initial 0 points is below the
  // award limit.
  for (int p = 1; p <= kMaxPlayers; ++p) {
    if (s.players[p].points >= kAwardPoints) add(w, "Berean award for " + s.players[p].name + "!");
  }
  add(w, "Press any key to end.");
  return w;
}

std::string summaryWords(const GameState& s) {
  std::string w = resultsOpening(s, "The results.");
  for (int p = 1; p <= s.playerCount; ++p) {
    const PlayerRecord& pl = s.players[p];
    add(w, trimmed(pl.name) + ", you had " + std::to_string(pl.rightCount) + " right out of " +
               std::to_string(pl.askedCount) + " questions.");
    // Rounds half up where the scoreboard cuts, so the same counts can differ by one between the
    // two.
    if (pl.askedCount > 0) add(w, "Percent: " + percentOf(pl, true) + ".");
  }
  add(w, "Press any key to end.");
  return w;
}

}  // namespace bq
