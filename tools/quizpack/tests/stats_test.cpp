/*
 * Runs the stats command on a four-question file and looks for whole lines of its report, then
 * checks that a missing file is refused by name. The expected lines include their padding and most
 * end in a line break, so a changed column width fails as surely as a wrong count.
 */
#include <gmock/gmock.h>

#include "fixture.h"

namespace quizpack::test {
namespace {

using ::testing::HasSubstr;

class StatsTest : public QuizpackTest {};

// The questions cite Genesis twice, Luke once and Acts once: two of four is 50.0%, and three books
// used leave 63 of the 66. Hannah must be found inside the longer answer "Hannah of the hill".
TEST_F(StatsTest, CountsBooksParablesWomenLengthsAndLetters) {
  write("t.csv",
        std::string(kHeader) +
            "1,Who found grace?,Noah,Moses,Michal,Abraham,a,Genesis 6:8\n"
            "1,What did the woman seek?,A lost piece,A lamp,A broom,A house,a,Luke 15:8\n"
            "1,Who sought her son?,Elisabeth,Ruth,Hannah of the hill,Sarah,d,Genesis 21:2\n"
            "2,Who ran to the door?,Rhoda,Mary,Martha,Lydia,a,Acts 12:13\n");
  const Result r = quizpack({"stats", "t.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const std::string line : {
           "4 questions in 1 file.\n",
           "  Genesis           2          50.0%        4.9%\n",
           "  Luke              1          25.0%        3.7%\n",
           "  books never asked: 63 (",
           "Parables asked: 1 of 40",
           "  the lost piece of silver            1\n",
           // Named in a question's right answer, or only among its wrong answers.
           "  Rhoda               0         1             0\n",
           "  Sarah               0         1             0\n",
           "only a wrong answer: Ruth, Hannah, Michal, Elisabeth, Mary, Martha, Lydia\n",
           // Level 1: "A lost piece" the longest, Sarah third, Noah the shortest.
           "  1      1        0       1      1\n",
           "  t.csv                   1      2   0   0   1   1 of 2    2\n",
       }) {
    EXPECT_THAT(r.out, HasSubstr(line));
  }
}

TEST_F(StatsTest, RefusesAnUnreadableFile) {
  const Result r = quizpack({"stats", "missing.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("missing.csv"));
}

}  // namespace
}  // namespace quizpack::test
