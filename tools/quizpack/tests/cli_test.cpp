// The command line's conventions, and quizpack's files and their bytes as a hostile user hands
// them over.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "fixture.h"
#include "records/cp437.h"

namespace quizpack::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The two fixtures add nothing to QuizpackTest; they only give the tests two suite names to report
// and filter by.
class CommandLineTest : public QuizpackTest {};
class FileHandlingTest : public QuizpackTest {};

// Status 2 is kept for usage errors. Stdout has to stay empty so that a mistyped command in a
// pipeline hands no help text to the next program.
TEST_F(CommandLineTest, AUsageErrorSaysWhatWasWrongWithTheUsageOnStderr) {
  struct Case {
    std::vector<std::string> args;
    std::string what;
    std::string usage;
  };
  // The usage shown follows how far the parsing got: an unknown command gets the general one, and
  // a mistake after a known subcommand gets the usage of that subcommand.
  const std::vector<Case> cases = {
      {{}, "A subcommand is required", "Usage: quizpack [OPTIONS] SUBCOMMAND"},
      {{"bulid", "a.csv", "a.dat"},
       "unknown command bulid",
       "Usage: quizpack [OPTIONS] SUBCOMMAND"},
      {{"--frobnicate"}, "unknown option --frobnicate", "Usage: quizpack"},
      {{"build", "only-one.csv"}, "OUT is required", "Usage: quizpack build [OPTIONS] SRC OUT"},
      {{"dump", "--wat", "x.dat"}, "--wat", "Usage: quizpack dump"},
  };
  for (const Case& c : cases) {
    const Result r = quizpack(c.args);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_THAT(r.err, StartsWith("quizpack: ")) << c.what;
    EXPECT_THAT(r.err, HasSubstr(c.what));
    EXPECT_THAT(r.err, HasSubstr(c.usage)) << r.err;
  }
  EXPECT_EQ(files(), std::vector<std::string>{});
}

// Comparing path strings would catch only the first of these names. "./s.csv" is another spelling,
// same.csv is a second hard link to the same file, and link.csv reaches it through a symbolic
// link.
TEST_F(FileHandlingTest, BuildNeverWritesOverItsSource) {
  write("s.csv", fullBank());
  std::filesystem::create_hard_link("s.csv", "same.csv");
  std::filesystem::create_symlink("s.csv", "link.csv");
  for (const char* out : {"s.csv", "./s.csv", "same.csv", "link.csv"}) {
    const Result r = quizpack({"build", "s.csv", out});
    EXPECT_EQ(r.status, 1) << out;
    EXPECT_THAT(r.err, HasSubstr(std::string("quizpack: ") + out + ": Is the input s.csv itself"));
  }
  EXPECT_EQ(read("s.csv"), fullBank());
  // Besides the source and its two links nothing may remain, so a temporary output left behind by
  // a refused build would show up here.
  EXPECT_EQ(files(), (std::vector<std::string>{"link.csv", "s.csv", "same.csv"}));
}

// The type of the output has to be found out before it is opened: opening a fifo for writing
// normally waits until something reads from it, and the test would hang.
TEST_F(FileHandlingTest, BuildRefusesAnOutputThatIsNoRegularFile) {
  write("good.csv", fullBank());
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  std::filesystem::create_directory("folder");
  std::filesystem::create_symlink("/dev/null", "null-link");
  struct Case {
    const char* out;
    const char* reason;
  };
  const Case cases[] = {
      {"/dev/null", "Is a device, not a regular file"},
      {"null-link", "Is a device, not a regular file (through a symbolic link)"},
      {"fifo", "Is a fifo, not a regular file"},
      {"folder", "Is a directory"},
  };
  for (const Case& c : cases) {
    const Result r = quizpack({"build", "good.csv", c.out});
    EXPECT_EQ(r.status, 1) << c.out;
    // The newline directly after the reason makes this match the whole first line, so the note
    // about a symbolic link must appear for null-link and must not for /dev/null.
    EXPECT_THAT(r.err, StartsWith(std::string("quizpack: ") + c.out + ": " + c.reason + "\n"));
  }
  // A build that moved a finished file onto the path would replace the device or the fifo by a
  // regular file, which the status and message alone would not show.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
  EXPECT_EQ(files(), (std::vector<std::string>{"fifo", "folder", "good.csv", "null-link"}));
}

// Reading any of the first three as a plain file would go wrong in its own way: a fifo without a
// writer blocks, a directory has no bytes to read, and /dev/zero has no end.
TEST_F(FileHandlingTest, ReadersTakeOnlyRegularFilesOfAQuestionFilesSize) {
  ASSERT_EQ(mkfifo("fifo.csv", 0600), 0);
  std::filesystem::create_directory("folder.dat");
  std::filesystem::create_symlink("/dev/zero", "zero.dat");
  write("big.csv", "");
  // 1 << 30 is 1073741824 bytes, far above the limit of 8388608, which is 8 times 1048576.
  std::filesystem::resize_file("big.csv", std::uintmax_t{1} << 30);  // sparse: never read
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"fifo.csv", "Is a fifo, not a regular file"},
      {"folder.dat", "Is a directory"},
      {"zero.dat", "Is a device, not a regular file"},
      {"big.csv", "Is too large: 1073741824 bytes, and a question file is at most 8388608"},
      {"none.csv", "No such file or directory"},
  };
  for (const Case& c : cases) {
    const std::string expected = std::string("quizpack: ") + c.file + ": " + c.reason + "\n";
    std::vector<std::vector<std::string>> commands = {{"check", c.file},
                                                      {"dump", c.file},
                                                      {"verses", c.file},
                                                      {"export", "--format", "gift", c.file}};
    // build takes no .dat file at all, whatever it is.
    if (std::string(c.file).ends_with(".csv")) commands.push_back({"build", c.file, "out.dat"});
    for (const auto& args : commands) {
      const Result r = quizpack(args);
      EXPECT_EQ(r.status, 1) << args[0] << " " << c.file;
      EXPECT_THAT(r.err, HasSubstr(expected)) << args[0];
    }
  }
  EXPECT_FALSE(std::filesystem::exists("out.dat"));
}

