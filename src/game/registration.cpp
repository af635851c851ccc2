/*
 * Asks for the number of players, their names and the kind of game, and fills the start values the
 * game loops build on. Each question is a loop that beeps and asks again until the answer is
 * usable. Beside the text on screen, each wait is offered to the host as a described choice or
 * text line, held for as long as the question stands. registerPlayers runs first and ends by
 * opening the category files; chooseGameType then draws the menu on a cleared screen.
 */
#include <optional>
#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/colors.h"
#include "questions/category_file.h"
#include "state/screen_words.h"

namespace bq {

namespace {

constexpr const char* kAskPlayers = "How many players are there (1-3)?";
constexpr const char* kPressOneToThree = "Please press 1,2, or 3.";
constexpr const char* kAskGame = "Which game would you like (1 or 2)?";
constexpr const char* kTypeOneOrTwo = "Please type 1 or 2.";

// A prompt as words: its blanks single.
std::string spoken(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    // Skips a blank at the start or after another blank, so "There  are  two" becomes "There are
    // two".
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += ch;
  }
  return sentence(out);
}

// The numeric value of a key: a digit gives its value, anything else 0.
int keyValue(Key key) {
  // The 0 for other keys can stand for a wrong answer because neither question accepts 0.
  return key.digit() < 0 ? 0 : key.digit();
}

KeyWait playerCountWait() {
  return choiceWait(
      {{PcKey::digit1, "1 player"}, {PcKey::digit2, "2 players"}, {PcKey::digit3, "3 players"}});
}

// The name's line: typed keys, ended with Enter.
KeyWait nameWait(std::string whose, std::string_view prompt) {
  KeyWait w;
  w.summary = spoken(prompt);
  w.kind = WaitKind::name;
  w.keys = {{PcKey::enter, "Done"}};
  w.prompt = std::move(whose) + " first name";
  return w;
}

std::string askName(Console& con, const char* prompt, const char* whose) {
  // Held across the retries, so an empty line leaves the same wait on offer.
  const OfferedWait offer = con.offerWait(nameWait(whose, prompt));
  for (;;) {
    std::string name = con.readLine(prompt);
    if (!name.empty()) return name;
    con.beep();
  }
}

}  // namespace

void registerPlayers(Game& g) {
  Console& con = g.con;
  GameState& s = g.state;
  con.setColor(color::kLightRed, color::kBlack);
  con.clearScreen();
  // Optional, so that this offer can be ended before the screen changes and the same variable can
  // hold the one for the name.
  std::optional<OfferedWait> offer(std::in_place, con, withWords(playerCountWait(), kAskPlayers));
  for (;;) {
    con.moveCursor(12, 23);
    con.printText(kAskPlayers, true);
    const int value = keyValue(con.waitForKey());
    // Only a value in range reaches playerCount; a 9 or a letter leaves it as it was.
    if (value >= 1 && value <= 3) {
      s.playerCount = static_cast<std::int16_t>(value);
      break;
    }
    con.moveCursor(13, 28);
    con.printText(kPressOneToThree, true);
    // The offer's words are renewed as well, so that the correction is not only on the screen.
    con.retellWait(std::string(kPressOneToThree) + " " + kAskPlayers);
    con.beep();
  }
  // The count is settled, so its offer ends before the name's begins.
  offer.reset();

  con.clearScreen();
  constexpr const char* kAskFirstName = "Player one:  what is your first name? ";
  offer.emplace(con, nameWait("Player one's", kAskFirstName));
  // Player one's prompt comes back on row 12 after an empty line; the others' on the next row.
  for (;;) {
    con.moveCursor(12, 1);
    // Players are numbered from 1, here and in the journey tables.
    s.players[1].name = con.readLine(kAskFirstName);
    if (!s.players[1].name.empty()) break;
    con.beep();
  }
  offer.reset();
  if (s.playerCount >= 2) {
    con.clearScreen();
    // The cursor is set once, outside askName's loop, which is why a repeated prompt moves down a
    // row.
    con.moveCursor(12, 1);
    s.players[2].name = askName(con, "Player two:  what is your first name? ", "Player two's");
  }
  if (s.playerCount == 3) {
    con.clearScreen();
    con.moveCursor(12, 1);
    s.players[3].name = askName(con, "Player three:  what is your first name? ", "Player three's");
  }
  // Cuts long names only after all are entered: "Bartholomew Jones" becomes "Bartholomew Jo" at 14
  // characters. The console's text has one byte for each character, so the cut cannot split one.
  for (int p = 1; p <= kMaxPlayers; ++p) {
    if (s.players[p].name.size() > kNameLength) s.players[p].name.resize(kNameLength);
  }
  // Copied after the cut, so that both hold the same name.
  s.currentPlayerName = s.players[1].name;
  s.currentPlayer = 1;
  s.totalQuestions = 0;
  openCategoryFiles(con);
}

