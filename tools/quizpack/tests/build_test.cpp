/*
 * Gives quizpack small CSV and .dat files and checks the exit status, the messages, the bytes of
 * the records and the files left behind. Each test writes its input, runs one or more commands and
 * reads back what they made. Messages are compared word for word, so a new wording has to be
 * changed here too. The record numbers follow from the layout: 160 records of 214 bytes, 40 to a
 * level, so the levels start at records 1, 41, 81 and 121.
 */
#include <gmock/gmock.h>

#include "fixture.h"
#include "records/question_record.h"

namespace quizpack::test {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

class BuildTest : public QuizpackTest {
 protected:
  // Numbers start at 1, as in the messages: record 81 begins at byte 80 * 214 = 17120. The file
  // must hold the whole record, since the copy does not check its length.
  bq::QuestionRecord record(const std::string& dat, int number) {
    const std::string bytes = read(dat);
    bq::RecordBytes r{};
    std::copy_n(bytes.begin() + (number - 1) * bq::kRecordLength, bq::kRecordLength, r.begin());
    return bq::parseRecord(r);
  }
};

// Gives a text as a record stores it, filled with blanks to the field's width: "D 2" at 30 gets 27
// of them. The text must not be longer than the width, as the unsigned subtraction would wrap
// round to a huge count.
std::string pad(const std::string& s, std::size_t width) {
  return s + std::string(width - s.size(), ' ');
}

struct Refusal {
  std::string rows;  // after the header
  // The text from the file's name to the end of the line, as the test also looks for the line
  // break after it, except for the message that ends in "place".
  std::string message;
};

// Each case is a build of its own that must fail with its message and write no file.
TEST_F(BuildTest, RefusesWhatTheGameCannotShow) {
  // The longest question allowed, so one letter more makes 81. The case with the ellipsis keeps 78
  // of these and adds three dots: 78 + 3 = 81. a30 does the same for an answer.
  const std::string q80(80, 'q');
  const std::string a30(30, 'x');
  const std::vector<Refusal> cases = {
      {"1," + q80 + "Q,a,b,c,d,a,Gen. 1:1\n", "t.csv:2: question: is 81 characters, 80 at most"},
      // Measured in code page 437: the ellipsis becomes three characters, é stays one.
      {"1," + q80.substr(2) + "\xE2\x80\xA6,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:2: question: is 81 characters, 80 at most"},
      {"1,Q?,a,b," + a30 + "x,d,a,Gen. 1:1\n", "t.csv:2: c: is 31 characters, 30 at most"},
      {"1,Q?,a,b,c,d,a,2 Thess. 3:18x\n", "t.csv:2: reference: is 14 characters, 13 at most"},
      {"1,Q?,a,,c,d,a,Gen. 1:1\n", "t.csv:2: b: is empty"},
      {"1,Q?,a,\"  \",c,d,a,Gen. 1:1\n", "t.csv:2: b: is empty"},
      {"1,Q?,a,b,c,d,e,Gen. 1:1\n", "t.csv:2: answer: \"e\" is not a, b, c or d"},
      {"1,Q?,a,b,c,d,ab,Gen. 1:1\n", "t.csv:2: answer: \"ab\" is not a, b, c or d"},
      {"1,Q?,Noah,b,noah,d,a,Gen. 1:1\n", "t.csv:2: c: is the same as answer a"},
      {"5,Q?,a,b,c,d,a,Gen. 1:1\n", "t.csv:2: level: \"5\" is not 1, 2, 3 or 4"},
      {"one,Q?,a,b,c,d,a,Gen. 1:1\n", "t.csv:2: level: \"one\" is not 1, 2, 3 or 4"},
      {"1,\"Q\nQ?\",a,b,c,d,a,Gen. 1:1\n",
       "t.csv:2: question: has a line break inside (a question and its answers are one line each)"},
      {"1,Who \xE2\x98\x83?,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:2: question: column 7: \xE2\x98\x83 (U+2603) is not in code page 437"},
      {"1,Q\t?,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:2: question: column 4: holds a control character (U+0009)"},
      {"1,Q\xC2\x9B?,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:2: question: column 4: holds a control character (U+009B)"},
      // 81 is in no Windows code page either.
      {"1,Q\x81?,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:2: question: column 4: is not UTF-8 text (byte 81; save the file as UTF-8)"},
      // What the file holds is spelt out: a message is one line, and drives no terminal.
      {"\"1\n\x1B[31m\xC2\x9B\xFF\",Q?,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:2: level: \"1\\n\\x1B[31m\\xC2\\x9B\\xFF\" is not 1, 2, 3 or 4"},
      {"1,Q?,a,b,c,d,\"a\rb\",Gen. 1:1\n", "t.csv:2: answer: \"a\\rb\" is not a, b, c or d"},
      {"1,Q?,a,b,c,d,a\n",
       "t.csv:2: row: has 7 fields, not the 8 of level,question,a,b,c,d,answer,reference"},
      {"1,Q \"x\",a,b,c,d,a,Gen. 1:1\n", "t.csv:2: csv: a quote is out of place"},
      {"1,Q?,a,b,c,d,a,Gen. 1:1\n1,\"Q?,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:3: csv: a quoted field is never closed"},
  };
  for (const auto& c : cases) {
    // Shows the rows when a check fails, since all cases run through the same lines.
    SCOPED_TRACE(c.rows);
    write("t.csv", kHeader + c.rows);
    // Short levels are allowed, or these few rows would be refused for their number alone.
    const Result r = quizpack({"build", "--allow-short", "t.csv", "t.dat"});
    EXPECT_EQ(r.status, 1);
    // With the line break added, nothing may follow the message on its line. The message ending in
    // "place" is matched only as far as it is written out here.
    EXPECT_THAT(r.err, HasSubstr(c.message + (c.message.ends_with("place") ? "" : "\n")));
    // The source is the only file there, so neither t.dat nor a half-made file was left.
    EXPECT_EQ(files(), std::vector<std::string>{"t.csv"});
  }
}

TEST_F(BuildTest, RefusesAFileWithoutItsHeader) {
  write("t.csv", row(1, "1"));
  const Result r = quizpack({"build", "--allow-short", "t.csv", "t.dat"});
  EXPECT_EQ(r.status, 1);
  // One message, not one for every row read as a header would have it.
  EXPECT_EQ(r.err,
            "t.csv:1: header: the first line must be level,question,a,b,c,d,answer,reference "
            "(separated by commas, semicolons or tabs, with category first for a file of several "
            "categories), not \"1,Question 1?,A 1,B 1,C 1,D 1,a,Genesis 1:1\"\n"
            "quizpack: 1 error, 0 warnings\n");
}

TEST_F(BuildTest, CountsTheQuestionsOfEachLevel) {
  std::string csv = kHeader;
  for (int i = 1; i <= 41; ++i) csv += row(2, std::to_string(i));
  write("t.csv", csv);
  Result r = quizpack({"build", "--allow-short", "t.csv", "t.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("t.csv:42: level: a 41st question of level 2 (a level holds 40)\n"));

  write("t.csv", fullBank() + row(3, "x"));
  r = quizpack({"build", "t.csv", "t.dat"});
  EXPECT_THAT(r.err, HasSubstr("t.csv:162: level: a 41st question of level 3"));

  // A short level needs --fill or --allow-short, and says how many records would be blank.
  write("t.csv", std::string(kHeader) + row(1, "1") + row(2, "2"));
  r = quizpack({"build", "t.csv", "t.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("t.csv:2: level: level 1 has 1 of its 40 questions: 39 records "
                               "would be blank (--fill repeats the level's questions to fill "
                               "them, --allow-short leaves them blank)\n"));
  EXPECT_THAT(r.err, HasSubstr("t.csv:1: level: level 4 has 0 of its 40 questions: its 40 "
                               "records would be blank (--allow-short builds them blank; --fill "
                               "needs a question of the level to repeat)\n"));
  // --fill has nothing to repeat at an empty level.
  r = quizpack({"build", "--fill", "t.csv", "t.dat"});
  EXPECT_EQ(r.status, 1);
  // One question is enough to repeat, so level 1 passes with --fill while the empty level 4 is
  // still refused.
  EXPECT_THAT(r.err, Not(HasSubstr("level 1 has")));
  EXPECT_THAT(r.err, HasSubstr("t.csv:1: level: level 4 has 0 of its 40 questions"));
  // None of the builds above left a t.dat.
  EXPECT_EQ(files(), std::vector<std::string>{"t.csv"});
}

TEST_F(BuildTest, FillRepeatsEachShortLevelsQuestionsInOrder) {
  // Ten questions, as a class might write: 3, 3, 2 and 2 a level, the levels mixed.
  std::string csv = kHeader;
  // The digit of a mark is its level and the letter its order within the level. The loop at the
  // end relies on this to rebuild the rows.
  for (const auto& [level, mark] : std::vector<std::pair<int, std::string>>{{1, "1a"},
                                                                            {2, "2a"},
                                                                            {1, "1b"},
                                                                            {3, "3a"},
                                                                            {4, "4a"},
                                                                            {1, "1c"},
                                                                            {2, "2b"},
                                                                            {2, "2c"},
                                                                            {3, "3b"},
                                                                            {4, "4b"}}) {
    csv += row(level, mark);
  }
  write("t.csv", csv);
  const Result r = quizpack({"build", "--fill", "t.csv", "t.dat"});
  // Stops the test on failure, as everything below reads t.dat, and shows what the build said.
  ASSERT_EQ(r.status, 0) << r.err;
  // A filled level is not short, so there is no warning about blank records either.
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(read("t.dat").size(), 160u * 214u);
  // Within a level the questions go round in turn. Level 1 has three: record 4 is the fourth
  // place, so 1a comes again, and record 40 comes after 39 places, 13 full rounds, so it is 1a
  // too. Level 3 has two: record 120 comes after 39 places, 19 rounds and one more, so it is 3b.
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "1a"},  {2, "1b"},  {3, "1c"},  {4, "1a"},  {40, "1a"},  {41, "2a"},  {43, "2c"},
      {80, "2a"}, {81, "3a"}, {82, "3b"}, {83, "3a"}, {120, "3b"}, {121, "4a"}, {160, "4b"}};
  for (const auto& [number, mark] : expected) {
    EXPECT_EQ(record("t.dat", number).question, pad("Question " + mark + "?", 80)) << number;
  }
  // The repeats are records, not questions: the file checks clean and dumps as its source.
  const Result checked = quizpack({"check", "t.dat"});
  // Record 4 holds the same question as record 1, which check must not report as asked twice; nor
  // may it call a level short.
  EXPECT_THAT(checked.err, Not(HasSubstr("also asked")));
  EXPECT_THAT(checked.err, Not(HasSubstr("level:")));
  const Result dumped = quizpack({"dump", "t.dat"});
  // A dump follows the records and so goes level by level: 1a, 1b, 1c, 2a, where the source began
  // 1a, 2a, 1b.
  std::string byLevel = kHeader;
  for (const std::string mark : {"1a", "1b", "1c", "2a", "2b", "2c", "3a", "3b", "4a", "4b"}) {
    // Turns the digit at the front of the mark into its number: '3' - '0' is 3.
    byLevel += row(mark[0] - '0', mark);
  }
  EXPECT_EQ(dumped.out, byLevel);
}

TEST_F(BuildTest, ReportsEveryProblemOfTheFileInLineOrder) {
  write("t.csv", std::string(kHeader) + "1,Q?,a,b,c,d,x,Gen. 1:1\n" + row(1, "ok") +
                     "1,\"Two\r\nlines\",a,b,c,d,a,Gen. 1:1\n" + "9,Q?,a,b,c,,a,Gen. 1:1\n");
  const Result r = quizpack({"build", "--allow-short", "t.csv", "t.dat"});
  EXPECT_EQ(r.status, 1);
  const std::string expected =
      "t.csv:2: answer: \"x\" is not a, b, c or d\n"
      "t.csv:4: question: has a line break inside (a question and its answers are one line each)\n"
      "t.csv:4: level: warning: level 1 has 3 of its 40 questions; the game shows blank questions "
      "at records 4 to 40\n"
      "t.csv:6: level: \"9\" is not 1, 2, 3 or 4\n"
      "t.csv:6: d: is empty\n";
  EXPECT_THAT(r.err, HasSubstr(expected));
  EXPECT_THAT(r.err, HasSubstr("quizpack: 4 errors, 4 warnings\n"));
}

TEST_F(BuildTest, WritesPaddedRecordsWithTheLevelsAtTheirPlaces) {
  // Levels interleaved; each keeps its own order.
  write("t.csv", std::string(kHeader) + row(3, "x") + row(1, "1") + row(3, "y") + row(1, "2"));
  const Result r = quizpack({"build", "--allow-short", "t.csv", "t.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("t.csv:4: level: warning: level 3 has 2 of its 40 questions; the "
                               "game shows blank questions at records 83 to 120\n"));
  EXPECT_THAT(r.err, HasSubstr("t.csv:1: level: warning: level 2 has 0 of its 40 questions; the "
                               "game shows blank questions at records 41 to 80\n"));
  const std::string bytes = read("t.dat");
  ASSERT_EQ(bytes.size(), 160u * 214u);
  EXPECT_EQ(record("t.dat", 1).question, pad("Question 1?", 80));
  EXPECT_EQ(record("t.dat", 2).answerD, pad("D 2", 30));
  EXPECT_EQ(record("t.dat", 81).question, pad("Question x?", 80));
  EXPECT_EQ(record("t.dat", 82).reference, pad("Genesis 1:1", 13));
  // Records at the edges: 3 and 40 are the first and last blank ones of level 1, 41 opens the
  // empty level 2, 83 follows the questions of level 3, and 160 is the last of the file.
  for (int blank : {3, 40, 41, 83, 160}) {
    const std::string_view rec(bytes.data() + (blank - 1) * 214, 214);
    // A blank record is zero bytes throughout, unlike a text, which is filled up with spaces.
    EXPECT_EQ(rec.find_first_not_of('\0'), std::string_view::npos) << "record " << blank;
  }
}

TEST_F(BuildTest, ReadsBomQuotesAndCrlf) {
  // Puts several habits of spreadsheets in one file: a byte order mark before the header, CRLF
  // line ends, doubled quotes, a comma inside quotes and an empty line. The question after the
  // empty line must still be record 2.
  write("t.csv",
        "\xEF\xBB\xBFlevel,question,a,b,c,d,answer,reference\r\n"
        "1,\"Who said \"\"Let there be light\"\", and when?\",God,Adam,\"Eve, "
        "first\",Cain,A,Genesis 1:3\r\n"
        "\r\n"
        "1,Caf\xC3\xA9?,x,y,z,w,d,Genesis 1:4\r\n");
  const Result r = quizpack({"build", "--allow-short", "t.csv", "t.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto first = record("t.dat", 1);
  EXPECT_EQ(first.question, pad("Who said \"Let there be light\", and when?", 80));
  EXPECT_EQ(first.answerC, pad("Eve, first", 30));
  // The row gives a capital A; the record holds the small letter.
  EXPECT_EQ(first.correctLetter, "a");
  EXPECT_EQ(record("t.dat", 2).question, pad("Caf\x82?", 80));  // é in code page 437
  EXPECT_EQ(record("t.dat", 2).correctLetter, "d");
}

TEST_F(BuildTest, WritesTypographicCharactersInAsciiAndSaysSo) {
  write("t.csv", std::string(kHeader) +
                     "1,\xE2\x80\x9CWho\xE2\x80\x9D \xE2\x80\x93 it\xE2\x80\x99s\xE2\x80\xA6,a,b,"
                     "c,d,a,Gen. 1:1\n");
  const Result r = quizpack({"build", "--allow-short", "t.csv", "t.dat"});
  // Replacing the characters is worth a warning but does not stop the build.
  ASSERT_EQ(r.status, 0) << r.err;
  // The quotes, the dash and the apostrophe each become one character and the ellipsis three; the
  // result is what gets filled up to 80.
  EXPECT_EQ(record("t.dat", 1).question, pad("\"Who\" - it's...", 80));
  // One warning covers the whole field and lists the changes in order. Column 3 is the first of
  // them, just after "1,".
  EXPECT_THAT(r.err,
              HasSubstr("t.csv:2: question: warning: column 3: \xE2\x80\x9C written as \", "
                        "\xE2\x80\x9D written as \", \xE2\x80\x93 written as -, \xE2\x80\x99 "
                        "written as ', \xE2\x80\xA6 written as ..."));
}

TEST_F(BuildTest, DumpGivesTheSourceBack) {
  std::string csv = fullBank();
  // The number must be the length of the text replaced: "Question 1.1?" has 13 characters. If
  // fullBank() no longer held that text, replace() would throw.
  csv.replace(csv.find("Question 1.1?"), 13, "\"Who said \"\"Go\"\", then?\"");
  csv.replace(csv.find("A 2.5"), 5, "\"Tyre, Sidon\"");
  // Stored as a single byte of code page 437, this letter has to come back as the same two bytes
  // of UTF-8.
  csv.replace(csv.find("B 3.3"), 5, "Caf\xC3\xA9");
  // A blank before a text is the text's own: build keeps it, and so does the dump.
  csv.replace(csv.find("Question 2.1?"), 13, "\" Question 2.1?\"");
  write("t.csv", csv);
  ASSERT_EQ(quizpack({"build", "t.csv", "t.dat"}).status, 0);
  const Result dumped = quizpack({"dump", "t.dat"});
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  // Compares the whole text, so the dump must put quotes round the same fields as the source and
  // no others.
  EXPECT_EQ(dumped.out, csv);
  EXPECT_EQ(dumped.err, "");
}

TEST_F(BuildTest, DumpOfAShortFileLeavesOutTheBlankRecords) {
  // Only records 1 and 121 hold questions; the other 158 are blank and must give no rows.
  write("t.csv", std::string(kHeader) + row(1, "1") + row(4, "4"));
  ASSERT_EQ(quizpack({"build", "--allow-short", "t.csv", "t.dat"}).status, 0);
  EXPECT_EQ(quizpack({"dump", "t.dat"}).out, std::string(kHeader) + row(1, "1") + row(4, "4"));
  // A torn file is refused.
  write("torn.dat", read("t.dat").substr(0, 300));
  // 300 bytes are one whole record of 214 and 86 bytes of a second.
  const Result r = quizpack({"dump", "torn.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("quizpack: torn.dat: is not a question file: 300 bytes, where a "
                               "question file has up to 160 records of 214 bytes"));
}

TEST_F(BuildTest, NeverLeavesAHalfWrittenFile) {
  write("t.csv", fullBank());
  // Contents that no build could make, so any write to the file would show.
  write("t.dat", "old");
  // A failed build leaves the old file as it was.
  write("bad.csv", std::string(kHeader) + "1,Q?,a,b,c,d,z,Gen. 1:1\n");
  EXPECT_EQ(quizpack({"build", "bad.csv", "t.dat"}).status, 1);
  EXPECT_EQ(read("t.dat"), "old");
  // The same target is replaced once a build succeeds.
  ASSERT_EQ(quizpack({"build", "t.csv", "t.dat"}).status, 0);
  EXPECT_EQ(read("t.dat").size(), 160u * 214u);
  // The source is good and only the target's directory is missing, so this fails at the writing,
  // not at the checks.
  const Result r = quizpack({"build", "t.csv", "no/such/dir/t.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(
      r.err,
      HasSubstr("quizpack: no/such/dir/t.dat: Cannot be written: No such file or directory"));
  // The full list of files, so a temporary file left behind by one of the three builds would show.
  EXPECT_EQ(files(), (std::vector<std::string>{"bad.csv", "t.csv", "t.dat"}));
}

TEST_F(BuildTest, EveryCommandHasHelp) {
  // The empty name runs quizpack --help without a command, and the usage line then names the
  // program alone.
  for (const std::string command : {"", "build", "dump", "check", "verses"}) {
    std::vector<std::string> args;
    if (!command.empty()) args.push_back(command);
    args.emplace_back("--help");
    const Result r = quizpack(args);
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_THAT(r.out, HasSubstr("Usage: quizpack" + (command.empty() ? "" : " " + command)))
        << command;
  }
  const Result version = quizpack({"--version"});
  EXPECT_EQ(version.status, 0);
  // The pattern has to match the whole output, so nothing may come before or after the line. The
  // numbers are left open, so a new version does not break the test.
  EXPECT_THAT(version.out, MatchesRegex("quizpack [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

}  // namespace
}  // namespace quizpack::test