// The column counts from the start of the line, not of the field, and in characters, not bytes. In
// "1,Q" the Q is column 3, so the bad bytes begin at 4. The é in the last case takes two bytes but
// one column, so that one is at 4 as well.
TEST_F(FileHandlingTest, BrokenUtf8IsRefusedWithItsLineAndColumn) {
  struct Case {
    std::string question;
    std::string message;
  };
  const std::vector<Case> cases = {
      // Read leniently, the first would pass as "/".
      {"Q\xE0\x80\xAF?",
       "t.csv:2: question: column 4: is not UTF-8 text (E0 80 AF is an overlong form"},
      {"Qu\xC0\xAF?", "t.csv:2: question: column 5: is not UTF-8 text (C0 AF is an overlong form"},
      {"Q\xED\xA0\x80?",
       "t.csv:2: question: column 4: is not UTF-8 text (ED A0 80 is a UTF-16 surrogate"},
      {"é\xF4\x90\x80\x80?",
       "t.csv:2: question: column 4: is not UTF-8 text (F4 90 80 80 is past U+10FFFF"},
  };
  for (const Case& c : cases) {
    write("t.csv", std::string(kHeader) + "1," + c.question + ",a,b,c,d,a,Gen. 1:1\n");
    const Result r = quizpack({"build", "--allow-short", "t.csv", "t.dat"});
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_FALSE(std::filesystem::exists("t.dat"));
  }
}

TEST_F(FileHandlingTest, ThePicturesOfControlBytesAndTheHouseBuildToTheBytesTheGameShowsThus) {
  write("t.csv", std::string(kHeader) + "1,☺ ← ⌂ ♪?,a,b,c,d,a,Gen. 1:1\n");
  const Result r = quizpack({"build", "--allow-short", "t.csv", "t.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dat = read("t.dat");
  // The question's text starts at the first byte of the file, and each picture becomes one byte,
  // so the eight characters are the first eight bytes.
  EXPECT_EQ(dat.substr(0, 8), "\x01 \x1B \x7F \x0D?");
  EXPECT_EQ(bq::cp437ToUtf8(dat.substr(0, 8)), "☺ ← ⌂ ♪?");
}

// Every byte a .dat can hold in a text, the terminal's escape sequences among them.
std::string hostileQuestion() {
  // The space after \xFF also ends the hex escape: without it the e of "end" would be read as one
  // more hex digit.
  std::string q = "\x1B[2J\x1B]0;owned\x07 \r\n\x08\x7F\x9B\xFF end";
  for (int b = 1; b < 32; ++b) q += static_cast<char>(b);
  return q;
}

TEST_F(FileHandlingTest, DumpAndVersesWriteEachByteAsTheGameShowsItAndTheDumpBuildsBack) {
  write("t.csv", fullBank());
  ASSERT_EQ(quizpack({"build", "t.csv", "t.dat"}).status, 0);
  std::string dat = read("t.dat");
  const std::string q = hostileQuestion();
  // As many bytes go in as come out, so the file keeps its size and everything behind the text
  // stays at its offset.
  dat.replace(0, q.size(), q);
  write("t.dat", dat);

  auto printable = [](const std::string& text) {
    for (std::size_t pos = 0; pos < text.size();) {
      // nextUtf8 moves pos past the character it returns, which is why the loop has no step of its
      // own.
      const char32_t ch = bq::nextUtf8(text, pos);
      // Refuses control characters other than the newline, and U+FFFD, which stands for text that
      // could not be decoded. Byte 9B passes as the cent sign, U+00A2; written raw as U+009B it
      // would fall in the refused range.
      if ((ch < 0x20 && ch != '\n') || (ch >= 0x7F && ch < 0xA0) || ch == 0xFFFD) return false;
    }
    return true;
  };
  const Result dump = quizpack({"dump", "t.dat"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_TRUE(printable(dump.out));
  EXPECT_THAT(dump.out, HasSubstr("←[2J←]0;owned• ♪◙◘⌂¢"));
  const Result verses = quizpack({"verses", "t.dat"});
  EXPECT_TRUE(printable(verses.out));
  EXPECT_THAT(verses.out, HasSubstr("←[2J←]0;owned•"));

  write("back.csv", dump.out);
  const Result rebuilt = quizpack({"build", "back.csv", "back.dat"});
  ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
  // The comparison covers the whole file, so the dump must carry the control bytes through its
  // pictures and leave every other record as it was.
  EXPECT_EQ(read("back.dat"), dat);
}

}  // namespace
}  // namespace quizpack::test
