#include "files/output_file.h"

#include <gmock/gmock.h>

#include "files/files_test_support.h"

namespace bq {
namespace {

using ::testing::HasSubstr;

class OutputFileTest : public testing::FilesTest {};

std::string refusal(const std::string& path, const std::vector<std::string>& inputs = {}) {
  try {
    writeFileSafely(path, "new", inputs);
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), path);
    return e.reason();
  }
  ADD_FAILURE() << path << " was written";
  return {};
}

TEST_F(OutputFileTest, WritesANewFileAndReplacesAnOldOneKeepingItsMode) {
  writeFileSafely(path("new"), "first");
  EXPECT_EQ(read("new"), "first");
  EXPECT_EQ(std::filesystem::status(dir / "new").permissions(), std::filesystem::perms(0644));
  std::filesystem::permissions(dir / "new", std::filesystem::perms(0600));
  writeFileSafely(path("new"), "second");
  EXPECT_EQ(read("new"), "second");
  EXPECT_EQ(std::filesystem::status(dir / "new").permissions(), std::filesystem::perms(0600));
  EXPECT_EQ(names(), std::vector<std::string>{"new"});
}

TEST_F(OutputFileTest, RefusesTheInputAsItsOutputUnderAnyName) {
  write("s.csv", "source");
  std::filesystem::create_hard_link(dir / "s.csv", dir / "hard.csv");
  std::filesystem::create_symlink(dir / "s.csv", dir / "soft.csv");
  const std::vector<std::string> inputs = {path("s.csv")};
  for (const char* name : {"s.csv", "hard.csv", "soft.csv"}) {
    EXPECT_THAT(refusal(path(name), inputs), HasSubstr("Is the input " + path("s.csv")));
  }
  EXPECT_EQ(read("s.csv"), "source");
  EXPECT_EQ(names(), (std::vector<std::string>{"hard.csv", "s.csv", "soft.csv"}));
}

TEST_F(OutputFileTest, RefusesATargetThatIsNoRegularFileAndLeavesItAsItWas) {
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink("/dev/null", dir / "null");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  struct Case {
    std::string path;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"/dev/null", "Is a device, not a regular file"},
      {path("null"), "Is a device, not a regular file (through a symbolic link)"},
      {fifo("fifo"), "Is a fifo, not a regular file"},
      {path("folder"), "Is a directory"},
      {path("dangling"), "Is a symbolic link to nothing"},
      {path("no/such/folder"), "Cannot be written: No such file or directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.path), c.reason) << c.path;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
  EXPECT_EQ(names(), (std::vector<std::string>{"dangling", "fifo", "folder", "null"}));
}

TEST_F(OutputFileTest, ALinkToARegularFileStaysALinkAndItsFileIsReplaced) {
  std::filesystem::create_directory(dir / "real");
  write("real/cat1.dat", "old");
  std::filesystem::create_symlink(dir / "real" / "cat1.dat", dir / "cat1.dat");
  writeFileSafely(path("cat1.dat"), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "cat1.dat"));
  EXPECT_EQ(read("real/cat1.dat"), "new");
}

TEST_F(OutputFileTest, ASetIsWrittenAllOrNothing) {
  write("blue", "old blue");
  write("green", "old green");
  std::filesystem::create_directory(dir / "red");  // the third cannot be written
  OutputSet set;
  for (const char* name : {"blue", "green", "red", "bright"}) set.add(path(name), "new");
  try {
    set.commit();
    ADD_FAILURE() << "committed";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), path("red"));
  }
  EXPECT_EQ(read("blue"), "old blue");
  EXPECT_EQ(read("green"), "old green");
  EXPECT_EQ(names(), (std::vector<std::string>{"blue", "green", "red"}));

  std::filesystem::remove(dir / "red");
  OutputSet good;
  for (const char* name : {"blue", "green", "red", "bright"}) good.add(path(name), name);
  good.commit();
  EXPECT_EQ(read("red"), "red");
  EXPECT_EQ(read("blue"), "blue");
  EXPECT_EQ(names(), (std::vector<std::string>{"blue", "bright", "green", "red"}));
}

}  // namespace
}  // namespace bq
