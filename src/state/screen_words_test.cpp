/*
 * Checks the spoken text of the screens by comparing it with literal strings, mostly whole ones,
 * so a change of wording, spacing or order shows up here. The tests start from the state built by
 * twoPlayers and alter their own copy to reach a particular branch. No display or host is
 * involved: the functions under test need only a GameState and a few plain arguments.
 */
#include "state/screen_words.h"

#include <gtest/gtest.h>

namespace bq {
namespace {

GameState twoPlayers() {
  GameState s;
  s.playerCount = 2;
  s.players[1].name = "Ruth";
  s.players[2].name = "Boaz";
  s.currentPlayer = 2;
  s.currentPlayerName = "Boaz";
  s.gameType = GameType::gameboard;
  s.category = 3;
  s.difficultyIndex = 1;
  // The question is padded to 80 characters (21 + 59) and the other texts carry trailing blanks
  // too, so the expected strings also prove the trimming. Answer C ends in a question mark to show
  // that no full stop is put after it.
  s.currentQuestion = {.question = "Where was Jesus born?" + std::string(59, ' '),
                       .answerA = "Nazareth                      ",
                       .answerB = "Bethlehem                     ",
                       .answerC = "Jericho?                      ",
                       .answerD = "Ur                            ",
                       .correctLetter = "b",
                       .reference = "Luke 2:4     "};
  return s;
}

TEST(ScreenWords, QuestionSaysWhoseTurnTheCategoryLevelQuestionAndAnswers) {
  GameState s = twoPlayers();
  // Nobody has been asked anything yet, so no counts are expected. Difficulty 2 comes from index
  // 1.
  EXPECT_EQ(questionWords(s),
            "Question for Boaz. Category: Geography, etc. Difficulty: 2. Where was Jesus born? "
            "a) Nazareth. b) Bethlehem. c) Jericho? d) Ur. "
            "Please type a,b,c, or d as your answer.");
  s.players[2].askedCount = 3;
  s.players[2].rightCount = 1;
  s.gameType = GameType::automatic;
  s.category = 1;
  // The first 77 characters reach just into the question, enough to show that the counts have
  // appeared and that no difficulty follows the category in the automatic game.
  EXPECT_EQ(questionWords(s).substr(0, 77),
            "Question for Boaz. Questions: 1 right for 3. Category: Old Testament. Where w");
}

TEST(ScreenWords, FeedbackSaysRightOrWrongTheAnswerAndTheReference) {
  const GameState s = twoPlayers();
  EXPECT_EQ(feedbackWords(s, 'b', true),
            "Right! The answer: b) Bethlehem. Bible reference: Luke 2:4. Press any key to "
            "continue.");
  // The chosen letter is said only when it is wrong; the right answer and the reference follow
  // either way.
  EXPECT_EQ(feedbackWords(s, 'd', false),
            "d is wrong. The answer: b) Bethlehem. Bible reference: Luke 2:4. Press any key to "
            "continue.");
}

TEST(ScreenWords, BoardSaysTheRoundTurnDoubleBoxAndOpenSquares) {
  GameState s = twoPlayers();
  s.roundNumber = 2;
  // Cells 1, 6, 11 and 16 are the four levels of category 1, which must therefore read "none".
  // Cell 7 is category 2 on level 2, so 200 is missing from that list.
  for (int cell : {1, 6, 11, 16, 7}) s.cellUsed[cell] = 1;
  s.cursorCell = 7;
  EXPECT_EQ(boardWords(s),
            "The gameboard, round 2. Player: Boaz. The double box is on Old Testament 2, 200 "
            "points, taken. "
            "Open squares: Old Testament: none. Old Testament 2: 100, 300, 400. "
            "Geography, etc.: 100, 200, 300, 400. Life of Jesus: 100, 200, 300, 400. "
            "New Testament: 100, 200, 300, 400. Arrow keys move the double box, Insert takes "
            "its question, F2 starts a new round, F10 quits.");
  // The last cell: 19 % 5 + 1 = 5 and 19 / 5 + 1 = 4, an open square, so "taken" is not said.
  s.cursorCell = 20;
  EXPECT_EQ(cursorWords(s), "New Testament, 400 points.");
}

TEST(ScreenWords, JourneySaysTheMoveBackTwoEachSquareAndPlaceAndTheWinner) {
  GameState s = twoPlayers();
  s.lastAnswerPlayer = 1;
  s.journeyMove = 4;
  s.players[1].journeySquare = 4;  // from 2, onto BACK TWO and back
  // Entry 0 of the squares is unused and Ruth's is 2. Four squares on from there is 6, and the
  // record already holds the 4 she went back to.
  EXPECT_EQ(journeyWords(s, {0, 2, 1, 1}, true, false),
            "The journey board, from Egypt to Canaan. Ruth moves 4 squares from square 2. "
            "Ruth lands on BACK TWO and goes back to square 4. Ruth: square 4, first. "
            "Boaz: square 1, Egypt, second. Press any key.");
  // A move of 0 means nobody moves, even though lastAnswerPlayer still names Ruth. Both tokens now
  // stand on square 4 and share first place.
  s.journeyMove = 0;
  s.players[2].journeySquare = 4;
  EXPECT_EQ(journeyWords(s, {0, 4, 4, 1}, false, false),
            "The journey board, from Egypt to Canaan. Nobody moves. Ruth: square 4, first. "
            "Boaz: square 4, first. Press any key.");
  s.journeyMove = 3;
  s.players[1].journeySquare = 20;
  // Capitals here, unlike the player's record, show that the announcement takes its name from
  // winnerName.
  s.winnerName = "RUTH";
  EXPECT_EQ(journeyWords(s, {0, 17, 4, 1}, false, true),
            "The journey board, from Egypt to Canaan. Ruth moves 3 squares from square 17. "
            "Ruth: square 20, Canaan, first. Boaz: square 4, second. AND THE WINNER IS ... RUTH! "
            "The next race starts in Egypt. Press any key.");
}

TEST(ScreenWords, ResultsSayEachPlayersScoreAndTheAwards) {
  GameState s = twoPlayers();
  // Exactly the award limit, which is enough to earn it. Two right of three separates the two ways
  // of forming a percentage: 66 on the scoreboard, 67 in the summary. Boaz, with nothing asked,
  // covers the case without one.
  s.players[1] = {.name = "Ruth", .points = 30000, .rightCount = 2, .askedCount = 3};
  EXPECT_EQ(scoreboardWords(s),
            "SCOREBOARD. Ruth: 66 percent right, 30000 points. Boaz: no questions answered, 0 "
            "points. Berean award for Ruth! Press any key to end.");
  EXPECT_EQ(summaryWords(s),
            "The results. Ruth, you had 2 right out of 3 questions. Percent: 67. Boaz, you had 0 "
            "right out "
            "of 0 questions. Press any key to end.");
}

TEST(ScreenWords, ResultsOfAGameThatRanToItsLastQuestionSaySo) {
  GameState s = twoPlayers();
  s.totalQuestions = kQuestionsPerGame;
  EXPECT_TRUE(scoreboardWords(s).starts_with("Game ends after 450 questions. SCOREBOARD. "));
  EXPECT_TRUE(summaryWords(s).starts_with("Game ends after 450 questions. The results. "));
  // One question short of the limit, the notice must be gone and the heading comes first.
  s.totalQuestions = kQuestionsPerGame - 1;
  EXPECT_TRUE(summaryWords(s).starts_with("The results. "));
}

}  // namespace
}  // namespace bq
