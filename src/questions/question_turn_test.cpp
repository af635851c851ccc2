/*
 * Plays question turns from a scripted keyboard and checks them in the game state, the text rows
 * and attributes, and the pixels. Some tests play from the start screens with play(); others use
 * run() to set up the state by hand and call the draw or the turn directly. Both give false when
 * the script has no key left for a wait, so the checks see the screen as it stood at that wait.
 * The onKeyWait hook looks at earlier waits, whose screens are gone by the end.
 */
#include "questions/question_turn.h"

#include <gtest/gtest.h>

#include "board/quit_confirmation.h"
#include "support/game_fixture.h"

namespace bq {
namespace {

using testing::GameRun;
using testing::startScript;

// Every question's right answer is "a" in these files.
struct TurnTest : ::testing::Test {
  // Being a member, the folder exists before SetUp writes the files.
  testing::TempFolder folder;
  void SetUp() override {
    testing::writeTitlePlanes();
    // With the same answer for every category and record, a test can script a right or wrong key
    // whichever record the random draw picks.
    testing::writeQuestionFiles([](int, int) { return 'a'; });
  }
  static std::string automatic(const std::string& keys, int players = 1) {
    const std::vector<std::string> names = {"Ann", "Bob", "Cy"};
    // Takes the first `players` names, so the count must be 1 to 3; a larger one would run past
    // the vector.
    return startScript({names.begin(), names.begin() + players}, 2) + keys;
  }
  static std::string rowText(GameRun& r, int row, int col, std::size_t n) {
    // Columns count from 1 as on the screen, so column 1 is offset 0 of the row.
    return r.row(row).substr(col - 1, n);
  }
};

// Covers both cases of a letter, CapsLock, and keys that are no answer: those bring the reminder
// and the turn goes on waiting. The wrong-answer line names the letter in lower case even when D
// was typed.
TEST_F(TurnTest, AnswerKeys) {
  struct Case {
    std::string keys;
    bool right;
    bool reminder;
    std::string wrongLine;
  };
  const std::vector<Case> cases = {
      {"key a\n", true, false, ""},
      {"key A\n", true, false, ""},
      {"lock CapsLock on\nkey a\n", true, false, ""},  // a key, typed as A
      {"key 5\nkey Enter\nkey Up\nkey Space\nkey a\n", true, true, ""},
      {"key c\n", false, false, "c is wrong"},
      {"key D\n", false, false, "d is wrong"},
  };
  for (const Case& c : cases) {
    GameRun r(automatic(c.keys));
    EXPECT_FALSE(r.play());  // stops at the feedback's key wait
    const GameState& s = r.game.state;
    // Points and move are those of scoreAnswer at difficultyIndex 0: 100 x (0 + 1) = 100 and 0 + 1
    // = 1.
    EXPECT_EQ(s.players[1].points, c.right ? 100 : 0) << c.keys;
    EXPECT_EQ(s.journeyMove, c.right ? 1 : 0) << c.keys;
    // A wrong answer returns from scoreAnswer before this field is written, so it keeps its
    // starting 0.
    EXPECT_EQ(s.lastAnswerPlayer, c.right ? 1 : 0) << c.keys;
    EXPECT_EQ(rowText(r, 21, 1, 24) == "Please type a,b,c, or d.", c.reminder) << c.keys;
    EXPECT_EQ(rowText(r, 22, 35, 10), c.wrongLine.empty() ? std::string(10, ' ') : c.wrongLine)
        << c.keys;
    // The prompt on row 20 is blanked by the time the feedback waits; the turn-order test below
    // relies on this to tell the two waits apart.
    EXPECT_EQ(rowText(r, 20, 1, 50), std::string(50, ' ')) << c.keys;
    // The right answer again, in light magenta, either way.
    EXPECT_EQ(r.attr(12, 15), 13) << c.keys;
    EXPECT_EQ(r.attr(14, 15), 12) << c.keys;
    // The label is 17 characters long and 13 are left for the reference, so this holds only for a
    // record whose reference has exactly 13.
    EXPECT_EQ(rowText(r, 23, 1, 17 + 13), "BIBLE REFERENCE: " + s.currentQuestion.reference)
        << c.keys;
    EXPECT_EQ(r.attr(23, 1), 9);
    EXPECT_EQ(rowText(r, 24, 27, 26), "Press any key to continue.");
    // The face: a disc in attribute 2 with black eyes, only for a right answer.
    EXPECT_EQ(r.pc.display.pixel(450, 270) == 2, c.right) << c.keys;
    // The disc is drawn in attribute 2 and its random colour comes from that attribute's palette
    // entry, so the pixel value is fixed while the entry may be anything from 1 to 62.
    if (c.right) {
      EXPECT_EQ(r.pc.display.pixel(440, 240), 0);
      EXPECT_EQ(r.pc.display.pixel(450, 230), 2);
      EXPECT_GE(r.pc.display.paletteEntry(2), 1);
      EXPECT_LE(r.pc.display.paletteEntry(2), 62);
    }
  }
}

// If the first b were kept it would be judged as a wrong answer and the points would stay 0.
TEST_F(TurnTest, TenKeysOfTypeAheadAreThrownAway) {
  // The ten b's reach the keyboard before the question is drawn; the eleventh key answers.
  GameRun r(automatic("buffer b b b b b b b b b b a\n"));
  EXPECT_FALSE(r.play());
  EXPECT_EQ(r.game.state.players[1].points, 100);
  // The a was used up as the answer, and no b is left to skip the feedback.
  EXPECT_FALSE(r.pc.keyboard.keyWaiting());
}

TEST_F(TurnTest, PlayersTakeTurnsAndSeeTheirOwnCounts) {
  // Ann right, Bob wrong, Cy right, then Ann again.
  GameRun r(automatic("key a\nkey Space\nkey b\nkey Space\nkey a\nkey Space\n", 3));
  std::vector<std::string> rowOne;
  // Keeps row 1 at each wait of a question screen. Feedback waits are passed over because row 20
  // is blank then, so six keys give four rows: Ann, Bob, Cy, Ann.
  r.host.onKeyWait = [&] {
    if (r.pc.display.mode() == ScreenMode::graphics && r.row(20).substr(0, 6) == "Please")
      rowOne.push_back(r.row(1));
  };
  EXPECT_FALSE(r.play());
  ASSERT_EQ(rowOne.size(), 4u);
  EXPECT_EQ(rowOne[0].substr(0, 12), "Player:  Ann");
  EXPECT_EQ(rowOne[1].substr(0, 12), "Player:  Bob");
  EXPECT_EQ(rowOne[2].substr(0, 11), "Player:  Cy");
  // The whole 80-column row: 12 + 32 + 22 + 14. Ann sees only her own question, not the three
  // asked so far.
  EXPECT_EQ(rowOne[3], "Player:  Ann" + std::string(32, ' ') + "Questions:  1  for  1 " +
                           std::string(14, ' '));
  const GameState& s = r.game.state;
  // After player 3 the turn wraps round to 1.
  EXPECT_EQ(s.currentPlayer, 1);
  EXPECT_EQ(s.players[2].askedCount, 1);
  EXPECT_EQ(s.players[2].rightCount, 0);
  EXPECT_EQ(s.players[3].points, 100);
  EXPECT_EQ(s.lastAnswerPlayer, 3);
}

// Only y or Y ends the game. Any other key, function keys included, declines and the same question
// goes on.
TEST_F(TurnTest, QuitDuringATurn) {
  struct Case {
    std::string keys;
    bool ends;
  };
  const std::vector<Case> cases = {
      {"key F10\nkey y\n", true},
      {"key F10\nkey Y\n", true},
      {"key a\nkey F10\nkey y\n", true},  // during the feedback
      {"key F10\nkey n\n", false},
      {"key F10\nkey Esc\n", false},
      {"key F10\nkey q\n", false},
      {"key F10\nkey F2\n", false},
      {"buffer y\nkey F10\nkey n\n", false},  // a y typed before F10 is thrown away
  };
  for (const Case& c : cases) {
    GameRun r(automatic(c.keys));
    EXPECT_FALSE(r.play()) << c.keys;  // stops at the results' or the turn's next key wait
    if (c.ends) {
      EXPECT_EQ(r.row(8).substr(0, 15), "Ann, you had  0") << c.keys;  // the summary
    } else {
      // Declining wipes the prompt from row 24 and leaves the question standing.
      EXPECT_EQ(r.row(24).substr(0, 60), std::string(60, ' ')) << c.keys;
      EXPECT_EQ(r.row(7).substr(0, 9), "Question ") << c.keys;
    }
  }
}

// The reminder is printed in whatever colour is current, here the 12 left by the quit prompt.
// Restoring the colour after a declined quit would change this result.
TEST_F(TurnTest, DeclinedQuitLeavesItsLightRedForTheReminder) {
  GameRun r(automatic("key F10\nkey n\nkey 7\n"));
  EXPECT_FALSE(r.play());
  EXPECT_EQ(r.row(21).substr(0, 24), "Please type a,b,c, or d.");
  EXPECT_EQ(r.attr(21, 1), 12);
}

// Points are added at judging and the counts only after the feedback's key, so a quit between the
// two leaves 100 points with no question counted.
TEST_F(TurnTest, QuitDuringTheFeedbackKeepsThePointsButNotTheCounts) {
  GameRun r(automatic("key a\nkey F10\nkey y\n"));
  EXPECT_FALSE(r.play());  // the summary waits for its key
  const PlayerRecord& ann = r.game.state.players[1];
  EXPECT_EQ(ann.points, 100);
  EXPECT_EQ(ann.rightCount, 0);
  EXPECT_EQ(ann.askedCount, 0);
  EXPECT_EQ(r.row(8).substr(0, 44), "Ann, you had  0 right out of  0 questions.  ");
  EXPECT_EQ(r.row(9), std::string(80, ' '));  // no percentage for no questions
  EXPECT_EQ(r.row(11).substr(0, 21), "Press any key to end.");
}

TEST_F(TurnTest, TheFourHundredFiftiethQuestionEndsTheGame) {
  struct Case {
    std::string keys;
    double atLeastSeconds;
    bool promptOverNotice;
    int summaryAttr;  // the summary keeps the colour it finds
  };
  // Ann's last question is answered and counted; then the 1.3-second notice, with or without a
  // quit during it.
  const std::vector<Case> cases = {
      {"key a\nkey Space\n", 1.3, false, 0x07},
      {"key a\nkey Space\nwait 0.5\nkey F10\nkey n\n", 1.3, true, 0x8C},
      {"key a\nkey Space\nwait 0.5\nkey F10\nkey y\n", 0.5, true, 0x8C},
  };
  for (const Case& c : cases) {
    GameRun r(c.keys);
    bool promptSeen = false;
    r.host.onKeyWait = [&] {
      // Gathered with |= because the notice and the prompt share the screen only during some
      // waits, and a later wait must not clear the finding.
      promptSeen |= r.row(1).substr(0, 30) == "Game ends after 450 questions." &&
                    r.row(24).substr(0, 29) == "Do you want to quit (y or n)?";
    };
    const bool ended = r.run([&](Game& g) {
      GameState& s = g.state;
      // The state is set by hand here, so the F10 handler and its trap are too.
      g.con.setKeyHandler(10, [&g] { confirmQuit(g); });
      g.con.enableKeyTrap(10);
      s.gameType = GameType::automatic;
      s.playerCount = 1;
      s.players[1].name = s.currentPlayerName = "Ann";
      openCategoryFiles(g.con);
      // One short of the limit: this turn makes the total 450, which questionLimitReached tests by
      // equality.
      s.totalQuestions = 449;
      automaticDraw(g);
      askQuestion(g);
    });
    EXPECT_FALSE(ended) << c.keys;  // the results wait for their key
    EXPECT_EQ(r.game.state.players[1].askedCount, 1) << c.keys;
    EXPECT_EQ(r.game.state.players[1].rightCount, 1) << c.keys;
    EXPECT_EQ(r.row(8).substr(0, 15), "Ann, you had  1") << c.keys;
    // A declined quit does not cut the notice short, so 1.3 seconds must still pass; an accepted
    // one need only reach the F10 at 0.5.
    EXPECT_GE(r.host.seconds(), c.atLeastSeconds) << c.keys;
    EXPECT_EQ(promptSeen, c.promptOverNotice) << c.keys;
    // 0x8C is light red with the blink bit, left by the prompt; 0x07 is plain light grey.
    EXPECT_EQ(r.attr(8, 1), c.summaryAttr) << c.keys;
  }
}

// Level index 1 covers records 41 to 80, yet only 39 of those 40 can be drawn: the fortieth draw
// shows the depletion notice, which takes the x, and ends the game.
TEST_F(TurnTest, GameboardDrawStaysInTheBandAndDepletesOnTheFortieth) {
  GameRun r("key x\n");
  std::vector<int> drawn;
  const bool ended = r.run([&](Game& g) {
    GameState& s = g.state;
    s.gameType = GameType::gameboard;
    s.playerCount = 1;
    s.category = 3;
    s.difficultyIndex = 1;
    g.con.setColor(14, 1);
    for (int i = 0; i < 40; ++i) {
      gameboardDraw(g);
      // Not reached on the fortieth pass, since gameboardDraw does not return once the game has
      // ended.
      drawn.push_back(s.recordNumber);
    }
  });
  EXPECT_FALSE(ended);  // the scoreboard waits for its own key
  ASSERT_EQ(drawn.size(), 39u);
  // Sorting puts any repeated record next to its twin for adjacent_find and makes front and back
  // the lowest and highest.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
  EXPECT_GE(drawn.front(), 41);
  EXPECT_LE(drawn.back(), 80);
  EXPECT_EQ(r.game.state.totalQuestions, 39);
  // The refused draw still raises the band's count, to 40, but not the total, which stays at 39.
  // The first index is the level, difficultyIndex + 1, and the second the category.
  EXPECT_EQ(r.game.state.bandDrawCount[2][3], 40);
  EXPECT_EQ(r.row(1).substr(34, 10), "SCOREBOARD");
}

TEST_F(TurnTest, DepletionNoticeText) {
  GameRun r("");
  r.run([&](Game& g) {
    GameState& s = g.state;
    s.gameType = GameType::gameboard;
    s.category = 5;
    s.difficultyIndex = 3;
    // Index 4 is difficultyIndex 3 + 1. With 39 draws already counted the next one is the
    // fortieth, and the empty script stops at the notice's key wait.
    s.bandDrawCount[4][5] = 39;
    gameboardDraw(g);
  });
  EXPECT_EQ(r.row(12).substr(0, 54), "You have depleted category  5  at difficulty level  4 ");
  EXPECT_EQ(r.row(13).substr(0, 14), "Game must end ");
  EXPECT_EQ(r.game.state.totalQuestions, 0);
}

// F10 does not interrupt the notice's wait. The y or q after it only dismisses the notice, and the
// quit prompt opens later, with no key left to answer it.
TEST_F(TurnTest, FTenAtTheDepletionNoticeIsHandledWithinTheResults) {
  // The notice takes the key after F10, y or not; the quit prompt opens over the scoreboard.
  for (const std::string keys : {"key F10\nkey y\n", "key F10\nkey q\n"}) {
    GameRun r(keys);
    bool promptOverNotice = false;
    r.host.onKeyWait = [&] {
      promptOverNotice |= r.row(12).substr(0, 26) == "You have depleted category" &&
                          r.row(24).substr(0, 29) == "Do you want to quit (y or n)?";
    };
    const bool ended = r.run([&](Game& g) {
      GameState& s = g.state;
      g.con.setKeyHandler(10, [&g] { confirmQuit(g); });
      g.con.enableKeyTrap(10);
      s.gameType = GameType::gameboard;
      s.playerCount = 1;
      s.players[1].name = s.currentPlayerName = "Ann";
      s.category = 2;
      s.difficultyIndex = 0;
      s.bandDrawCount[1][2] = 39;
      gameboardDraw(g);
    });
    EXPECT_FALSE(ended) << keys;  // the prompt waits for its answer
    EXPECT_FALSE(promptOverNotice) << keys;
    EXPECT_EQ(r.row(1).substr(34, 10), "SCOREBOARD") << keys;
    EXPECT_EQ(r.row(24).substr(0, 29), "Do you want to quit (y or n)?") << keys;
    EXPECT_FALSE(r.pc.keyboard.keyWaiting()) << keys;  // the notice took its key
  }
}

}  // namespace
}  // namespace bq
