/*
 * Checks the import command, which turns GIFT or Aiken text into the CSV that build reads. The
 * shipped question files go out through export and must come back unchanged, or, through Aiken,
 * without their references. Handwritten files then show which questions are refused, with the line
 * and the wording of each message, and how markup, blanks and encodings are treated. Export and
 * build serve as partners here, so a change to either can fail these tests as well. In the cases
 * here, status 1 means that something in the files was refused and 2 that the arguments were
 * wrong.
 */
#include <gmock/gmock.h>

#include "fixture.h"

namespace quizpack::test {
namespace {

using ::testing::HasSubstr;

class ImportTest : public QuizpackTest {
 protected:
  // The fixture has moved into a temporary folder by now, so BQ_QUESTIONS_DIR must be a path that
  // still holds from there. A file that cannot be opened reads as an empty string.
  static std::string shipped(int k) {
    return read(std::string(BQ_QUESTIONS_DIR) + "/cat" + std::to_string(k) + ".csv");
  }
  // The lines of a CSV text after its header.
  static std::vector<std::string> rows(const std::string& csv) {
    // Splits at line ends without parsing, so it suits rows whose fields hold no line break. The
    // first getline drops the header.
    std::vector<std::string> out;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) out.push_back(line);
    return out;
  }
};

// The comparison is byte for byte, which also binds the shipped files: their questions must stand
// in level order, as export writes them, and their fields must be quoted just as import quotes
// them.
TEST_F(ImportTest, TheShippedBankComesBackFromGiftAsItWent) {
  std::vector<std::string> files;
  std::string all = kHeader;
  for (int k = 1; k <= 5; ++k) {
    files.push_back("cat" + std::to_string(k) + ".csv");
    write(files.back(), shipped(k));
    // One header serves the whole expected text, so it is cut from each file. A file that could
    // not be read is shorter than the header, and substr then throws.
    all += shipped(k).substr(std::string(kHeader).size());
  }
  std::vector<std::string> args = {"export", "--format", "gift"};
  args.insert(args.end(), files.begin(), files.end());
  const Result gift = quizpack(args);
  ASSERT_EQ(gift.status, 0) << gift.err;
  write("bank.gift", gift.out);
  const Result back = quizpack({"import", "--format", "gift", "bank.gift"});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.err, "");
  // All five categories in one file come back as one CSV, category after category.
  EXPECT_EQ(back.out, all);
}

TEST_F(ImportTest, TheShippedBankComesBackFromAikenLessItsReferences) {
  // Aiken holds no level and no reference: a level at a time, the references left empty.
  for (int k = 1; k <= 5; ++k) {
    const auto source = rows(shipped(k));
    for (int level = 1; level <= 4; ++level) {
      std::string csv = kHeader;
      std::string expected = kHeader;
      for (const auto& row : source) {
        // The level is the row's first character, so one digit is enough to compare.
        if (row[0] != '0' + level) continue;
        csv += row + "\n";
        // Keeps the row up to and including its last comma, "1,Q?,a,b,c,d,a,Gen. 1:1" becoming
        // "1,Q?,a,b,c,d,a,". This relies on references without a comma of their own.
        expected += row.substr(0, row.rfind(',') + 1) + "\n";
      }
      write("level.csv", csv);
      const Result aiken = quizpack({"export", "--format", "aiken", "level.csv"});
      ASSERT_EQ(aiken.status, 0) << aiken.err;
      write("level.aiken", aiken.out);
      const Result back = quizpack(
          {"import", "--format", "aiken", "--level", std::to_string(level), "level.aiken"});
      // Empty references are a warning, not an error, so the status stays 0.
      EXPECT_EQ(back.status, 0) << back.err;
      EXPECT_EQ(back.out, expected) << "cat" << k << " level " << level;
      EXPECT_THAT(back.err, HasSubstr("level.aiken:1: reference: warning: Aiken has no place for "
                                      "references: each is left empty, to be filled in\n"));
    }
  }
}

