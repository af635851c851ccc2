/*
 * Drives registration and the game choice with scripted keys, then checks the state, the screen's
 * text and colours, and the beeps. A run gives false when the script runs out at a key wait, which
 * is how a test shows that a question is still open. Tests that need registration to finish call
 * endProgram after it, and the run then gives true. Screen rows and columns count from 1, while
 * substr counts from 0.
 */
#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace bq {
namespace {

using testing::GameRun;

struct RegistrationTest : ::testing::Test {
  testing::TempFolder folder;
  void SetUp() override {
    // Registration opens the category files at its end, so they must exist in the test's folder.
    testing::writeQuestionFiles([](int, int) { return 'a'; });
  }
};

TEST_F(RegistrationTest, PlayerCountOtherThanOneToThreeIsAskedAgain) {
  // Digits outside the range and keys without a digit, which count as 0, take the same path.
  for (const std::string bad : {"0", "4", "9", "x", "Up", "Space"}) {
    GameRun r("key " + bad + "\n");
    EXPECT_FALSE(r.run(registerPlayers));  // stops at the next key wait
    // The prompt is printed at column 23, which is index 22 of the row.
    EXPECT_EQ(r.row(12).substr(22, 33), "How many players are there (1-3)?") << bad;
    EXPECT_EQ(r.row(13).substr(27, 23), "Please press 1,2, or 3.") << bad;
    EXPECT_EQ(r.attr(13, 28), 0x0C);
    EXPECT_EQ(r.host.beeps(), 1) << bad;
    EXPECT_EQ(r.game.state.playerCount, 0) << bad;
  }
  // A refused key does not spoil the next answer.
  GameRun ok("key 9\nkey 3\n");
  EXPECT_FALSE(ok.run(registerPlayers));
  EXPECT_EQ(ok.game.state.playerCount, 3);
}

TEST_F(RegistrationTest, NamesAreKeptAsTypedAndCutToFourteen) {
  GameRun r(
      "key 3\ntype Bartholomew Jones\nkey Enter\ntype  \nkey Enter\ntype Zoë Ñúñez-ç\nkey Enter\n");
  EXPECT_TRUE(r.run([](Game& g) {
    registerPlayers(g);
    g.con.endProgram();
  }));
  const GameState& s = r.game.state;
  EXPECT_EQ(s.playerCount, 3);
  EXPECT_EQ(s.players[1].name, "Bartholomew Jo");
  EXPECT_EQ(s.players[2].name, " ");  // only an empty line is refused
  // The names are kept in the console's one-byte characters, not in UTF-8. The literal is split
  // because the e after \xA4 would be read as part of the escape.
  EXPECT_EQ(s.players[3].name,
            "Zo\x89 \xA5\xA3\xA4"
            "ez-\x87");
  EXPECT_EQ(s.currentPlayerName, "Bartholomew Jo");
  EXPECT_EQ(s.currentPlayer, 1);
  // The name starts right after the prompt's last blank.
  EXPECT_EQ(r.row(12).substr(40, 3), "Zo\x89");
}

TEST_F(RegistrationTest, FourteenLettersStayAndOnePlayerLeavesTheOthersEmpty) {
  GameRun r("key 1\ntype Maximilianus14\nkey Enter\n");
  r.run([](Game& g) {
    registerPlayers(g);
    g.con.endProgram();
  });
  EXPECT_EQ(r.game.state.players[1].name, "Maximilianus14");
  // Names of players who do not take part are never asked for.
  EXPECT_EQ(r.game.state.players[2].name, "");
  EXPECT_EQ(r.game.state.players[3].name, "");
}

TEST_F(RegistrationTest, EmptyNamesBeepAndAskAgainBelow) {
  GameRun r(
      "key 2\nkey Enter\ntype Ann\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype Bo\nkey "
      "Enter\n");
  r.run([](Game& g) {
    registerPlayers(g);
    g.con.endProgram();
  });
  // One beep for player one's empty line and three for player two's.
  EXPECT_EQ(r.host.beeps(), 4);
  EXPECT_EQ(r.game.state.players[2].name, "Bo");
  // The three empty answers leave their prompts on rows 12 to 14, and the accepted name lands on
  // row 15.
  for (int row : {12, 13, 14})
    EXPECT_EQ(r.row(row).substr(0, 38), "Player two:  what is your first name? ") << row;
  EXPECT_EQ(r.row(15).substr(0, 40), "Player two:  what is your first name? Bo");
}

TEST_F(RegistrationTest, OpensTheFiveQuestionFiles) {
  // Removed before the run, to see that opening the files copes with a gap.
  std::filesystem::remove("cat4.dat");
  GameRun r("key 1\ntype A\nkey Enter\n");
  r.run([](Game& g) {
    registerPlayers(g);
    // The fetch works only because registerPlayers has already opened the files.
    g.state.currentQuestion = fetchQuestion(g.con, 3, 7);
    g.con.endProgram();
  });
  EXPECT_EQ(r.game.state.currentQuestion.question.substr(0, 12), "Question 3.7");
  EXPECT_TRUE(std::filesystem::exists("cat4.dat"));  // a missing one is created empty
}

TEST_F(RegistrationTest, GameChoiceDropsTypeAheadAndInsistsOnOneOrTwo) {
  // The buffered 1s would each choose the gameboard game if they survived; 3 and q are then both
  // refused, hence two beeps.
  GameRun r("buffer 1 1 1 1 1 1 1 1 1 1\nkey 3\nkey q\n");
  EXPECT_FALSE(r.run(chooseGameType));  // the ten 1s were dropped
  EXPECT_EQ(r.game.state.gameType, GameType::unchosen);
  EXPECT_EQ(r.host.beeps(), 2);
  EXPECT_EQ(r.row(23).substr(19, 19), "Please type 1 or 2.");
  // Light blue, the colour set after the menu, while the menu itself is light red.
  EXPECT_EQ(r.attr(23, 20), 0x09);
  EXPECT_EQ(r.row(16).substr(19, 39), "\xC9" + std::string(37, '\xCD') + "\xBB");
  EXPECT_EQ(r.row(20).substr(19, 39), "\xBA Which game would you like (1 or 2)? \xBA");
  EXPECT_EQ(r.attr(20, 20), 0x0C);
  EXPECT_EQ(r.row(11).substr(0, 59), "selects the category and difficulty level of each question.");
  EXPECT_EQ(r.game.state.doubleBoxTop, "\xC9\xCD\xCD\xCD\xBB");
  EXPECT_EQ(r.game.state.roundNumber, 1);
  EXPECT_EQ(r.game.state.cursorCell, 1);
}

}  // namespace
}  // namespace bq
