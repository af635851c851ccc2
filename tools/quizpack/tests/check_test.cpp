/*
 * Exercises the reference parser on its own and then the check and verses commands through whole
 * runs of quizpack. The command tests write small CSV banks, run a command on them and compare its
 * exit status, stdout and stderr with the exact text expected. Findings about the bank go to
 * stderr, while notes on skipped checks and the share of answers found go to stdout. Tests that
 * need the text of the KJV skip themselves where SWORD lacks the module, and others point the
 * command at an empty library so that they give the same result on every machine.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <tuple>

#include "bible.h"
#include "fixture.h"
#include "references.h"

namespace quizpack::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Builds one CSV row whose right answer is always a. The fields are joined without quoting, so a
// comma or a quote in an argument would shift the columns: level 1, "Who?", "Noah" and "Genesis
// 6:8" give "1,Who?,Noah,Wrong one,Wrong two,Wrong three,a,Genesis 6:8".
std::string question(int level, const std::string& q, const std::string& right,
                     const std::string& ref) {
  return std::to_string(level) + "," + q + "," + right + ",Wrong one,Wrong two,Wrong three,a," +
         ref + "\n";
}

// The parser returns a variant: a Reference on success, or a string saying why the text was
// refused. Abbreviations, Roman numerals and a number run together with its name must all lead to
// the same entry of books().
TEST(References, ReadsBookChapterAndVerses) {
  struct Case {
    std::string text, book;
    int chapter, first, last;
  };
  const std::vector<Case> cases = {
      {"Genesis 6:14", "Genesis", 6, 14, 14},   {"1 Sam. 17:49", "1 Samuel", 17, 49, 49},
      {"Ps. 23:1-6", "Psalms", 23, 1, 6},       {"Psalm 119:105", "Psalms", 119, 105, 105},
      {"Song 2:1", "Song of Solomon", 2, 1, 1}, {"Philem. 1:4", "Philemon", 1, 4, 4},
      {"II Kings 2:11", "2 Kings", 2, 11, 11},  {"1John 4:8", "1 John", 4, 8, 8},
      {"Gen 1:1", "Genesis", 1, 1, 1},          {"Rev. 22:21", "Revelation", 22, 21, 21},
  };
  for (const auto& c : cases) {
    const auto parsed = parseReference(c.text);
    // The message may call std::get<std::string> because gtest evaluates what is streamed only
    // when the assertion fails, which is when the variant holds the string. It has to be an
    // ASSERT, since the std::get<Reference> below would throw on a refused text.
    ASSERT_TRUE(std::holds_alternative<Reference>(parsed))
        << c.text << ": " << std::get<std::string>(parsed);
    const auto& ref = std::get<Reference>(parsed);
    EXPECT_EQ(books()[ref.book].name, c.book) << c.text;
    // A single verse is a range of one, so "Genesis 6:14" gives first and last verse 14, while
    // "Ps. 23:1-6" gives 1 and 6.
    EXPECT_EQ(std::tuple(ref.chapter, ref.firstVerse, ref.lastVerse),
              std::tuple(c.chapter, c.first, c.last))
        << c.text;
  }
  // The forms the bank uses all name their own book.
  for (const Book& b : books()) {
    // Chapter 1 verse 1 exists in every book, so the spelling of the name is the only thing that
    // varies here.
    const auto parsed = parseReference(std::string(b.bankForm) + " 1:1");
    ASSERT_TRUE(std::holds_alternative<Reference>(parsed)) << b.bankForm;
    EXPECT_EQ(books()[std::get<Reference>(parsed).book].name, b.name);
  }
  EXPECT_EQ(books().size(), 66u);
}

// The whole reason is compared, not a part of it. The parser leaves out the reference itself,
// which check puts in front in quotes. The last case wants the escape byte written out as the four
// characters \x1B, so that a name from a bank cannot send a control sequence to the terminal.
TEST(References, SaysWhatIsWrong) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Genesis 6", "is not \"Book C:V\" or \"Book C:V-W\""},
      {"Genesis", "is not \"Book C:V\" or \"Book C:V-W\""},
      {"Genesis 6:14a", "is not \"Book C:V\" or \"Book C:V-W\""},
      {"Genesis 6:14-", "is not \"Book C:V\" or \"Book C:V-W\""},
      {"Genesis 0:1", "chapters and verses count from 1"},
      {"Genesis 6:14-12", "the verse range 14-12 does not go forward"},
      {"Hezekiah 1:1", "\"Hezekiah\" is not a book of the Bible"},
      {"Gen\x1B[2Jesis 1:1", "\"Gen\\x1B[2Jesis\" is not a book of the Bible"},
  };
  for (const auto& [text, why] : cases) {
    const auto parsed = parseReference(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
    EXPECT_EQ(std::get<std::string>(parsed), why) << text;
  }
}

// Lets a test choose between running without any Bible, through checkWithoutBible, and using the
// installed KJV, for which it asks haveKjv first and skips if the answer is no.
class CheckTest : public QuizpackTest {
 protected:
  // An empty SWORD library, where no module is installed.
  Result checkWithoutBible(std::vector<std::string> args) {
    std::filesystem::create_directories("nosword/mods.d");
    // The subcommand and its library path go in front, so callers pass only further options and
    // files. Creating the directory again on a second call in one test is no error.
    args.insert(args.begin(), {"check", "--sword-path", "nosword"});
    return quizpack(args);
  }
  static bool haveKjv() { return Bible::open() != nullptr; }
};

TEST_F(CheckTest, FindsWhatBuildFindsAndMore) {
  write("one.csv", std::string(kHeader) + row(1, "1", "Genesis 1:1") + row(1, "2", "Gen 1:2") +
                       row(1, "3", "Hezekiah 1:1") + "1,Q?,a,b,c,d,z,Genesis 1:3\n");
  // The question is quoted because it contains a comma, which would otherwise split it into two
  // fields.
  write("two.csv", std::string(kHeader) + row(1, "4", "Genesis 1:4") +
                       "2,\"question, 1\",x,y,z,w,b,Exodus 1:1\n");
  const Result r = checkWithoutBible({"--allow-short", "one.csv", "two.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("one.csv:3: reference: warning: Genesis is written \"Gen\" here but "
                               "\"Genesis\" at one.csv:2 (the bank writes each book one way)\n"));
  EXPECT_THAT(
      r.err,
      HasSubstr(
          "one.csv:4: reference: \"Hezekiah 1:1\": \"Hezekiah\" is not a book of the Bible\n"));
  EXPECT_THAT(r.err, HasSubstr("one.csv:5: answer: \"z\" is not a, b, c or d\n"));
  // The same question in another file, told apart only by case and punctuation.
  EXPECT_THAT(r.err, HasSubstr("two.csv:3: question: is also asked at one.csv:2\n"));
  EXPECT_THAT(r.err, HasSubstr("two.csv:2: reference: warning: Genesis 1 is cited by more than 3 "
                               "questions (also one.csv:2, one.csv:3, one.csv:5)\n"));
  EXPECT_THAT(r.out, HasSubstr("skipped checking that the verses exist"));

  // --strict makes the book forms and the busy chapter errors.
  const Result strict = checkWithoutBible({"--allow-short", "--strict", "one.csv", "two.csv"});
  // Under --strict the same findings come without the word "warning:", which is what these two
  // substrings check.
  EXPECT_THAT(strict.err, HasSubstr("one.csv:3: reference: Genesis is written"));
  EXPECT_THAT(strict.err, HasSubstr("two.csv:2: reference: Genesis 1 is cited"));
}

// A .dat file has no lines, so findings give the record number. Level 1 takes up 40 records even
// when only one is filled, so the first question of level 2 is record 40 + 1 = 41.
TEST_F(CheckTest, ChecksBuiltFilesByRecordNumber) {
  write("t.csv", std::string(kHeader) + row(1, "1") + row(2, "2", "Gen. 99:1"));
  ASSERT_EQ(quizpack({"build", "--allow-short", "t.csv", "t.dat"}).status, 0);
  Result r = checkWithoutBible({"t.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("t.dat:1: level: level 1 has 1 of its 40 questions"));
  EXPECT_THAT(r.err, HasSubstr("t.dat:41: reference: warning: Genesis is written \"Gen.\" here"));
  r = checkWithoutBible({"--allow-short", "t.dat", "t.csv"});
  EXPECT_THAT(r.err, HasSubstr("t.csv:2: question: is also asked at t.dat:1\n"));
}

TEST_F(CheckTest, WithoutTheKjvSkipsTheBibleChecksAndPasses) {
  // Both the verse and the answer would be reported if the KJV were read: Genesis 50 ends at verse
  // 26. Passing even with --min-share 95 shows that a skipped check does not count as a share of
  // zero.
  write("t.csv", std::string(kHeader) + question(1, "Who?", "Nobody here", "Genesis 50:27"));
  const Result r = checkWithoutBible({"--allow-short", "--bible", "--min-share", "95", "t.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("SWORD's KJV module is not installed: skipped checking that the "
                               "verses exist and the --bible check"));
  EXPECT_THAT(r.err, Not(HasSubstr("no such verse")));
}

// The KJV's reader is a library of its own, loaded when a command reads the Bible: where SWORD
// has a KJV module, quizpack must find that library and read it, not carry on as if there were
// no Bible.
TEST_F(CheckTest, LoadsItsKjvReaderWhereSwordHasTheModule) {
  // The module is looked for in SWORD's own configuration files and not with haveKjv. A null from
  // Bible::open would make the test skip in the very case it is there to catch, a module that is
  // installed but whose reader does not load.
  bool installed = false;
  std::error_code error;
  // With the error_code argument a directory that cannot be opened gives an empty loop instead of
  // an exception, and the test then skips.
  for (const auto& conf : std::filesystem::directory_iterator("/usr/share/sword/mods.d", error)) {
    std::ifstream in(conf.path());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    installed = installed || text.find("Abbreviation=KJV") != std::string::npos;
  }
  if (!installed) GTEST_SKIP() << "SWORD's KJV module is not installed";
  const auto bible = Bible::open();
  ASSERT_NE(bible, nullptr);
  // The book is an index from 0, as in books(), while chapter and verse count from 1.
  EXPECT_EQ(bible->verseText(0, 1, 1), "In the beginning God created the heaven and the earth.");
  // The whole text in order, each verse as verseText gives it, until told to stop: past the
  // 31 verses of Genesis 1 into chapter 2.
  std::vector<std::tuple<int, int, int, std::string>> read;
  bible->eachVerse([&](int book, int chapter, int verse, const std::string& text) {
    read.emplace_back(book, chapter, verse, text);
    // The verse is stored before the test, so the 33rd call returns false and ends the reading
    // with exactly 33 entries. Entry 30 is Genesis 1:31, and entry 32 is the 33rd verse, 33 - 31 =
    // 2, so Genesis 2:2.
    return read.size() < 33;
  });
  ASSERT_EQ(read.size(), 33U);
  EXPECT_EQ(read[0], std::tuple(0, 1, 1, bible->verseText(0, 1, 1)));
  EXPECT_EQ(read[30], std::tuple(0, 1, 31, bible->verseText(0, 1, 31)));
  EXPECT_EQ(read[32], std::tuple(0, 2, 2, bible->verseText(0, 2, 2)));
}

TEST_F(CheckTest, RefusesVersesSwordWouldRollOver) {
  if (!haveKjv()) GTEST_SKIP() << "SWORD's KJV module is not installed";
  // SWORD reads Genesis 50:27 as Exodus 1:1.
  write("t.csv", std::string(kHeader) + question(1, "Q1?", "Joseph", "Genesis 50:26") +
                     question(1, "Q2?", "Israel", "Genesis 50:27") +
                     question(1, "Q3?", "Egypt", "Genesis 51:1") +
                     question(1, "Q4?", "Moses", "Jude 1:26"));
  const Result r = quizpack({"check", "--allow-short", "t.csv"});
  EXPECT_EQ(r.status, 1);
  // Verse 26 is the last of Genesis 50 and must pass, which fixes the limit from both sides
  // together with verse 27 on the next line.
  EXPECT_THAT(r.err, Not(HasSubstr("t.csv:2: reference")));
  EXPECT_THAT(
      r.err,
      HasSubstr(
          "t.csv:3: reference: \"Genesis 50:27\": no such verse (Genesis 50 has 26 verses)\n"));
  EXPECT_THAT(
      r.err,
      HasSubstr("t.csv:4: reference: \"Genesis 51:1\": no such verse (Genesis has 50 chapters)\n"));
  EXPECT_THAT(
      r.err,
      HasSubstr("t.csv:5: reference: \"Jude 1:26\": no such verse (Jude 1 has 25 verses)\n"));
}

TEST_F(CheckTest, BibleReportsAnswersNotInTheirVerses) {
  if (!haveKjv()) GTEST_SKIP() << "SWORD's KJV module is not installed";
  // Three of the answers are in their verses, two of them only if digits match numbers the KJV
  // writes in words, and the fasting one only if the whole range 4:1-2 is read. The dove is sent
  // out in Genesis 8:8, one verse after the one cited.
  write("t.csv",
        std::string(kHeader) +
            question(1, "How long did Methuselah live?", "969 years", "Genesis 5:27") +
            question(1, "Who found grace?", "Noah", "Genesis 6:8") +
            question(1, "What did Noah send out first?", "A dove", "Genesis 8:7") +
            question(1, "How long did Jesus fast?", "40 days and 40 nights", "Matt. 4:1-2"));
  Result r = quizpack({"check", "--allow-short", "--bible", "t.csv"});
  // A warning alone leaves the status at 0. Only --min-share turns a low share into a failure.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(
      r.err, HasSubstr("t.csv:4: a: warning: the right answer's \"dove\" is not in Genesis 8:7 ("));
  EXPECT_THAT(r.out, HasSubstr("words are in the verses for 3 of 4 questions (75.0%)\n"));
  r = quizpack({"check", "--allow-short", "--bible", "--min-share", "95", "t.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("quizpack: 75.0% is below --min-share 95\n"));
  // The limit itself passes: 3 of 4 is 75.0%, which is not below 75.
  EXPECT_EQ(quizpack({"check", "--allow-short", "--bible", "--min-share", "75", "t.csv"}).status,
            0);
  // The share needs --bible, and a percentage: NaN would let every bank through.
  EXPECT_NE(quizpack({"check", "--min-share", "75", "t.csv"}).status, 0);
  for (const char* share : {"nan", "NaN", "-nan", "101", "-1"}) {
    r = quizpack({"check", "--allow-short", "--bible", "--min-share", share, "t.csv"});
    // Status 2 marks a wrong command line, as opposed to 1 for a bank that fails its check.
    EXPECT_EQ(r.status, 2) << share;
    EXPECT_THAT(r.err, HasSubstr("--min-share")) << share;
  }
}

TEST_F(CheckTest, BibleFindsTheKjvsWordsLost) {
  if (!haveKjv()) GTEST_SKIP() << "SWORD's KJV module is not installed";
  write("t.csv",
        std::string(kHeader) +
            "1,How many days did the Egyptians mourn for Jacob?,40,70,30,80,b,Genesis 50:3\n"
            "1,How many days did Jesus fast?,40 days,7 days,3 days,12 days,a,Matt. 4:2\n"
            "1,What did Aaron make of the earrings?,A molten calf,A brazen serpent,"
            "A golden altar,An ark,a,Exodus 32:4\n"
            "1,What was Paul's craft?,Tentmaker,Fisherman,Weaver,Cloak maker,a,Acts 18:3\n"
            "1,Which angel stood before God?,Gabriel,Raphael,Uriel,Jeremiel,a,Luke 1:19\n");
  Result r = quizpack({"check", "--allow-short", "--bible", "t.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("t.csv:2: b: warning: the right answer has 70 in digits where "
                               "Genesis 50:3 says \"threescore and ten\": write the verse's "
                               "words\n"));
  // Wrong answers are checked for spelling too: b is a wrong choice in this row, as d is in the
  // next.
  EXPECT_THAT(r.err, HasSubstr("t.csv:4: b: warning: spells \"brazen\", which the KJV never "
                               "writes: it spells it \"brasen\" (Exodus 27:4)\n"));
  EXPECT_THAT(r.err, HasSubstr("t.csv:5: d: warning: spells \"cloak\", which the KJV never "
                               "writes: it spells it \"cloke\" ("));
  // Forty as 40, the KJV's tentmakers as a tentmaker, a name the KJV lacks: nothing lost.
  EXPECT_THAT(r.err, Not(HasSubstr("t.csv:3:")));
  EXPECT_THAT(r.err, Not(HasSubstr("spells \"tentmaker")));
  // Lower case is deliberate: the spelling warnings print words that way, as "cloak" for "Cloak
  // maker" above, and HasSubstr minds case.
  EXPECT_THAT(r.err, Not(HasSubstr("raphael")));
}

// The spelling check reads the KJV only until it has found every word it looks up. Stank is
// first written at Exodus 7:21, stink long before it: a reading that stopped short of the one
// would take it for a misspelling of the other.
TEST_F(CheckTest, BibleReadsTheKjvUntilItHasEveryWordOfTheAnswers) {
  if (!haveKjv()) GTEST_SKIP() << "SWORD's KJV module is not installed";
  write("t.csv", std::string(kHeader) +
                     question(1, "What did Moses see?", "An Egyptian", "Exodus 2:11") +
                     question(1, "What did the river do?", "It stank", "Exodus 7:21"));
  const Result r = quizpack({"check", "--allow-short", "--bible", "t.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  // This covers every answer in the bank, including the three wrong ones that question() adds to
  // each row.
  EXPECT_THAT(r.err, Not(HasSubstr("spells"))) << r.err;
}

TEST_F(CheckTest, VersesListsEachQuestionWithItsText) {
  write("t.csv", std::string(kHeader) + question(1, "Who found grace?", "Noah", "Genesis 6:8") +
                     "1,Who wept?,Peter,Jesus,Paul,John,b,John 11:35\n");
  const Result r = quizpack({"verses", "t.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The star marks the right answer, b in this row. The listing and the status are checked before
  // haveKjv because they do not depend on the KJV; only the text of the verses does.
  EXPECT_THAT(r.out, HasSubstr("t.csv:3  level 1\n  Who wept?\n    a) Peter\n  * b) Jesus\n"
                               "    c) Paul\n    d) John\n  John 11:35\n"));
  if (haveKjv()) {
    EXPECT_THAT(r.out, HasSubstr("    35 Jesus wept.\n"));
    EXPECT_THAT(r.out, HasSubstr("    8 But Noah found grace in the eyes of the LORD.\n"));
  }
}

}  // namespace
}  // namespace quizpack::test
