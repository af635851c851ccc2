/*
 * Plays one question, from the draw to the passing of the turn. askQuestion draws a record unless
 * the game is automatic, in which case category and recordNumber must already be set, as
 * automaticDraw does. It then reads the record into currentQuestion, shows it in graphics mode,
 * takes and scores a letter, shows the feedback and goes back to text mode. The steps share their
 * data through GameState. A used-up level and the question limit both lead to showResults.
 */
#include "questions/question_turn.h"

#include <array>
#include <numbers>
#include <string>

#include "platform/colors.h"
#include "questions/category_file.h"
#include "questions/question_draw.h"
#include "questions/scoring.h"
#include "results/results.h"
#include "state/game_context.h"
#include "state/key_traps.h"
#include "state/screen_words.h"

namespace bq {

namespace {

// Where the answers stand: "a)" to "d)" at the label column, their texts of 30 columns after.
constexpr std::array<int, 4> kAnswerRows = {12, 14, 16, 18};
constexpr int kAnswerLabelColumn = 12;
constexpr int kAnswerTextColumn = 15;
// The last column of a 30-character text: 15 + 29 = 44.
constexpr int kAnswerEndColumn = kAnswerTextColumn + 29;

// The returned function holds a reference to the console, so it must not outlive it.
RandomUnit randomOf(Console& con) {
  return [&con] { return con.randomUnit(); };
}

void depletionNotice(Game& g) {
  Console& con = g.con;
  con.clearScreen();
  con.moveCursor(12, 1);
  con.printText("You have depleted category ");
  con.printNumber(g.state.category);
  con.printText(" at difficulty level ");
  con.printNumber(g.state.difficultyIndex + 1, true);
  con.printText("Game must end", true);
  {
    // The braces end offer's life before showResults runs, so this wait does not stay offered into
    // the results.
    const OfferedWait offer = con.offerWait(withWords(
        anyKeyWait("Continue"),
        "You have depleted category " + std::to_string(g.state.category) + " at difficulty level " +
            std::to_string(g.state.difficultyIndex + 1) + ". Game must end. Press any key."));
    // No check point here: F10 pressed at the notice is handled within the final results.
    con.waitUntilKeyWaitingWithoutCheckPoints();
    // The wait leaves the key in the buffer; reading it here keeps it from answering the next
    // wait.
    con.readKey();
  }
  showResults(g);
}

void drawQuestionScreen(Game& g) {
  Console& con = g.con;
  GameState& s = g.state;
  const PlayerRecord& player = s.players[s.currentPlayer];
  const QuestionRecord& q = s.currentQuestion;

  con.moveCursor(1, 1);
  con.setColor(color::kLightBlue);
  con.disableKeyTrap(trap::kNewRound);
  con.printText("Player:  ");
  con.printText(s.currentPlayerName);
  // Before a player's first question there is no score to show, so "0 for 0" never appears.
  if (player.askedCount > 0) {
    con.printAtColumn(45);
    con.printText("Questions: ");
    con.printNumber(player.rightCount);
    con.printText(" for ");
    con.printNumber(player.askedCount, true);
  }
  con.moveCursor(4, 1);
  con.printText("CATEGORY:", true);
  con.moveCursor(4, 11);
  con.printText(categoryName(s.category), true);
  con.moveCursor(4, 50);
  // The automatic draw picks from all levels and leaves difficultyIndex alone, so a difficulty
  // would mean nothing there.
  if (s.gameType == GameType::gameboard) {
    con.printText("DIFFICULTY: ");
    con.printNumber(s.difficultyIndex + 1, true);
  }
  const std::string rule(80, '\xCD');  // double horizontal line
  con.setColor(color::kLightRed, color::kBlack);
  con.moveCursor(6, 1);
  con.printText(rule, true);
  con.setColor(color::kLightCyan, color::kBlack);
  con.moveCursor(7, 1);
  con.printText(q.question, true);
  con.setColor(color::kLightRed, color::kBlack);
  con.moveCursor(8, 1);
  con.printText(rule, true);
  const std::string* answers[] = {&q.answerA, &q.answerB, &q.answerC, &q.answerD};
  for (int i = 0; i < 4; ++i) {
    const int row = kAnswerRows[i];
    con.setColor(color::kLightBlue, color::kBlack);
    con.moveCursor(row, kAnswerLabelColumn);
    con.printText(std::string{static_cast<char>('a' + i), ')'});
    con.setColor(color::kLightRed, color::kBlack);
    con.moveCursor(row, kAnswerTextColumn);
    con.printText(*answers[i], true);
  }
  con.setColor(color::kLightCyan, color::kBlack);
  con.moveCursor(20, 1);
  con.printText("Please type a,b,c, or d as your answer.", true);
  con.moveCursor(25, 35);
  con.setColor(color::kLightBlue, color::kBlack);
  con.printText("F10:  Quit");
}

// For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
// is empty.
std::string trimmed(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The four answers, each by its letter's key or a tap on its line; F10 is on all the turn.
KeyWait answerWait(const QuestionRecord& q) {
  KeyWait w;
  w.kind = WaitKind::choice;
  const std::string* answers[] = {&q.answerA, &q.answerB, &q.answerC, &q.answerD};
  for (int i = 0; i < 4; ++i) {
    // Relies on the letters running in order in PcKey: i = 2 gives keyC, to match the letter "c".
    const auto key = static_cast<PcKey>(static_cast<int>(PcKey::keyA) + i);
    const std::string letter(1, static_cast<char>('a' + i));
    w.keys.push_back({key, letter});
    // The target is one row high and covers label and text together: columns 12 to 44, 33 in all.
    w.targets.push_back(
        {.area = {kAnswerRows[i], kAnswerLabelColumn, 1, kAnswerEndColumn - kAnswerLabelColumn + 1},
         .label = letter + ") " + trimmed(*answers[i]),
         .keys = {key}});
  }
  w.keys.push_back({PcKey::f10, "Quit"});
  return w;
}

// Takes the answer key; returns the chosen letter.
char takeAnswer(Game& g) {
  Console& con = g.con;
  // A key pressed before the question was on the screen must not count as its answer.
  con.discardTypedAhead(10);
  // Lives until the function returns, so the answers stay on offer while wrong keys are turned
  // down.
  const OfferedWait offer =
      con.offerWait(withWords(answerWait(g.state.currentQuestion), questionWords(g.state)));
  for (;;) {
    // Lower-casing lets 'A' to 'D' through as well, so Caps Lock does not matter, and callers get
    // 'a' to 'd' only.
    const char k = con.waitForKey().lower();
    if (k >= 'a' && k <= 'd') return k;
    con.checkPoint();
    con.moveCursor(21, 1);
    con.printText("Please type a,b,c, or d.", true);
    con.retellWait("Please type a,b,c, or d.");
  }
}

// The check points between the drawing steps let a trapped key such as F10 be handled without
// waiting for the whole feedback to be drawn.
void showFeedback(Game& g, char chosen, bool right) {
  Console& con = g.con;
  const QuestionRecord& q = g.state.currentQuestion;
  con.checkPoint();
  con.moveCursor(20, 1);
  // 50 blanks cover the 39 characters of the prompt on this row.
  con.printText(std::string(50, ' '), true);
  con.checkPoint();
  if (right) drawFace(g);
  con.checkPoint();
  con.setColor(color::kLightMagenta);
  // A record past the end of its file has a zero byte as its letter. The range test below then
  // skips the highlight, which would otherwise index outside the four answers.
  const char correct = q.correctLetter.empty() ? '\0' : q.correctLetter[0];
  const std::string* answers[] = {&q.answerA, &q.answerB, &q.answerC, &q.answerD};
  if (correct >= 'a' && correct <= 'd') {
    const int i = correct - 'a';
    // Prints the right answer again over itself in light magenta: 'c' gives i = 2, row 16. This
    // happens after a right answer too.
    con.moveCursor(kAnswerRows[i], kAnswerTextColumn);
    con.printText(*answers[i], true);
  }
  con.checkPoint();
  if (!right) {
    con.moveCursor(22, 35);
    con.printText(std::string(1, chosen));
    con.printText(" is wrong", true);
  }
  con.checkPoint();
  con.setColor(color::kLightBlue);
  con.moveCursor(23, 1);
  con.printText("BIBLE REFERENCE: ");
  con.printText(q.reference, true);
  con.checkPoint();
  con.moveCursor(24, 27);
  con.printText("Press any key to continue.");
  KeyWait next = anyKeyWait("Continue");
  next.keys.push_back({PcKey::f10, "Quit"});
  const OfferedWait offer =
      con.offerWait(withWords(std::move(next), feedbackWords(g.state, chosen, right)));
  con.waitUntilKeyWaiting();
  // Takes the key that ended the wait, so that it is not left for the next one.
  con.readKey();
}

void applyQuestionLimit(Game& g) {
  Console& con = g.con;
  con.checkPoint();
  if (!questionLimitReached(g.state)) return;
  con.clearScreen();
  con.printText("Game ends after 450 questions.", true);
  con.delaySeconds(1.3);
  showResults(g);
}

}  // namespace

void gameboardDraw(Game& g) {
  // A used-up level has its last record marked as asked, but totalQuestions does not include it.
  if (drawGameboardQuestion(g.state, randomOf(g.con)) == DrawResult::levelUsedUp)
    depletionNotice(g);
}

void automaticDraw(Game& g) {
  drawAutomaticQuestion(g.state, randomOf(g.con));
}

void drawFace(Game& g) {
  Graphics& gfx = g.gfx;
  // Gives attribute 2 a colour from 1 to 62, as 1 + floor(62 x random). The number comes from the
  // same source as the draws, so each face uses up one of theirs.
  gfx.setPalette(2, randomWhole(randomOf(g.con), 1, 62));
  gfx.drawCircle(450, 250, 40, 2);
  // The disc is filled before the mouth and eyes, which are drawn onto it in attribute 0.
  gfx.floodFill(450, 250, 2);
  gfx.drawCircle(450, 245, 20, 0, std::numbers::pi, 0.0);
  gfx.drawCircle(440, 240, 3, 0);
  gfx.drawCircle(460, 240, 3, 0);
  gfx.floodFill(440, 240, 0);
  gfx.floodFill(460, 240, 0);
}

void askQuestion(Game& g) {
  GameState& s = g.state;
  g.con.checkPoint();
  if (s.gameType != GameType::automatic) gameboardDraw(g);
  // Must follow the draw, which sets recordNumber; category doubles as the file number.
  s.currentQuestion = fetchQuestion(g.con, s.category, s.recordNumber);
  g.gfx.setScreenMode(ScreenMode::graphics);
  drawQuestionScreen(g);

  const char chosen = takeAnswer(g);
  const bool right = isRightAnswer(s.currentQuestion, chosen);
  // Scored before the feedback, so the words told there are made from the updated state.
  scoreAnswer(s, right);
  showFeedback(g, chosen, right);

  g.gfx.setScreenMode(ScreenMode::text);
  g.con.checkPoint();
  // Comes after the feedback, which still needs the state of the player who answered.
  countAndPassTurn(s, right);
  applyQuestionLimit(g);
}

}  // namespace bq
