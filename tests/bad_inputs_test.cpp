// What the game does with bad input: broken title planes and question files, keys no screen
// expects, a window closed at any moment, broken replay scripts. Each ends either in a game that
// goes on or in an error that names the file; docs/troubleshooting.md says what a player sees.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/font.h"
#include "support/game_fixture.h"
#include "support/screens.h"

namespace bq {
namespace {

namespace fs = std::filesystem;
using testing::GameRun;
using testing::Screen;
using testing::startScript;
using testing::whichScreen;

using Bytes = std::vector<std::uint8_t>;

void writeFile(const std::string& name, const Bytes& bytes) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

Bytes planeFile(int offset, int n, Bytes data) {
  Bytes b = {0xFD,
             0x00,
             0xA0,
             static_cast<std::uint8_t>(offset & 0xFF),
             static_cast<std::uint8_t>(offset >> 8),
             static_cast<std::uint8_t>(n & 0xFF),
             static_cast<std::uint8_t>(n >> 8)};
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Every file of the current folder with its contents (a link as where it points).
std::map<std::string, std::string> folderContents() {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink()) {
      files[name] = "-> " + fs::read_symlink(e.path()).string();
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      files[name] = {std::istreambuf_iterator<char>(in), {}};
    }
  }
  return files;
}

struct Outcome {
  int status = -1;  // runProgram's; -1 when the script ran out first
  std::string err;
};

// The whole program as main runs it, with what it reports on stderr.
Outcome runWhole(const std::string& script) {
  std::ostringstream out;
  testing::WatchingHost host(parseScript(script), out);
  Outcome o;
  ::testing::internal::CaptureStderr();
  try {
    o.status = runProgram(host);
  } catch (const ScriptExhausted&) {
  }
  o.err = ::testing::internal::GetCapturedStderr();
  return o;
}

struct BadInputs : ::testing::Test {
  testing::TempFolder folder;
  void SetUp() override {
    testing::writeTitlePlanes();
    testing::writeQuestionFiles([](int, int) { return 'a'; });
  }
  // One player, the automatic game, then the keys given.
  static std::string automatic(const std::string& keys) { return startScript({"Ann"}, 2) + keys; }
};

// --- title planes --------------------------------------------------------------------------------

TEST_F(BadInputs, BrokenTitlePlaneEndsTheProgramNamingTheFile) {
  struct Case {
    std::string file;
    std::optional<Bytes> bytes;  // none: the file is missing
    std::string message;
  };
  const std::vector<Case> cases = {
      {"green", std::nullopt, "green: picture file not found"},
      {"red", Bytes{}, "red: not a picture file (it is empty)"},
      {"bright", Bytes{0x00, 0, 0xA0, 0, 0, 1, 0, 0xFF},
       "bright: not a picture file (first byte is not 0xFD)"},
      {"blue", Bytes{0xFD, 0x00, 0xA0, 0x00, 0x00},
       "blue: not a picture file (it ends inside its 7-byte header)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testing::writeTitlePlanes();
    if (c.bytes) {
      writeFile(c.file, *c.bytes);
    } else {
      fs::remove(c.file);
    }
    const auto before = folderContents();
    const Outcome o = runWhole("key Space\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "bible-quiz: " + c.message + "\n");
    EXPECT_EQ(folderContents(), before);
  }
}

TEST_F(BadInputs, TitlePlaneLoadsOnlyWhatFitsItsPlane) {
  struct Case {
    std::string what;
    Bytes file;
    std::size_t sparseTail;  // bytes of nothing after the file's data
    int offset;
    Bytes loaded;  // what must stand at offset in the blue plane; nothing else may
  };
  const std::vector<Case> cases = {
      {"offset and length beyond the plane", planeFile(27990, 100, Bytes(100, 0xFF)), 0, 27990,
       Bytes(10, 0xFF)},
      {"data shorter than the length", planeFile(80, 1000, {1, 2, 3}), 0, 80, {1, 2, 3}},
      // Read whole, a gigabyte would be held for two bytes.
      {"a gigabyte past the length",
       planeFile(40, 2, {0x81, 0x42}),
       std::size_t{1} << 30,
       40,
       {0x81, 0x42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("blue", c.file);
    if (c.sparseTail) fs::resize_file("blue", c.file.size() + c.sparseTail);
    GameRun r("key Space\n");
    Bytes plane, green;
    r.host.onKeyWait = [&] {
      if (!plane.empty()) return;
      plane.assign(r.pc.display.plane(0).begin(), r.pc.display.plane(0).end());
      green.assign(r.pc.display.plane(1).begin(), r.pc.display.plane(1).end());
    };
    EXPECT_FALSE(r.play());  // past the title, at the number of players
    EXPECT_EQ(whichScreen(r.pc.display), Screen::playerCount);
    ASSERT_EQ(plane.size(), static_cast<std::size_t>(kPlaneSize));
    Bytes expected(kPlaneSize, 0);
    std::copy(c.loaded.begin(), c.loaded.end(), expected.begin() + c.offset);
    // The prompt, in white, is in every plane: the green plane (all zero in its file) has it alone.
    for (int i = 0; i < kPlaneSize; ++i) expected[i] |= green[i];
    EXPECT_EQ(plane, expected);
  }
}

// --- replay scripts ------------------------------------------------------------------------------

TEST_F(BadInputs, BadScriptLinesNameTheirLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"key F99999999999", "line 2: unknown key: F99999999999"},  // once an uncaught exception
      {"key \xE2\x98\x83", "line 2: no such character in code page 437: \xE2\x98\x83"},
      {"type a\xE2\x98\x83", "line 2: no such character in code page 437: \xE2\x98\x83"},
      {"key Shift+", "line 2: unknown key: Shift+"},
      {"buffer F0", "line 2: unknown key: F0"},
      {"wait 1e999", "line 2: wait wants a number of seconds"},
      {"wait nan", "line 2: wait wants a number of seconds"},
      {"time 10:00:00", "line 2: time must be the first line"},
      {"lock NumLock maybe", "line 2: lock wants NumLock|CapsLock on|off"},
  };
  for (const auto& [line, message] : cases) {
    try {
      parseScript("key a\n" + line + "\nkey b\n");
      ADD_FAILURE() << line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 2) << line;
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
}  // namespace bq
