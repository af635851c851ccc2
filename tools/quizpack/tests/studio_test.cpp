// The page's question studio, natively: the same reading the page runs in WebAssembly.
#include "studio.h"

#include <gmock/gmock.h>

#include "fixture.h"

namespace quizpack::test {
namespace {

using ::testing::HasSubstr;

// Flattens each message to "file:line: text", with the question in brackets when there is one, so
// that a test can match a whole message as one string.
std::vector<std::string> said(const StudioResult& r) {
  std::vector<std::string> out;
  for (const auto& m : r.messages) {
    out.push_back(m.where.file + ":" + std::to_string(m.where.line) + ": " + m.where.message +
                  (m.question.empty() ? "" : " [" + m.question + "]"));
  }
  return out;
}

TEST(Studio, TheLaterFileForACategoryIsTakenAndSaysSo) {
  const StudioResult r = runStudio({{"cat1.csv", fullBank(), 0}, {"cat1 (1).csv", fullBank(), 0}});
  ASSERT_TRUE(r.categories[1]);
  EXPECT_EQ(r.categories[1]->file, "cat1 (1).csv");
  EXPECT_THAT(said(r), ::testing::Contains("cat1 (1).csv:0: taken for Old Testament, in place of "
                                           "\"cat1.csv\""));
  EXPECT_EQ(r.categories[1]->dat.size(), 160u * bq::kRecordLength);
}

TEST(Studio, GiftMessagesGoByTheFilesOwnLinesAndAQuestionLeftOutLeavesTheRest) {
  const std::string gift =
      "::A::Who built the ark?{=Noah~Moses~Abraham~David####Genesis 6:22}\n"
      "\n"
      "::B::Who was swallowed?{=Jonah~%50%Peter~Paul~Amos####Jonah 1:17}\n"
      "\n"
      "// two answers alike\n"
      "::C::Who was thrown to the lions?{=Daniel~daniel~Ezra~Amos####Daniel 6:16}\n";
  StudioResult r = runStudio({{"week3.gift", gift, 4}});
  // The answers alike are left out by import, as build would refuse them: the rest is made.
  EXPECT_TRUE(r.categories[4]);
  EXPECT_THAT(said(r), ::testing::Contains("week3.gift:3: not taken: an answer gives part marks "
                                           "(%50%): the game knows one right answer"));
  // "Daniel" and "daniel" count as the same answer: letter case makes no difference.
  EXPECT_THAT(said(r),
              ::testing::Contains("week3.gift:6: not taken: answer b is the same as answer a"));
  // Cuts the text before the comment, leaving the first question and the one refused for part
  // marks, so exactly one is taken.
  r = runStudio({{"week3.gift", gift.substr(0, gift.find("// two")), 4}});
  ASSERT_TRUE(r.categories[4]);
  EXPECT_EQ(r.categories[4]->questions, 1);
  // GIFT text gives no level here, so the one question serves all four and each level has an
  // entry.
  EXPECT_EQ(r.categories[4]->filled,
            (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
}

TEST(Studio, OneFileWithACategoryColumnMakesEachOfItsCategories) {
  const std::string csv =
      "category;level;question;a;b;c;d;answer;reference\n"
      "1;any;Who built the ark?;Noah;Moses;Abraham;David;a;Genesis 6:22\n"
      "Life of Jesus;any;Where was Jesus born?;Bethlehem;Nazareth;Jericho;"
      "Bethany;a;Luke 2:4\n";
  // The file's own column comes before the category chosen for it.
  const StudioResult r = runStudio({{"class.csv", csv, 2}});
  EXPECT_TRUE(r.refused.empty());
  ASSERT_TRUE(r.categories[1]);
  ASSERT_TRUE(r.categories[4]);
  // Category 2 was chosen for the file, but no row names it, so it must stay empty.
  EXPECT_FALSE(r.categories[2]);
  EXPECT_EQ(r.categories[4]->filled,
            (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  // The rows came in with semicolons; the CSV handed back uses commas.
  EXPECT_THAT(r.categories[4]->csv, HasSubstr("any,Where was Jesus born?"));
}

TEST(Studio, RefusesWhatIsNoFileOfQuestionsAndWhatGivesNoCategory) {
  const StudioResult r = runStudio({{"photo.png", "\x89PNG", 0},
                                    {"cat2.dat", "\x89PNG\r\n\x1A\n", 0},
                                    {"class.csv", fullBank(), 0}});
  // The refusals come in the order of the files given. An assertion stops the test here if one is
  // lacking, before the indexing below.
  ASSERT_EQ(r.refused.size(), 3u);
  EXPECT_THAT(r.refused[0].second, HasSubstr("is not a file of questions"));
  EXPECT_THAT(r.refused[1].second, HasSubstr("is not a question file: 8 bytes"));
  EXPECT_THAT(r.refused[1].second, HasSubstr("it is a PNG picture"));
  // This content is a full bank of questions, but the name has no category digit, none was chosen
  // and there is no category column.
  EXPECT_THAT(r.refused[2].second, HasSubstr("gives no category"));
}

}  // namespace
}  // namespace quizpack::test