void chooseGameType(Game& g) {
  Console& con = g.con;
  GameState& s = g.state;
  con.clearScreen();
  s.singleBoxTop = "\xDA\xC4\xC4\xC4\xBF";
  s.singleBoxMiddle = "\xB3   \xB3";
  s.singleBoxBottom = "\xC0\xC4\xC4\xC4\xD9";
  s.doubleBoxTop = "\xC9\xCD\xCD\xCD\xBB";
  s.doubleBoxBottom = "\xC8\xCD\xCD\xCD\xBC";
  s.cursorCell = 1;
  s.waitingForKey = -1;
  s.roundQuestionCount = 0;
  s.roundNumber = 1;
  // A key typed before the menu is drawn must not choose a game.
  con.discardTypedAhead(10);
  con.setColor(color::kLightBlue, color::kBlack);
  con.moveCursor(8, 1);
  constexpr const char* kIntro[] = {
      "There  are  two  different  types of game available.  The first presents a game",
      "board and allows the player to choose the category and difficulty level of each",
      "question.  The  second game skips  the gameboard and the computer automatically",
      "selects the category and difficulty level of each question."};
  for (const char* line : kIntro) con.printText(line, true);
  con.setColor(color::kLightRed, color::kBlack);
  con.moveCursor(16, 1);
  // 37 is the 35 characters of kAskGame and a blank on either side; with the two borders each menu
  // line is 39 wide.
  const std::string bar(37, '\xCD');
  const std::string menu[] = {
      "\xC9" + bar + "\xBB",
      "\xBA         1) Gameboard                \xBA",
      "\xBA         2) Automatic                \xBA",
      "\xBA                                     \xBA",
      std::string("\xBA ") + kAskGame + " \xBA",
      "\xC8" + bar + "\xBC",
  };
  for (const std::string& line : menu) {
    con.printAtColumn(20);
    con.printText(line, true);
  }
  con.setColor(color::kLightBlue, color::kBlack);
  // The introduction is joined into one text and its padding blanks removed, since the host gets
  // it as sentences, not as screen rows.
  const OfferedWait offer = con.offerWait(withWords(
      choiceWait({{PcKey::digit1, "Gameboard game"}, {PcKey::digit2, "Automatic game"}}),
      spoken(std::string(kIntro[0]) + " " + kIntro[1] + " " + kIntro[2] + " " + kIntro[3]) +
          " 1) Gameboard. 2) Automatic. " + kAskGame));
  for (;;) {
    con.waitUntilKeyWaiting();
    // Stored before it is checked, so a refused key stays in gameType until the next one: q leaves
    // 0. Only the two named values end the loop.
    s.gameType = static_cast<GameType>(keyValue(con.readKey()));
    if (s.gameType == GameType::gameboard || s.gameType == GameType::automatic) return;
    // The message has a fixed place below the menu, so repeated mistakes overwrite it and the menu
    // stays whole.
    con.moveCursor(23, 20);
    con.beep();
    con.printText(kTypeOneOrTwo, true);
    con.retellWait(std::string(kTypeOneOrTwo) + " " + kAskGame);
  }
}

}  // namespace bq
