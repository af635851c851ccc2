// The files teachers have: CSV as spreadsheets save it, quiz programs' files without levels,
// and files that are no question files at all.
#include <gmock/gmock.h>

#include "bank.h"
#include "fixture.h"

namespace quizpack::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Adds nothing to the shared fixture; it only gives the tests below a group of their own in
// gtest's output.
class SpreadsheetTest : public QuizpackTest {};

// Ten questions over four levels with a comma, a quote and an é, as a clean UTF-8 file has them.
const std::vector<std::vector<std::string>> kClass = {
    {"1", "Who built the ark?", "Noah", "Moses", "Abraham", "David", "a", "Genesis 6:22"},
    {"1", "Who was swallowed by a great fish?", "Jonah", "Peter", "Paul", "Amos", "a",
     "Jonah 1:17"},
    {"1", "What did God make first, light or land?", "Light", "Land", "Sea", "Trees", "a",
     "Genesis 1:3"},
    {"2", "Who said \"Here am I; send me\"?", "Isaiah", "Jeremiah", "Ezekiel", "Daniel", "a",
     "Isaiah 6:8"},
    {"2", "Who was thrown to the lions?", "Daniel", "Shadrach", "Ezra", "Micah", "a",
     "Daniel 6:16"},
    {"3", "Which river was Jesus baptized in?", "The Jordan", "The Nile", "The Tigris",
     "The Euphrates", "a", "Mark 1:9"},
    {"3", "Caf\xC3\xA9 or inn: where was there no room?", "The inn", "The temple", "The house",
     "The well", "a", "Luke 2:7"},
    {"4", "Who wrote to Philemon?", "Paul", "Peter", "John", "James", "a", "Philemon 1:1"},
    {"4", "How many loaves fed the five thousand?", "Five", "Seven", "Twelve", "Two", "a",
     "Mark 6:38"},
    {"4", "Whom did Paul call his own son in the faith?", "Timothy", "Titus", "Silas", "Mark", "a",
     "1 Tim. 1:2"},
};

// The class's questions as a spreadsheet writes them: fields quoted where they must be, or
// every text in quotes, as LibreOffice Calc saves by default.
std::string sheet(char separator, const std::string& lineEnd, const std::string& tail = "",
                  bool quoteText = false) {
  // Quotes one cell the CSV way. Text with a quote or the current separator in it must be wrapped,
  // and a quote inside is doubled, so "Here am I; send me" comes out between doubled quotes. The
  // same cell can differ by separator: "What did God make first, light or land?" is quoted in a
  // comma sheet and bare in a semicolon sheet.
  auto field = [&](const std::string& s) {
    // Only the level cells, one digit from 1 to 4, count as numbers; with quoteText these stay
    // bare while every other cell, the header's too, gets quotes.
    const bool number = s.size() == 1 && s[0] >= '1' && s[0] <= '4';
    if (!(quoteText && !number) &&
        s.find_first_of(std::string("\"") + separator) == std::string::npos) {
      return s;
    }
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  };
  std::string out;
  std::vector<std::vector<std::string>> rows = {
      {"level", "question", "a", "b", "c", "d", "answer", "reference"}};
  rows.insert(rows.end(), kClass.begin(), kClass.end());
  for (const auto& r : rows) {
    for (std::size_t i = 0; i < r.size(); ++i)
      out += (i ? std::string(1, separator) : "") + field(r[i]);
    // The tail goes between the last cell and the line end, so a tail of ";" gives each row,
    // header included, a ninth, empty cell.
    out += tail + lineEnd;
  }
  return out;
}

// Turns the two-byte UTF-8 é into the single byte E9 that Windows-1252 uses. No other character is
// converted, which is enough because é is the only one in kClass outside ASCII; a new accented
// letter there would need its own replacement here.
std::string windows1252(std::string utf8) {
  // The loop ends because a lone E9 can't match the two-byte pattern again.
  for (std::size_t at; (at = utf8.find("\xC3\xA9")) != std::string::npos;)
    utf8.replace(at, 2, "\xE9");
  return utf8;
}

