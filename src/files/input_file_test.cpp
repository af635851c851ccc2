/*
 * Checks that InputFile and readWholeFile accept only regular files within a size limit, and that
 * refusals carry the exact path and reason. Files are made in the fixture's own folder, and
 * refusal() turns the expected FileError into text to compare.
 */
#include "files/input_file.h"

#include <gmock/gmock.h>

#include "files/files_test_support.h"

namespace bq {
namespace {

using ::testing::HasSubstr;

class InputFileTest : public testing::FilesTest {};

// Returns the error's message. A file that is read after all is recorded as a failure and gives an
// empty string.
std::string refusal(const std::string& path, std::size_t limit = 1 << 20) {
  try {
    readWholeFile(path, limit, "a test file");
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), path);
    return e.what();
  }
  ADD_FAILURE() << path << " was read";
  return {};
}

TEST_F(InputFileTest, ReadsARegularFileWhole) {
  // The explicit length keeps the zero byte and what follows it; a plain literal would stop at
  // "one".
  write("a", std::string("one\0two", 7));
  EXPECT_EQ(readWholeFile(path("a"), 7, "a test file"), std::string("one\0two", 7));
  write("empty", "");
  EXPECT_EQ(readWholeFile(path("empty"), 7, "a test file"), "");
}

TEST_F(InputFileTest, RefusesWhatIsNotARegularFileByNameBeforeReading) {
  std::filesystem::create_directory(dir / "folder");
  // The link is judged by its target, because stat follows it.
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  struct Case {
    std::string path;
    std::string reason;
  };
  // A fifo with no writer would hang a plain open; /dev/zero would never end.
  const std::vector<Case> cases = {
      {path("folder"), "Is a directory"},
      {fifo("fifo"), "Is a fifo, not a regular file"},
      {"/dev/zero", "Is a device, not a regular file"},
      {"/dev/null", "Is a device, not a regular file"},
      {path("zero"), "Is a device, not a regular file"},
      {path("missing"), "No such file or directory"},
      {path("missing/below"), "No such file or directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.path), c.path + ": " + c.reason);
}

TEST_F(InputFileTest, RefusesAFileLargerThanItsFormatBeforeReadingIt) {
  // A gigabyte that is never read: the size alone refuses it.
  const std::string big = sparse("big.csv", std::uintmax_t{1} << 30);
  // 1 << 30 is 1073741824 and 4 << 20 is 4194304, the two numbers in the message.
  EXPECT_EQ(refusal(big, 4 << 20),
            big + ": Is too large: 1073741824 bytes, and a test file is at most 4194304");
  // The limit is inclusive: 100 bytes pass a limit of 100 and are refused at 99.
  sparse("just", 100);
  EXPECT_EQ(readWholeFile(path("just"), 100, "a test file").size(), 100u);
  EXPECT_THAT(refusal(path("just"), 99), HasSubstr("Is too large: 100 bytes"));
}

TEST_F(InputFileTest, ReadsAtAnOffsetAsFarAsTheFileGoes) {
  write("a", "0123456789");
  const InputFile f = InputFile::open(path("a"));
  EXPECT_EQ(f.size(), 10u);
  std::array<std::uint8_t, 4> buf{};
  // Only bytes 8 and 9 are left, so a buffer of four gets two.
  EXPECT_EQ(f.readAt(8, buf), 2u);
  EXPECT_EQ(buf[0], '8');
  // An offset beyond the end reads nothing and is no error.
  EXPECT_EQ(f.readAt(20, buf), 0u);
}

}  // namespace
}  // namespace bq