TEST_F(ImportTest, ListsEveryGiftQuestionItCannotTake) {
  write("t.gift",
        "// A class's bank\n"                      // 1
        "$CATEGORY: $course$/top/Class/Level 2\n"  // 2
        "\n"                                       // 3
        "::Q1:: Who built the ark? {=Noah ~Moses ~Abraham ~David ####Genesis 6\\:22}\n"
        "\n"                                                           // 5
        "Grass is green. {T}\n"                                        // 6
        "\n"                                                           // 7
        "Write about Ruth. {}\n"                                       // 8
        "\n"                                                           // 9
        "How many sons had Jacob? {#12}\n"                             // 10
        "\n"                                                           // 11
        "Match them. {=Cain -> Abel =Esau -> Jacob =Saul -> David}\n"  // 12
        "\n"                                                           // 13
        "Who wept? {=Jesus =The Lord}\n"                               // 14
        "\n"                                                           // 15
        "Who {~Moses =Noah ~Adam ~Eve} built the ark?\n"               // 16
        "\n"                                                           // 17
        "Only a text here\n"                                           // 18
        "\n"                                                           // 19
        "Three? {=a ~b ~c}\n"                                          // 20
        "\n"                                                           // 21
        "Five? {=a ~b ~c ~d ~e}\n"                                     // 22
        "\n"                                                           // 23
        "Two right? {=a =b ~c ~d}\n"                                   // 24
        "\n"                                                           // 25
        "Part marks? {~%50%a ~%50%b ~c ~d}\n"                          // 26
        "\n"                                                           // 27
        "Which " +
            std::string(80, 'x') +
            "? {=a ~b ~c ~d}\n"                        // 28
            "\n"                                       // 29
            "A snowman \xE2\x98\x83? {=a ~b ~c ~d}\n"  // 30
            "\n"                                       // 31
            "$CATEGORY: $course$/top/Class/Week 3\n"   // 32
            "Who else? {=a ~b ~c ~d}\n");              // 33
  const Result r = quizpack({"import", "--format", "gift", "t.gift"});
  // Refused questions set the status to 1, but the good one is still written. Export differs:
  // there, one bad row leaves the output empty.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(kHeader) +
                       "2,Who built the ark?,Noah,Moses,Abraham,David,a,"
                       "Genesis 6:22\n");
  // The whole error text is compared, so the order of the messages, one for each refused question,
  // and the closing count of 14 are fixed too.
  EXPECT_EQ(r.err,
            "t.gift:6: question: not taken: a true-false question\n"
            "t.gift:8: question: not taken: an essay question\n"
            "t.gift:10: question: not taken: a numerical question\n"
            "t.gift:12: question: not taken: a matching question\n"
            "t.gift:14: question: not taken: a short-answer question\n"
            "t.gift:16: question: not taken: it has text after its answers: a missing-word "
            "question\n"
            "t.gift:18: question: not taken: it has no answers in { }: a description\n"
            "t.gift:20: question: not taken: it has 3 answers: the game asks four\n"
            "t.gift:22: question: not taken: it has 5 answers: the game asks four\n"
            "t.gift:24: question: not taken: it has 2 right answers: the game knows one\n"
            "t.gift:26: question: not taken: an answer gives part marks (%50%): the game knows "
            "one right answer\n"
            "t.gift:28: question: not taken: the question is 87 characters, 80 at most\n"
            "t.gift:30: question: not taken: the question: \xE2\x98\x83 (U+2603) is not in code "
            "page 437\n"
            "t.gift:33: question: not taken: no level: its category \"$course$/top/Class/Week 3\" "
            "ends in no \"Level 1\" to \"Level 4\" (--level gives one, --levels any puts it at "
            "every level)\n"
            "quizpack: 14 errors, 0 warnings\n");
  // --level puts every question at one level, whatever its category.
  const Result leveled = quizpack({"import", "--format", "gift", "--level", "4", "t.gift"});
  EXPECT_EQ(rows(leveled.out),
            (std::vector<std::string>{"4,Who built the ark?,Noah,Moses,Abraham,David,a,"
                                      "Genesis 6:22",
                                      "4,Who else?,a,b,c,d,a,"}));
  EXPECT_THAT(leveled.err, HasSubstr("t.gift:33: reference: warning: no general feedback to take "
                                     "its reference from: left empty, to be filled in\n"));
}

