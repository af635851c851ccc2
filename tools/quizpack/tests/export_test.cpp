/*
 * Checks the export command by reading its output back the way another quiz program would. A table
 * of awkward texts is written as CSV, exported as GIFT and as Aiken, parsed by the two small
 * readers here and compared with the table, so an escape that is missing or doubled shows up as a
 * changed text. Other tests fix the exact layout, the category names, the refusals and the match
 * between a CSV file and the file built from it. The readers are written apart from the exporter,
 * so that a mistake in one is not hidden by the same mistake in the other.
 */
#include <gmock/gmock.h>

#include <array>
#include <regex>

#include "export.h"
#include "fixture.h"

namespace quizpack::test {
namespace {

using ::testing::HasSubstr;

// One question as another quiz program reads it back.
struct ReadBack {
  std::string category;  // GIFT only
  std::string question;
  std::array<std::string, 4> answers;
  // Index of the right answer, 0 to 3. It stays -1 when no answer was marked right, which matches
  // no entry of the table.
  int right = -1;
  std::string feedback;    // GIFT's general feedback
  bool weighted = false;   // a wrong answer read as having a weight
  bool formatted = false;  // a text read as starting with a [format]
};

// A string of blanks alone has to return early: substr would throw if given npos as its start.
std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\n\r") - first + 1);
}

// The search resumes after the inserted text, so a replacement may hold the string it replaces.
// "=" to "~=" would otherwise never end, and "&amp;amp;" would shrink to "&" instead of the
// "&amp;" that was written.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

// Splits GIFT text at its blank lines and drops the // comment lines. The list starts with one
// empty block so that back() is valid from the first line on. A run of blank lines opens one new
// block at most, and an empty block left at the end is removed, so empty text gives an empty list.
std::vector<std::string> blocks(const std::string& text) {
  std::vector<std::string> out{""};
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (trim(line).empty()) {
      if (!out.back().empty()) out.emplace_back();
    } else if (!trim(line).starts_with("//")) {
      out.back() += line + "\n";
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// The reading of Moodle's GIFT import: escapes to placeholders first, then the name, the answer
// block between the first { and the first }, the general feedback after the last ####, each
// answer after its = or ~, and last the placeholders and HTML entities back to characters.
std::vector<ReadBack> readGift(const std::string& text) {
  // An escaped character is held as \x01 and a letter, an escaped backslash as \x02.
  const std::vector<std::pair<std::string, std::string>> escapes = {
      {"\\:", "\x01q"}, {"\\#", "\x01h"}, {"\\=", "\x01s"}, {"\\{", "\x01o"},
      {"\\}", "\x01z"}, {"\\~", "\x01t"}, {"\\n", "\x01n"}};
  // &amp; comes last: decoded first, it would turn "&amp;lt;", which stands for the text "&lt;",
  // into an entity that is then decoded again to "<".
  const std::vector<std::pair<std::string, std::string>> entities = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&#91;", "["}, {"&#37;", "%"}, {"&amp;", "&"}};
  bool formatted = false;
  auto finish = [&](std::string s) {
    s = trim(s);
    // Tested before the entities are decoded, so a bracket written as &#91; does not count as the
    // start of a format, while a bare one does.
    if (s.starts_with('[')) formatted = true;
    for (const auto& [escaped, held] : escapes) {
      // The escaped form without its backslash is the character itself, "\:" giving ":". Only "\n"
      // stands for something else, a line break.
      replaceAll(s, held, escaped == "\\n" ? "\n" : escaped.substr(1));
    }
    replaceAll(s, "\x02", "\\");
    for (const auto& [entity, c] : entities) replaceAll(s, entity, c);
    return s;
  };
  std::vector<ReadBack> out;
  std::string category;
  for (std::string b : blocks(text)) {
    // Doubled backslashes go first. In "\\n", an escaped backslash before an n, the second
    // backslash would otherwise pair with the n and be read as a line break.
    replaceAll(b, "\\\\", "\x02");
    for (const auto& [escaped, held] : escapes) replaceAll(b, escaped, held);
    b = trim(b);
    if (b.starts_with("$CATEGORY:")) {
      // The category holds for the questions after it until the next $CATEGORY line, so it lives
      // outside the loop's ReadBack.
      category = trim(b.substr(10));
      continue;
    }
    ReadBack q;
    q.category = category;
    // The search for the closing :: starts at 2, past the opening one. Escaped colons are
    // placeholders by now and cannot end the name early.
    if (b.starts_with("::")) b = trim(b.substr(b.find("::", 2) + 2));
    const auto open = b.find('{');
    const auto close = b.find('}');
    EXPECT_NE(open, std::string::npos) << b;
    // Escaped braces are placeholders too, so the first } left must be the block's last character.
    // These checks are EXPECT because ASSERT returns without a value, which a function with a
    // result cannot do.
    EXPECT_EQ(close, b.size() - 1) << b;
    std::string answers = b.substr(open + 1, close - open - 1);
    q.question = finish(b.substr(0, open));
    // The feedback is cut off before the answers are split; left on, its #### would fail the check
    // for # in the last answer.
    if (const auto gf = answers.rfind("####"); gf != std::string::npos) {
      q.feedback = finish(answers.substr(gf + 4));
      answers = answers.substr(0, gf);
    }
    // Putting a ~ before each = leaves one separator to split at, and the = stays as the mark of
    // the right answer. "=Noah ~Moses" becomes "~=Noah ~Moses" and splits into an empty piece,
    // which is skipped, then "=Noah" and "Moses".
    replaceAll(answers, "=", "~=");
    std::istringstream pieces(answers);
    int i = 0;
    for (std::string part; std::getline(pieces, part, '~');) {
      part = trim(part);
      if (part.empty()) continue;
      if (part.starts_with('=')) {
        q.right = i;
        part = part.substr(1);
      } else if (std::regex_search(part, std::regex("^%-*[0-9]{1,2}\\.?[0-9]*%"))) {
        // The pattern sees the piece before its entities are decoded. "%50% off" written bare
        // would match as a weight of 50, but with its first % as &#37; it does not.
        q.weighted = true;
      }
      // A bare # here would start feedback on this one answer and cut its text short.
      EXPECT_EQ(part.find('#'), std::string::npos) << "feedback in an answer: " << part;
      EXPECT_LT(i, 4) << b;
      // A failed EXPECT does not stop the loop, so a fifth answer must be kept out of the array of
      // four.
      if (i < 4) q.answers[i] = finish(part);
      ++i;
    }
    EXPECT_EQ(i, 4) << b;
    q.formatted = formatted;
    // finish sets this flag through its reference capture; it is cleared here so that one
    // question's format does not mark the next.
    formatted = false;
    out.push_back(q);
  }
  return out;
}

// The reading of Moodle's Aiken import: a line "X. " or "X) " is an answer, "ANSWER:" ends the
// question, any other line of two or more characters is question text.
std::vector<ReadBack> readAiken(const std::string& text) {
  std::vector<ReadBack> out;
  ReadBack q;
  int i = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = trim(line);
    if (line.size() < 2) continue;
    // The answer test comes before the ANSWER: test, so "B. ANSWER: A" is read as answer B with
    // the text "ANSWER: A".
    if (std::regex_search(line, std::regex("^[A-Z][).][ \t]"))) {
      EXPECT_LT(i, 4) << line;
      if (i < 4) q.answers[i] = trim(line.substr(2));
      ++i;
    } else if (line.starts_with("ANSWER:")) {
      // The letter becomes an index, "ANSWER: C" giving 2.
      q.right = trim(line.substr(7))[0] - 'A';
      EXPECT_EQ(i, 4) << q.question;
      out.push_back(q);
      q = {};
      i = 0;
    } else {
      q.question += (q.question.empty() ? "" : " ") + line;
    }
  }
  EXPECT_TRUE(q.question.empty()) << "no ANSWER line after " << q.question;
  return out;
}

// Quotes the field whether it needs it or not and doubles the quotes inside, so commas and outer
// blanks reach the CSV reader unchanged.
std::string csvField(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

struct Tricky {
  std::string question;
  std::array<std::string, 4> answers;
  int right;
  std::string reference;
};

// Texts holding what GIFT gives a meaning to, and what Aiken might take for its own lines.
const std::vector<Tricky> kTricky = {
    {"Who said: \"I AM THAT I AM\"?",
     {"God: to Moses", "Moses: to God", "::Aaron::", "A. Miriam"},
     0,
     "Exodus 3:14"},
    {"~ Is a tilde ~ read as an answer?", {"~", "~tilde", "a ~ b", "%50% off"}, 1, "Gen. 1:1~2"},
    {"If x = 7, what is x?", {"=7", "x=7", "= seven", "7"}, 2, "Ps. 23:1-3"},
    {"#1 or ####4: which hash?", {"#", "####", "ends #", "# 3"}, 3, "John 3:16#"},
    {"{What} about {braces}?", {"{", "}", "{}", "} and {"}, 0, "Rev. {1}:1"},
    {"A back\\slash: is \\n a new line?", {"\\", "\\n", "a\\b", "\\\\"}, 1, "Gen\\1:1"},
    {"<b>Bold</b> & <i>plain</i>?", {"&amp;", "<", ">", "a & b"}, 2, "Acts 2:1"},
    {"[html] Is this a format?", {"[plain]", "[markdown] x", "]", "[x]"}, 3, "Luke 2:7"},
    {"// A comment line?", {"//", "ANSWER: A", "B) Boaz", "ANSWER"}, 0, "Ruth 4:13"},
};

class ExportTest : public QuizpackTest {
 protected:
  // The rows share level 1 because export orders questions by level: with one level they come back
  // in the table's order and can be compared by index. The index right becomes the letter, 2
  // giving 'c'.
  static void writeTricky(const std::string& name) {
    std::string csv = kHeader;
    for (const Tricky& t : kTricky) {
      csv += "1," + csvField(t.question);
      for (const auto& a : t.answers) csv += "," + csvField(a);
      csv +=
          std::string(",") + static_cast<char>('a' + t.right) + "," + csvField(t.reference) + "\n";
    }
    write(name, csv);
  }
};

// A backslash already in the text is doubled, so that "a\nb" typed as characters does not become a
// line break. Bytes of UTF-8 letters pass unchanged.
TEST(GiftEscaped, EscapesWhatGiftAndHtmlGiveAMeaning) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain text, 'quotes' and \"more\"", "plain text, 'quotes' and \"more\""},
      {"Gen. 1:1", "Gen. 1\\:1"},
      {"~=#{}:\\", "\\~\\=\\#\\{\\}\\:\\\\"},
      {"::name::", "\\:\\:name\\:\\:"},
      {"a\\nb", "a\\\\nb"},
      {"<b> & </b>", "&lt;b&gt; &amp; &lt;/b&gt;"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(giftEscaped(text), escaped) << text;
}

// The folder and the extension play no part, so cat5.dat and cat5.csv share a name. cat6 is
// outside the known set and falls back to its file name. A line break kept in a name would end the
// $CATEGORY line and let the rest be read as a question.
TEST(CategoryOf, NamesTheGamesFilesAndAnyOtherByItsName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"cat1.csv", "Old Testament"},
      {"data/questions/cat3.csv", "Geography, etc."},
      {"build/gamedata/cat5.dat", "New Testament"},
      {"my/Psalms.csv", "Psalms"},
      {"cat6.csv", "cat6"},
      // A name's line ends, control characters and stray bytes are no text of an export.
      {"a\n\n::Q::x{=a ~b ~c ~d}\n\nb.dat", "a  ::Q::x{=a ~b ~c ~d}  b"},
      {"t\x1B[2J\r.csv", "t [2J "},
      {"\xFFok.csv", "\xEF\xBF\xBDok"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(categoryOf(path), name) << path;
}

// The level 2 row comes first in the source but last in the output: export groups by level, opens
// a category for each one, and numbers the questions within it (1.1, 1.2, 2.1). Answers keep their
// order, and only the = mark moves to the right one. std::string(kHeader) is needed because two C
// strings cannot be added.
TEST_F(ExportTest, GiftLayout) {
  write("cat3.csv", std::string(kHeader) +
                        "2,Where did the ark rest?,Sinai,Ararat,Horeb,Zion,b,Genesis 8:4\n" +
                        "1,Who built the ark?,Noah,Moses,Abraham,David,a,Genesis 6:22\n" +
                        "1,Who was thrown to the lions?,Daniel,Jonah,Elijah,Peter,a,Dan. 6:16\n");
  const Result r = quizpack({"export", "--format", "gift", "cat3.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "$CATEGORY: Bible Quiz/Geography, etc./Level 1\n"
            "\n"
            "::Geography, etc. 1.1::Who built the ark?{\n"
            "\t=Noah\n\t~Moses\n\t~Abraham\n\t~David\n"
            "\t####Genesis 6\\:22\n"
            "}\n"
            "\n"
            "::Geography, etc. 1.2::Who was thrown to the lions?{\n"
            "\t=Daniel\n\t~Jonah\n\t~Elijah\n\t~Peter\n"
            "\t####Dan. 6\\:16\n"
            "}\n"
            "\n"
            "$CATEGORY: Bible Quiz/Geography, etc./Level 2\n"
            "\n"
            "::Geography, etc. 2.1::Where did the ark rest?{\n"
            "\t~Sinai\n\t=Ararat\n\t~Horeb\n\t~Zion\n"
            "\t####Genesis 8\\:4\n"
            "}\n"
            "\n");
}

// Aiken has no place for the level or the reference. The level still decides the order, so the
// ark's builder comes first.
TEST_F(ExportTest, AikenLayout) {
  write("t.csv", std::string(kHeader) +
                     "2,Where did the ark rest?,Sinai,Ararat,Horeb,Zion,b,Genesis 8:4\n" +
                     "1,Who built the ark?,Noah,Moses,Abraham,David,a,Genesis 6:22\n");
  const Result r = quizpack({"export", "--format", "aiken", "t.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Who built the ark?\nA. Noah\nB. Moses\nC. Abraham\nD. David\nANSWER: A\n\n"
            "Where did the ark rest?\nA. Sinai\nB. Ararat\nC. Horeb\nD. Zion\nANSWER: B\n\n");
}

TEST_F(ExportTest, TrickyTextsReadBackAsWritten) {
  writeTricky("cat2.csv");
  // The loop variable is a std::string so that == below compares text and not pointers.
  for (const std::string format : {"gift", "aiken"}) {
    SCOPED_TRACE(format);
    const Result r = quizpack({"export", "--format", format, "cat2.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto back = format == "gift" ? readGift(r.out) : readAiken(r.out);
    // An ASSERT, since the loop below indexes back by the table's positions.
    ASSERT_EQ(back.size(), kTricky.size()) << r.out;
    for (std::size_t i = 0; i < kTricky.size(); ++i) {
      const Tricky& t = kTricky[i];
      SCOPED_TRACE(t.question);
      EXPECT_EQ(back[i].question, t.question);
      EXPECT_EQ(back[i].answers, t.answers);
      EXPECT_EQ(back[i].right, t.right);
      EXPECT_FALSE(back[i].weighted);
      EXPECT_FALSE(back[i].formatted);
      if (format == "gift") {
        EXPECT_EQ(back[i].feedback, t.reference);
        EXPECT_EQ(back[i].category, "Bible Quiz/Old Testament 2/Level 1");
      }
    }
  }
}

// Both files are named t, so their category and question names agree and the outputs can be
// compared whole. --allow-short is there because the table is only nine questions of one level.
TEST_F(ExportTest, ABuiltFileExportsAsItsSource) {
  writeTricky("t.csv");
  ASSERT_EQ(quizpack({"build", "--allow-short", "t.csv", "t.dat"}).status, 0);
  for (const std::string format : {"gift", "aiken"}) {
    const Result fromCsv = quizpack({"export", "--format", format, "t.csv"});
    const Result fromDat = quizpack({"export", "--format", format, "t.dat"});
    ASSERT_EQ(fromDat.status, 0) << fromDat.err;
    EXPECT_EQ(fromDat.out, fromCsv.out) << format;
  }
  // Several files follow one another, each under its own category.
  const Result both = quizpack({"export", "--format", "gift", "t.csv", "t.dat"});
  EXPECT_EQ(both.out, quizpack({"export", "--format", "gift", "t.csv"}).out +
                          quizpack({"export", "--format", "gift", "t.dat"}).out);
}

TEST_F(ExportTest, RefusesWhatTheFormatCannotHold) {
  struct Refusal {
    std::string format;
    std::string rows;
    std::string message;
  };
  const std::vector<Refusal> cases = {
      {"aiken", "1,A. Who?,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:3: question: starts \"A.\", which Aiken reads as an answer\n"},
      {"aiken", "1,Z) Who?,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:3: question: starts \"Z)\", which Aiken reads as an answer\n"},
      {"aiken", "1,ANSWER: who?,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:3: question: starts \"ANSWER:\", which Aiken reads as the right answer's line\n"},
      {"aiken", "1,Q,a,b,c,d,a,Gen. 1:1\n",
       "t.csv:3: question: is shorter than the 2 characters Aiken reads as a question\n"},
      // A file the game could not use is not exported either.
      {"gift", "1,Q?,a,b,c,,a,Gen. 1:1\n", "t.csv:3: d: is empty\n"},
      {"aiken", "1,Q?,a,b,c,d,e,Gen. 1:1\n", "t.csv:3: answer: \"e\" is not a, b, c or d\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    write("t.csv", kHeader + row(1, "ok") + c.rows);
    const Result r = quizpack({"export", "--format", c.format, "t.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_EQ(r.out, "");
  }
  // Questions that only resemble those lines are fine.
  write("t.csv", kHeader + row(1, "ok") + "1,A.D. 70: what fell?,a,b,c,d,a,Luke 21:6\n" +
                     "1,ANSWERS to what?,a,b,c,d,a,Luke 21:6\n" +
                     "1,I? Who?,a,b,c,d,a,Luke 21:6\n");
  // The good row and the three lookalikes make four. "A.D." has no blank after "A.", "ANSWERS" has
  // no colon after ANSWER, and "I?" has neither a dot nor a bracket.
  EXPECT_EQ(readAiken(quizpack({"export", "--format", "aiken", "t.csv"}).out).size(), 4u);
}

TEST_F(ExportTest, NeedsAKnownFormatAndAFile) {
  write("t.csv", kHeader + row(1, "1"));
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"export", "t.csv"},
           {"export", "--format", "qti", "t.csv"},
           {"export", "--format", "gift"},
       }) {
    const Result r = quizpack(args);
    // The three argument lists differ in length, so the size tells which one failed.
    EXPECT_NE(r.status, 0) << args.size();
    EXPECT_EQ(r.out, "");
  }
  EXPECT_THAT(quizpack({"export", "--help"}).out, HasSubstr("aiken"));
  const Result missing = quizpack({"export", "--format", "gift", "none.csv"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.err, HasSubstr("quizpack: none.csv: No such file or directory"));
}

}  // namespace
}  // namespace quizpack::test