// The text with more put in after its third line.
std::string amid(std::string text, const std::string& more) {
  // Each step moves to the start of the next line, so after three the insertion point lies behind
  // the header and two questions. The text needs at least three line ends: a failed find gives
  // npos, and adding 1 wraps that back to 0.
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) at = text.find('\n', at) + 1;
  return text.insert(at, more);
}

// Builds the clean comma sheet once as the yardstick, then saves the same ten questions in other
// shapes and compares the built files byte for byte. A level here has only two or three questions,
// so every build passes --fill.
TEST_F(SpreadsheetTest, EveryShapeASpreadsheetSavesBuildsTheSameFile) {
  write("clean.csv", sheet(',', "\n"));
  ASSERT_EQ(quizpack({"build", "--fill", "clean.csv", "clean.dat"}).status, 0);
  const std::string clean = read("clean.dat");
  // Seven separators make eight empty cells, the width of a real row.
  const std::string emptyRows = std::string(7, ';') + "\r\n" + std::string(7, ';') + "\r\n";
  struct Shape {
    std::string name;
    std::string text;
    std::string notice;  // a warning the shape brings, or ""
  };
  const std::vector<Shape> shapes = {
      {"semicolons (German or French Calc and Excel)", sheet(';', "\n"), ""},
      {"every text quoted (LibreOffice Calc)", sheet(';', "\n", "", true), ""},
      {"tabs", sheet('\t', "\n"), ""},
      {"a byte-order mark and CRLF (Excel's CSV UTF-8)", "\xEF\xBB\xBF" + sheet(',', "\r\n"), ""},
      {"Windows-1252 (an older Excel)", windows1252(sheet(';', "\r\n")),
       "t.csv:8: file: warning: is not UTF-8 (byte E9 here): read as Windows-1252"},
      {"rows of empty cells at the end", sheet(';', "\r\n") + emptyRows, ""},
      {"a trailing empty column", sheet(';', "\r\n", ";"), ""},
      {"empty rows amid the questions", amid(sheet(',', "\n"), ",,,,,,,\n,, ,\n"), ""},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    write("t.csv", shape.text);
    // Without this, the file built from the previous shape would still be there, and a build that
    // wrote nothing would pass the comparison below.
    std::filesystem::remove("t.dat");
    const Result r = quizpack({"build", "--fill", "t.csv", "t.dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read("t.dat"), clean);
    if (shape.notice.empty()) {
      // Compares the whole of the error output, so any unexpected warning fails the shape.
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_THAT(r.err, HasSubstr(shape.notice));
      EXPECT_THAT(r.err, HasSubstr("quizpack: 0 errors, 1 warning\n"));  // one notice, no more
    }
  }
  // Told the encoding outright, there is no notice; told wrongly, the bytes are named.
  write("t.csv", windows1252(sheet(',', "\n")));
  Result r = quizpack({"build", "--fill", "--encoding", "windows-1252", "t.csv", "t.dat"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read("t.dat"), clean);
  // Column 6 counts from the start of the line: "3", the comma, "C", "a" and "f" take the first
  // five places and the byte E9 the sixth. With the encoding forced, the message belongs to the
  // question and not to the file as a whole.
  r = quizpack({"build", "--fill", "--encoding", "utf-8", "t.csv", "t.dat"});
  EXPECT_THAT(r.err, HasSubstr("t.csv:8: question: column 6: is not UTF-8 text (byte E9"));
}

// Checks that a category may be given by number or by name, that a wrong one is refused at its own
// line, and that the output must then be a directory, which gets one catN.dat for each category in
// use.
TEST_F(SpreadsheetTest, OneFileWithACategoryColumnBuildsEachCategory) {
  std::string csv = "category;level;question;a;b;c;d;answer;reference\n";
  csv += "1;" + row(1, "x").substr(0, row(1, "x").size());
  csv += "Life of Jesus;" + row(1, "y");
  csv += "9;" + row(1, "z");
  // Brings the rows to the header's separator. It replaces every comma, so the row texts must hold
  // none of their own.
  for (auto& c : csv) c = c == ',' ? ';' : c;
  write("class.csv", csv);
  std::filesystem::create_directories("out");
  Result r = quizpack({"build", "--fill", "class.csv", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("class.csv:4: category: \"9\" is no category: 1 to 5, or a name"));
  // Cuts the text at the last "9;", which drops the refused row and leaves the header with the
  // rows for category 1 and "Life of Jesus".
  write("class.csv", csv.substr(0, csv.rfind("9;")));
  r = quizpack({"build", "--allow-short", "class.csv", "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists("out/cat1.dat"));
  EXPECT_TRUE(std::filesystem::exists("out/cat4.dat"));
  // A category with no rows gets no file, not an empty one.
  EXPECT_FALSE(std::filesystem::exists("out/cat2.dat"));
  // The name "Life of Jesus" stands for category 4, so question y has to turn up in that file.
  EXPECT_THAT(quizpack({"dump", "out/cat4.dat"}).out, HasSubstr("Question y?"));
  // Into a file it cannot go.
  r = quizpack({"build", "--allow-short", "class.csv", "one.dat"});
  EXPECT_THAT(r.err, HasSubstr("class.csv:1: category: the file has a category column"));
}

TEST_F(SpreadsheetTest, QuestionsOfAnyLevelFillEveryLevel) {
  // An Aiken file, as a quiz program without levels writes it.
  write("t.txt",
        "Who built the ark?\nA. Noah\nB. Moses\nC. Abraham\nD. David\nANSWER: A\n\n"
        "Who was thrown to the lions?\nA. Ezra\nB. Daniel\nC. Micah\nD. Amos\nANSWER: B\n");
  Result r = quizpack({"import", "--format", "aiken", "--levels", "any", "t.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Aiken has no place for a reference, so each row ends in an empty last cell. The answer letter
  // is written in lower case: "ANSWER: B" becomes b.
  EXPECT_EQ(r.out, std::string(kHeader) + "any,Who built the ark?,Noah,Moses,Abraham,David,a,\n" +
                       "any,Who was thrown to the lions?,Ezra,Daniel,Micah,Amos,b,\n");
  // Built with a level's own question first, then those of any level, repeated to fill.
  write("t.csv", std::string(kHeader) + "any,Q1?,a,b,c,d,a,Genesis 1:1\n" + row(2, "own") +
                     "ANY,Q2?,a,b,c,d,b,Genesis 1:2\n");
  r = quizpack({"build", "t.csv", "t.dat"});
  EXPECT_EQ(r.status, 1);
  // No question is marked level 1, so the 2 counted are the two of any level. "ANY" in capitals
  // counts like "any".
  EXPECT_THAT(r.err, HasSubstr("level 1 has 2 of its 40 questions"));
  r = quizpack({"build", "--fill", "t.csv", "t.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dat = read("t.dat");
  // Takes a record number counted from 1 and returns the first three characters of its question,
  // enough to tell "Q1?", "Q2?" and the "Que" of row()'s text apart.
  auto question = [&](int record) { return dat.substr((record - 1) * bq::kRecordLength, 3); };
  EXPECT_EQ(question(1) + question(2) + question(3), "Q1?Q2?Q1?");
  // Level 2 begins at record 41, after the 40 of level 1. Its own question leads, the two of any
  // level follow in file order, and record 44 starts the round again.
  EXPECT_EQ(question(41) + question(42) + question(43) + question(44), "QueQ1?Q2?Que");
  // Level 4 holds records 121 to 160 and has only Q1 and Q2 to alternate, so its fortieth place,
  // an even one, falls to Q2.
  EXPECT_EQ(question(160), "Q2?");
}

// The first question mixes text formats, the second is plain throughout. An answer without a
// marker takes the question's format: _David_ loses its underscores under [markdown], while a_b
// keeps its own under [plain].
TEST_F(SpreadsheetTest, GiftFormatMarkersAreReadAsMoodleShowsThemAndListed) {
  write("m.gift",
        "::A::[markdown]Who built the **ark**?{\n"
        "=[html]<p>Noah</p>\n"
        "~[plain]Moses\n"
        "~[moodle]<b>Abraham</b>\n"
        "~_David_\n"
        "####[html]<p>Genesis 6:22</p>}\n"
        "\n"
        "::B::[plain]Is a_b * c kept?{=a_b~c * d~e~f####Gen. 1:1}\n");
  const Result r = quizpack({"import", "--format", "gift", "--level", "1", "m.gift"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string(kHeader) +
                       "1,Who built the ark?,Noah,Moses,Abraham,David,a,Genesis 6:22\n"
                       "1,Is a_b * c kept?,a_b,c * d,e,f,a,Gen. 1:1\n");
  // Answers are lettered in file order, so a is Noah and c is Abraham. Moses, marked [plain], had
  // nothing to reduce and is not listed.
  EXPECT_THAT(r.err, HasSubstr("m.gift:1: question: warning: taken as Moodle shows it: HTML "
                               "reduced to its text in answers a, c and the general feedback; "
                               "Markdown's emphasis dropped in the question and answer d\n"));
  EXPECT_THAT(r.err, Not(HasSubstr("m.gift:8:")));
}

TEST_F(SpreadsheetTest, AFileThatIsNoQuestionFileIsRefusedWithTheReason) {
  write("t.csv", fullBank());
  ASSERT_EQ(quizpack({"build", "t.csv", "good.dat"}).status, 0);
  std::string garbage(160 * bq::kRecordLength, '\0');
  unsigned seed = 1;
  // A fixed seed gives the same bytes on every run, which the count of 151 records expected below
  // depends on. Unsigned arithmetic wraps by definition, and the shift skips the low bits, which
  // repeat quickly in this kind of generator.
  for (char& c : garbage) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
  // The eight-byte PNG signature and 500 more bytes give the 508 in the message.
  std::string png = "\x89PNG\r\n\x1A\n" + garbage.substr(8, 500);
  // Here the signature replaces the first eight bytes, so the length stays at 34240 and the
  // refusal has to come from the content, not the size.
  std::string pngOfTheSize = "\x89PNG\r\n\x1A\n" + garbage.substr(8);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {garbage, "is not a question file: 15"},  // 15x of its 160 records
      {png,
       "is not a question file: 508 bytes, where a question file has up to 160 records of "
       "214 bytes (34240 bytes); it is a PNG picture"},
      {pngOfTheSize,
       "is not a question file: 151 of its 160 records have no answer letter a to d at byte 201, "
       "where every question has its own; "
       "it is a PNG picture"},
      {fullBank(),
       "is not a question file: 9300 bytes, where a question file has up to 160 "
       "records of 214 bytes (34240 bytes); it is text (a CSV, GIFT or Aiken file is read by its "
       "own name"},
  };
  for (const auto& [bytes, message] : cases) {
    write("x.dat", bytes);
    const Result r = quizpack({"check", "x.dat"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("quizpack: x.dat: " + message));
    EXPECT_THAT(r.err, HasSubstr("quizpack: 1 error, 0 warnings"));  // the reason, and no more
  }
  // A question file with a damaged record names the record and what is wrong with it.
  std::string damaged = read("good.dat");
  // Offsets count from 0 and messages from 1: 41 whole records precede record 42, and offset 200
  // is its byte 201, the answer letter. The next change falls on the sixth byte of record 43,
  // inside its question. With only two records spoilt, the file still passes as a question file.
  damaged[41 * bq::kRecordLength + 200] = 'e';
  damaged[42 * bq::kRecordLength + 5] = '\0';
  write("x.dat", damaged);
  const Result r = quizpack({"check", "x.dat"});
  EXPECT_THAT(r.err, HasSubstr("x.dat:42: answer: \"e\" is not a, b, c or d\n"));
  EXPECT_THAT(r.err, HasSubstr("x.dat:43: question: holds a zero byte inside its text\n"));
}

// Only the last part of the path counts, in either case of letters, and the digit must be 1 to 5
// with no further digit after it. So "cat12.dat" gives 0 and not 1, while "cat3 (1).dat" still
// gives 3.
TEST(CategoryOfFileName, IsTheDigitAfterCat) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"cat1.dat", 1},  {"CAT2.DAT", 2},       {"cat3 (1).dat", 3}, {"dir/cat4-class.csv", 4},
      {"Cat5.gift", 5}, {"cat6.dat", 0},       {"cat12.dat", 0},    {"class.csv", 0},
      {"cat.dat", 0},   {"cat1/class.csv", 0},
  };
  for (const auto& [name, category] : cases) EXPECT_EQ(categoryOfFileName(name), category) << name;
}

}  // namespace
}  // namespace quizpack::test
