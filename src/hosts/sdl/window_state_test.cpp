/*
 * Checks the remembered window size from end to end: where its file lies, which contents count as
 * a size, writing and reading back, and shrinking to a smaller desktop. Most tests walk a table or
 * list of cases, with SCOPED_TRACE naming the one that failed. Reading and writing go through real
 * files in a temporary folder, so the file handling is tested along with the parsing.
 */
#include "hosts/sdl/window_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "support/temp_folder.h"

namespace bq {
namespace {

using testing::TempFolder;

}  // namespace

// For gtest's messages.
std::ostream& operator<<(std::ostream& out, const WindowSize& size) {
  // It stands in bq itself, not in the unnamed namespace, because gtest finds it by
  // argument-dependent lookup in the namespace of WindowSize.
  return out << size.width << "x" << size.height;
}

namespace {

struct WindowState : ::testing::Test {
  TempFolder folder{TempFolder::Mode::stayOutside, "bq-window-state"};
  std::string write(const std::string& name, const std::string& content) const {
    // The temporary stream is closed at the end of this statement, so the content is on file
    // before the path is returned. An existing file of that name is overwritten.
    std::ofstream(folder.file(name), std::ios::binary) << content;
    return folder.file(name);
  }
};

TEST(WindowSizeFile, UnderTheStateFolderTheEnvironmentNames) {
  struct Case {
    const char* stateHome;
    const char* home;
    std::string file;
  };
  // Only a leading '/' makes a folder count, so unset, empty and relative values all fall through
  // to the next choice, and to an empty result when HOME fails too.
  const std::vector<Case> cases = {
      {"/s", "/h", "/s/bible-quiz/window-size"},
      {nullptr, "/h", "/h/.local/state/bible-quiz/window-size"},
      {"", "/h", "/h/.local/state/bible-quiz/window-size"},
      {"relative/state", "/h", "/h/.local/state/bible-quiz/window-size"},
      {nullptr, nullptr, ""},
      {"", "relative/home", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stateHome ? c.stateHome : "(unset)") + ", " +
                 (c.home ? c.home : "(unset)"));
    EXPECT_EQ(windowSizeFile(c.stateHome, c.home), c.file);
  }
}

TEST_F(WindowState, OnlyAWidthAndHeightOfSenseAreRead) {
  struct Case {
    std::string content;
    std::optional<WindowSize> size;
  };
  // One trailing newline is allowed, so a second one becomes part of the height and fails. 16385
  // has five digits and fails by value, while 99999999999 fails by its length before it is
  // converted. The explicit length 8 keeps the NUL byte in the string, which a plain literal would
  // lose.
  const std::vector<Case> cases = {
      {"640x480\n", WindowSize{640, 480}},
      {"1000x500", WindowSize{1000, 500}},
      {"320x240\n", WindowSize{320, 240}},
      {"16384x16384\n", WindowSize{16384, 16384}},
      {"", std::nullopt},
      {"640x480\n\n", std::nullopt},
      {" 640x480\n", std::nullopt},
      {"640 x 480\n", std::nullopt},
      {"640X480\n", std::nullopt},
      {"640x\n", std::nullopt},
      {"x480\n", std::nullopt},
      {"+640x480\n", std::nullopt},
      {"640x-480\n", std::nullopt},
      {"0640x480\n", std::nullopt},
      {"640x480x2\n", std::nullopt},
      {"319x480\n", std::nullopt},  // under the smallest window
      {"640x239\n", std::nullopt},
      {"16385x480\n", std::nullopt},  // larger than any desktop
      {"99999999999x480\n", std::nullopt},
      {std::string("640x480\0", 8), std::nullopt},
      {"640x480\n" + std::string(100, ' '), std::nullopt},  // longer than the file can be
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.content + "'");
    EXPECT_EQ(readWindowSize(write("window-size", c.content)), c.size);
  }
}

TEST_F(WindowState, WhatIsNotASmallRegularFileIsNotRead) {
  // The file begins with a valid size, so reading just its start would wrongly succeed; its length
  // of 1 GiB has to rule it out.
  const std::string large = write("large", "640x480\n");
  std::filesystem::resize_file(large, 1 << 30);  // sparse: no room taken on the disk
  std::filesystem::create_directory(folder.file("folder"));
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);  // read, it would wait for a writer
  for (const std::string& path :
       {large, folder.file("folder"), folder.file("fifo"), folder.file("missing")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(readWindowSize(path), std::nullopt);
  }
}

TEST_F(WindowState, WrittenItIsReadBackAndItsFoldersAreThePlayersOwn) {
  // Neither folder exists yet, so the first write makes both; the second finds them there and
  // replaces the file.
  const std::string file = folder.file("state/bible-quiz/window-size");
  for (const WindowSize size : {WindowSize{800, 600}, WindowSize{1000, 500}}) {
    writeWindowSize(file, size);
    EXPECT_EQ(readWindowSize(file), size);
  }
  for (const char* made : {"state", "state/bible-quiz"}) {
    struct stat st {};
    ASSERT_EQ(stat(folder.file(made).c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
  const std::filesystem::directory_iterator files(folder.file("state/bible-quiz"));
  // A count of one is window-size alone, so replacing it left no temporary file behind.
  EXPECT_EQ(std::distance(begin(files), end(files)), 1) << "nothing left beside it";
}

TEST_F(WindowState, WhereItCannotBeWrittenTheReasonIsGiven) {
  // The two paths fail at different steps. For "plain", mkdir reports that the name exists, which
  // is accepted, and then fails to make bible-quiz under a file. For "taken", the folders are fine
  // but a folder already has the file's own name.
  write("plain", "not a folder");
  std::filesystem::create_directories(folder.file("taken/window-size"));
  for (const std::string& path :
       {folder.file("plain/bible-quiz/window-size"), folder.file("taken/window-size")}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(writeWindowSize(path, {640, 480}), FileError);
  }
}

TEST(FitOnDesktop, ASizeTooLargeShrinksInItsShape) {
  struct Case {
    WindowSize remembered;
    WindowSize desktop;
    std::optional<WindowSize> fitted;
  };
  // The smaller ratio decides: 2000x1500 on 1280x1024 gives 0.64 and about 0.68, so 0.64 makes it
  // 1280x960. 4000x300 shrinks by 0.32 to 1280x96, below the minimum height of 240, so there is no
  // result. A size equal to the desktop comes back unchanged.
  const std::vector<Case> cases = {
      {{640, 480}, {2560, 1600}, WindowSize{640, 480}},
      {{1280, 1024}, {1280, 1024}, WindowSize{1280, 1024}},
      {{2000, 1500}, {1280, 1024}, WindowSize{1280, 960}},
      {{1000, 500}, {800, 600}, WindowSize{800, 400}},
      {{1920, 1440}, {1024, 768}, WindowSize{1024, 768}},
      {{4000, 300}, {1280, 1024}, std::nullopt},  // a sliver under the smallest window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(formatWindowSize(c.remembered) + "on " + formatWindowSize(c.desktop));
    EXPECT_EQ(fitOnDesktop(c.remembered, c.desktop), c.fitted);
  }
}

}  // namespace
}  // namespace bq
