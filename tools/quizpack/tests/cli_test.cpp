// The command line's conventions and quizpack's files as a hostile user hands them over.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "fixture.h"

namespace quizpack::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class CommandLineTest : public QuizpackTest {};
class FileHandlingTest : public QuizpackTest {};

TEST_F(CommandLineTest, AUsageErrorSaysWhatWasWrongWithTheUsageOnStderr) {
  struct Case {
    std::vector<std::string> args;
    std::string what;
    std::string usage;
  };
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
  EXPECT_EQ(files(), (std::vector<std::string>{"link.csv", "s.csv", "same.csv"}));
}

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
    EXPECT_THAT(r.err, StartsWith(std::string("quizpack: ") + c.out + ": " + c.reason + "\n"));
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
  EXPECT_EQ(files(), (std::vector<std::string>{"fifo", "folder", "good.csv", "null-link"}));
}

TEST_F(FileHandlingTest, ReadersTakeOnlyRegularFilesOfAQuestionFilesSize) {
  ASSERT_EQ(mkfifo("fifo.csv", 0600), 0);
  std::filesystem::create_directory("folder.dat");
  std::filesystem::create_symlink("/dev/zero", "zero.dat");
  write("big.csv", "");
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

}  // namespace
}  // namespace quizpack::test