TEST_F(ImportTest, ReadsGiftAsMoodleWritesIt) {
  // HTML, per-answer feedback, weights, a question over two lines, escapes and references.
  write("m.gift",
        "// question: 12  name: Ark\n"
        "$CATEGORY: $course$/top/Default for Class/Level 3\n"
        "\n"
        "::Ark::[html]<p>Who built the <b>ark</b>,<br>and what of the\n"
        "gopher wood?</p>{\n"
        "\t=<p>Noah</p>#Right!\n"
        "\t~%0%<p>Tom &amp; Jerry&\\#39;s</p>#No\n"
        "\t~%-25%Abraham \\= Sarah\n"
        "\t~%100%David\n"
        "\t####<p>Genesis 6\\:14</p>\n"
        "}\n");
  Result r = quizpack({"import", "--format", "gift", "m.gift"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("m.gift:4: question: not taken: it has 2 right answers"));
  // Takes out the five characters of "%100%", which leaves David a plain wrong answer. Both reads
  // finish before write is entered and empties the file.
  write("m.gift", read("m.gift").replace(read("m.gift").find("%100%"), 5, ""));
  r = quizpack({"import", "--format", "gift", "m.gift"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Tags vanish, while <br> and the line break each leave one blank. The text after # in an answer
  // is dropped, and the weights 0 and -25 leave their answers wrong. "&\#39;" is unescaped to
  // "&#39;" first and then decoded to an apostrophe. The comma in the question makes its field
  // quoted.
  EXPECT_EQ(r.out, std::string(kHeader) +
                       "3,\"Who built the ark, and what of the gopher wood?\",Noah,"
                       "Tom & Jerry's,Abraham = Sarah,David,a,Genesis 6:14\n");
}

TEST_F(ImportTest, WhatImportWritesBuildsWhateverBlanksAndLineEndsTheGiftHas) {
  // A CR as a character reference or alone inside a text, a tab, a file of lone-CR line ends:
  // each is a blank as Moodle shows it, so build takes what import wrote.
  write("cr.gift",
        "$CATEGORY: Class/Level 1\r\r"
        "Who built&#13;the ark?&#10; {=Noah&\\#9;son of Lamech ~Moses ~Abraham ~David "
        "####Gen.&#13;6:22}"
        "\r\rWho\rwept? {=Jesus ~Peter ~Paul ~John ####John 11:35}\r");
  // Two CRs together make a blank line and end a question, while the single one in "Who\rwept?"
  // becomes a blank inside it. The &#10; at the end of the first question is trimmed away with the
  // other outer blanks.
  const Result r = quizpack({"import", "--format", "gift", "cr.gift"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows(r.out), (std::vector<std::string>{
                             "1,Who built the ark?,Noah son of Lamech,Moses,Abraham,David,a,Gen. "
                             "6:22",
                             "1,Who wept?,Jesus,Peter,Paul,John,a,John 11:35"}));
  write("cr.csv", r.out);
  // Two questions are far from a full bank, hence --allow-short; what is tested is that build
  // accepts the texts.
  const Result built = quizpack({"build", "--allow-short", "cr.csv", "cr.dat"});
  EXPECT_EQ(built.status, 0) << built.err;
  // A control character other than a blank is refused by import, as build would refuse it.
  write("bell.gift", "Ring&#7;? {=a ~b ~c ~d}\n");
  EXPECT_EQ(quizpack({"import", "--format", "gift", "--level", "1", "bell.gift"}).status, 1);
}

TEST_F(ImportTest, AQuestionOfTwoAnswersAlikeIsNotTakenAsBuildWouldRefuseIt) {
  // Answers b and c differ only in the case of a letter and in the blanks after them, and neither
  // makes them distinct.
  write("alike.gift", "Who? {=Noah ~moses ~Moses  ~David}\n");
  const Result r = quizpack({"import", "--format", "gift", "--level", "1", "alike.gift"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err,
              HasSubstr("alike.gift:1: question: not taken: answer c is the same as answer b"));
}

TEST_F(ImportTest, AUtf16FileIsNamedAsSuch) {
  const std::string gift = "Who wept? {=Jesus ~Peter ~Paul ~John}\n";
  std::string le = "\xFF\xFE";
  std::string be = "\xFE\xFF";
  for (const char c : gift) {
    // In UTF-16 an ASCII character is its own byte and a zero byte, the zero second in
    // little-endian order and first in big-endian. The braces append both; a string literal would
    // end at its zero.
    le += {c, '\0'};
    be += {'\0', c};
  }
  // The third file is the little-endian text without its two-byte mark, so it has to be recognised
  // from the zero bytes alone.
  for (const auto& [name, text] : {std::pair{"le.gift", le}, std::pair{"be.gift", be},
                                   std::pair{"nobom.gift", le.substr(2)}}) {
    write(name, text);
    const Result r = quizpack({"import", "--format", "gift", "--level", "1", name});
    EXPECT_EQ(r.status, 1) << name;
    // The file is refused as a whole: one error without a line number, and no messages about the
    // questions in it.
    EXPECT_EQ(r.err, std::string("quizpack: ") + name +
                         ": is UTF-16 text, which is not read: save it as UTF-8\n"
                         "quizpack: 1 error, 0 warnings\n");
  }
}

TEST_F(ImportTest, ListsEveryAikenQuestionItCannotTake) {
  write("t.txt",
        "Who built the ark?\n"                 // 1
        "A. Noah\n"                            // 2
        "B) Moses\n"                           // 3
        "C. Abraham\n"                         // 4
        "D. David\n"                           // 5
        "ANSWER: A\n"                          // 6
        "\n"                                   // 7
        "Three answers?\n"                     // 8
        "A. x\nB. y\nC. z\nANSWER: A\n"        // 9-12
        "\n"                                   // 13
        "No answer line?\n"                    // 14
        "A. a\nB. b\nC. c\nD. d\n"             // 15-18
        "Next question?\n"                     // 19
        "A. a\nB. b\nC. c\nD. d\nANSWER: E\n"  // 20-24
        "\n"                                   // 25
        "A long answer?\n"                     // 26
        "A. " +
            std::string(31, 'y') + "\nB. b\nC. c\nD. d\nANSWER: B\n");
  Result r = quizpack({"import", "--format", "aiken", "t.txt"});
  // Without --level the command stops with status 2 before it reports on a question; with it, the
  // refused questions below give 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("Aiken files hold no levels: --level says which (1 to 4)"));
  r = quizpack({"import", "--format", "aiken", "--level", "1", "t.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(kHeader) + "1,Who built the ark?,Noah,Moses,Abraham,David,a,\n");
  EXPECT_THAT(r.err, HasSubstr("t.txt:8: question: not taken: it has 3 answers: the game asks "
                               "four\n"
                               "t.txt:14: question: not taken: it has no ANSWER line\n"
                               "t.txt:19: question: not taken: its ANSWER line names none of A "
                               "to D\n"
                               "t.txt:26: question: not taken: answer a is 31 characters, 30 at "
                               "most\n"));
}

TEST_F(ImportTest, RefusesWhatIsNoFile) {
  std::filesystem::create_directories("folder");
  // Both names must be reported: a folder among the files does not keep the next one from being
  // tried.
  const Result r = quizpack({"import", "--format", "gift", "folder", "missing.gift"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("quizpack: folder: Is a directory\n"));
  EXPECT_THAT(r.err, HasSubstr("quizpack: missing.gift: No such file or directory\n"));
  // t.gift does not exist here, and a missing file gives 1, so a 2 shows that the arguments are
  // judged before the file is opened. Level 5 is refused because levels run from 1 to 4.
  EXPECT_EQ(quizpack({"import", "--format", "csv", "t.gift"}).status, 2);
  EXPECT_EQ(quizpack({"import", "--format", "gift", "--level", "5", "t.gift"}).status, 2);
}

}  // namespace
}  // namespace quizpack::test
