// What the game does with bad input: broken title planes and question files, keys no screen
// expects, a window closed at any moment, broken replay scripts. Each ends either in a game that
// goes on or in an error that names the file; docs/troubleshooting.md says what a player sees.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "hosts/scripted/test_support.h"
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

Bytes planeFile(int offset, int n, const Bytes& data) {
  return testing::planePictureBytes(offset, n, data);
}

// Every file of the current folder with its contents (a link as where it points).
std::map<std::string, std::string> folderContents() {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink()) {
      files[name] = "-> " + fs::read_symlink(e.path()).string();
    } else if (!e.is_regular_file()) {
      files[name] = e.is_directory() ? "(a folder)" : "(not a regular file)";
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

TEST_F(BadInputs, TitlePlaneThatIsNoRegularFileEndsTheProgramWithTheReason) {
  struct Case {
    std::string file;
    std::function<void(const std::string&)> make;
    std::string reason;
  };
  // A fifo would hang a plain open and a device would never end: neither is opened.
  const std::vector<Case> cases = {
      {"blue", [](const std::string& f) { fs::create_directory(f); }, "Is a directory"},
      {"green", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       "Is a fifo, not a regular file"},
      {"red", [](const std::string& f) { fs::create_symlink("/dev/zero", f); },
       "Is a device, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testing::writeTitlePlanes();
    fs::remove(c.file);
    c.make(c.file);
    const auto before = folderContents();
    const Outcome o = runWhole("key Space\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "bible-quiz: " + c.file + ": picture file cannot be read: " + c.reason + "\n");
    EXPECT_EQ(folderContents(), before);
    fs::remove(c.file);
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

// --- question files ------------------------------------------------------------------------------

TEST_F(BadInputs, MissingQuestionFilesAreCreatedEmptyAndNoKeyAnswersTheirBlankQuestions) {
  for (int c = 1; c <= kCategoryCount; ++c) fs::remove(categoryFileName(c));
  std::string keys;
  for (const char* k : {"a", "b", "c", "d", "A", "B", "C", "D"})
    keys += "key " + std::string(k) + "\nkey Space\n";
  GameRun r(automatic(keys + "key F10\nkey y\nkey Enter\n"));
  int questions = 0, highlighted = 0, wrongLines = 0;
  r.host.onKeyWait = [&] {
    const Screen s = whichScreen(r.pc.display);
    if (s == Screen::question) {
      ++questions;
      EXPECT_EQ(r.row(7), std::string(80, '\0'));
      EXPECT_EQ(r.row(12).substr(14, 30), std::string(30, '\0'));
    }
    if (s != Screen::feedback) return;
    wrongLines += r.row(22).substr(35, 9) == " is wrong";
    for (int row = 12; row <= 18; row += 2) highlighted += r.attr(row, 15) == 13;
  };
  EXPECT_TRUE(r.play());
  EXPECT_EQ(questions, 9);  // the ninth is quit
  EXPECT_EQ(wrongLines, 8);
  EXPECT_EQ(highlighted, 0);  // no answer is picked out as the right one
  const PlayerRecord& ann = r.game.state.players[1];
  EXPECT_EQ(ann.askedCount, 8);
  EXPECT_EQ(ann.rightCount, 0);
  EXPECT_EQ(ann.points, 0);
  for (int c = 1; c <= kCategoryCount; ++c) {
    EXPECT_TRUE(fs::is_regular_file(categoryFileName(c))) << c;
    EXPECT_EQ(fs::file_size(categoryFileName(c)), 0u) << c;
  }
}

TEST_F(BadInputs, ShortAndLongQuestionFilesReadAsFarAsTheyGo) {
  auto record = [](int r) {
    QuestionRecord q{"Q" + std::to_string(r), "a", "b", "c", "d", "a", "R"};
    return formatRecord(q);
  };
  struct Case {
    int records;
    std::size_t extraBytes;  // of one more record, cut short
    int ask;
    std::size_t realBytes;  // how many of the record's bytes come from the file
  };
  const std::vector<Case> cases = {
      {10, 0, 10, 214}, {10, 0, 11, 0},     {10, 100, 11, 100},
      {10, 100, 12, 0}, {200, 0, 160, 214}, {0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records + " + std::to_string(c.extraBytes) +
                 ", record " + std::to_string(c.ask));
    {
      std::ofstream out(categoryFileName(1), std::ios::binary);
      for (int r = 1; r <= c.records + (c.extraBytes ? 1 : 0); ++r) {
        const RecordBytes b = record(r);
        const std::size_t n = r > c.records ? c.extraBytes : b.size();
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(n));
      }
    }
    testing::GameRun r("");
    openCategoryFiles(r.game.con);
    RecordBytes expected{};
    const RecordBytes full = record(c.ask);
    std::copy_n(full.begin(), c.realBytes, expected.begin());
    const QuestionRecord q = fetchQuestion(r.game.con, 1, c.ask);
    EXPECT_EQ(
        q.question + q.answerA + q.answerB + q.answerC + q.answerD + q.correctLetter + q.reference,
        std::string(expected.begin(), expected.end()));
  }
}

TEST_F(BadInputs, ControlAndHighBytesInAQuestionShowAsTheirGlyphs) {
  // Bytes 0-31 and 127-255, over and over, in every text field.
  Bytes odd;
  for (int b = 0; b < 256; ++b)
    if (b < 32 || b >= 127) odd.push_back(static_cast<std::uint8_t>(b));
  RecordBytes raw{};
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = odd[i % odd.size()];
  raw[200] = 'c';
  {
    std::ofstream out(categoryFileName(1), std::ios::binary);
    for (int r = 1; r <= kRecordsPerCategory; ++r)
      out.write(reinterpret_cast<const char*>(raw.data()), raw.size());
  }
  for (int c = 2; c <= kCategoryCount; ++c) fs::remove(categoryFileName(c));  // all blank
  std::string keys;
  for (int i = 0; i < 12; ++i) keys += "key c\nkey Space\n";
  GameRun r(automatic(keys));
  auto cells = [&](int row, int col, std::size_t n) { return r.row(row).substr(col - 1, n); };
  auto field = [&](std::size_t at, std::size_t n) {
    return std::string(raw.begin() + static_cast<std::ptrdiff_t>(at),
                       raw.begin() + static_cast<std::ptrdiff_t>(at + n));
  };
  int shown = 0;
  r.host.onKeyWait = [&] {
    const Screen s = whichScreen(r.pc.display);
    if (r.game.state.category != 1 || (s != Screen::question && s != Screen::feedback)) return;
    ++shown;
    EXPECT_EQ(r.row(7), field(0, 80));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(cells(12 + 2 * i, 12, 2), std::string(1, static_cast<char>('a' + i)) + ")");
      EXPECT_EQ(cells(12 + 2 * i, 15, 30), field(80 + 30 * static_cast<std::size_t>(i), 30));
    }
    // The lines around them stand where they belong: nothing moved the cursor.
    EXPECT_EQ(r.row(6), std::string(80, '\xCD'));
    EXPECT_EQ(r.row(8), std::string(80, '\xCD'));
    EXPECT_EQ(cells(25, 35, 10), "F10:  Quit");
    if (s == Screen::feedback) {
      EXPECT_EQ(cells(23, 1, 30), "BIBLE REFERENCE: " + field(201, 13));
      EXPECT_EQ(r.attr(16, 15), 13);  // c) picked out as right
    }
    // Each cell of the question is drawn as its glyph, in the question's colour.
    for (int col = 1; col <= kColumns; ++col) {
      const auto& glyph = cp437Font()[raw[static_cast<std::size_t>(col - 1)]];
      for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          const int px = r.pc.display.pixel((col - 1) * kCellWidth + x, 6 * kCellHeight + y);
          ASSERT_EQ(px, (glyph[y] >> (7 - x)) & 1 ? 11 : 0) << "column " << col;
        }
      }
    }
  };
  EXPECT_FALSE(r.play());
  EXPECT_GT(shown, 0);
  EXPECT_EQ(r.game.state.players[1].points, 100 * r.game.state.players[1].rightCount);
}

TEST_F(BadInputs, ACorrectLetterOtherThanAToDMatchesNoKey) {
  for (const char letter : {'A', 'x', ' ', '\0'}) {
    SCOPED_TRACE(static_cast<int>(letter));
    testing::writeQuestionFiles([letter](int, int) { return letter; });
    std::string keys;
    for (const char* k : {"a", "b", "c", "d", "A"})
      keys += "key " + std::string(k) + "\nkey Space\n";
    GameRun r(automatic(keys));
    int highlighted = 0;
    r.host.onKeyWait = [&] {
      if (whichScreen(r.pc.display) != Screen::feedback) return;
      for (int row = 12; row <= 18; row += 2) highlighted += r.attr(row, 15) == 13;
    };
    EXPECT_FALSE(r.play());
    EXPECT_EQ(r.game.state.players[1].askedCount, 5);
    EXPECT_EQ(r.game.state.players[1].rightCount, 0);
    EXPECT_EQ(highlighted, 0);
  }
}

TEST_F(BadInputs, AQuestionFileThatIsALinkToNothingIsNotMadeThroughIt) {
  // A link planted in the folder, to a place the player can write outside it.
  fs::create_directory("elsewhere");
  for (const char* target : {"no-such-folder/cat3.dat", "elsewhere/cat3.dat"}) {
    SCOPED_TRACE(target);
    fs::remove(categoryFileName(3));
    fs::create_symlink(target, categoryFileName(3));
    const auto before = folderContents();
    const Outcome o = runWhole(startScript({"Ann"}, 2));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err,
              "bible-quiz: cat3.dat: cannot be opened or created: Is a symbolic link to nothing, "
              "and no file is made through it\n");
    EXPECT_EQ(folderContents(), before);
    EXPECT_FALSE(fs::exists("elsewhere/cat3.dat"));
  }
}

TEST_F(BadInputs, MissingQuestionFileIsCreatedEmptyAndTheGameSaysSo) {
  fs::remove(categoryFileName(3));
  const Outcome o = runWhole(startScript({"Ann"}, 2) + "key F10\nkey y\nkey Enter\n");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "bible-quiz: cat3.dat: not found, so created empty: its questions are blank\n");
  EXPECT_EQ(fs::file_size(categoryFileName(3)), 0u);
}

TEST_F(BadInputs, QuestionFileThatIsNoRegularFileIsRefusedWhenTheFilesAreOpened) {
  struct Case {
    int category;
    std::function<void(const std::string&)> make;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {4, [](const std::string& f) { fs::create_directory(f); }, "Is a directory"},
      {2, [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       "Is a fifo, not a regular file"},
      {5, [](const std::string& f) { fs::create_symlink("/dev/zero", f); },
       "Is a device, not a regular file"},
  };
  for (const Case& c : cases) {
    const std::string name = categoryFileName(c.category);
    SCOPED_TRACE(name);
    fs::remove(name);
    c.make(name);
    const auto before = folderContents();
    // The names are in: the files are opened before the game is chosen, and that ends it.
    const Outcome o = runWhole(startScript({"Ann"}, 2));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "bible-quiz: " + name + ": cannot be opened: " + c.reason + "\n");
    EXPECT_EQ(folderContents(), before);
    fs::remove(name);
    testing::writeQuestionFiles([](int, int) { return 'a'; });
  }
}

TEST_F(BadInputs, QuestionFileMissingInAReadOnlyFolderEndsTheProgramNamingIt) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root writes in a read-only folder; the test above covers root";
  fs::remove(categoryFileName(2));
  const auto before = folderContents();
  fs::permissions(".", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const Outcome o = runWhole(startScript({"Ann"}, 2));
  fs::permissions(".", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "bible-quiz: cat2.dat: cannot be opened or created: Permission denied\n");
  EXPECT_EQ(folderContents(), before);
}

// --- keys ----------------------------------------------------------------------------------------

TEST_F(BadInputs, NameOfMoreThan255CharactersKeeps255AndTheGameTakes14) {
  std::string typed;
  for (int i = 0; i < 300; ++i) typed += static_cast<char>('a' + i % 26);
  GameRun r("time 10:00:00\nkey Space\nkey 1\ntype " + typed + "\nkey Enter\nkey 2\n");
  std::string line;
  r.host.onKeyWait = [&] {
    if (whichScreen(r.pc.display) != Screen::name) return;
    line.clear();
    for (int row = 12; row <= 16; ++row) line += r.row(row);
  };
  EXPECT_FALSE(r.play());  // at the first question
  const std::string prompt = "Player one:  what is your first name? ";
  EXPECT_EQ(line.substr(0, prompt.size() + 255), prompt + typed.substr(0, 255));
  EXPECT_EQ(line.substr(prompt.size() + 255), std::string(400 - prompt.size() - 255, ' '));
  EXPECT_EQ(r.game.state.players[1].name, typed.substr(0, 14));
  EXPECT_EQ(r.row(1), "Player:  " + typed.substr(0, 14) + std::string(57, ' '));
}

TEST_F(BadInputs, AFloodOfKeysKeepsTheFirst15) {
  std::string flood = "buffer";
  for (int i = 0; i < 40; ++i) flood += " " + std::string(1, static_cast<char>('a' + i % 26));
  GameRun r("time 10:00:00\nkey Space\nkey 1\nwait 0\n" + flood + "\nwait 0\nkey Enter\nkey 2\n");
  std::string line;
  r.host.onKeyWait = [&] {
    if (whichScreen(r.pc.display) == Screen::name) line = r.row(12);
  };
  EXPECT_FALSE(r.play());
  EXPECT_EQ(line.substr(38, 16), "abcdefghijklmno ");
  EXPECT_EQ(r.game.state.players[1].name, "abcdefghijklmn");
  EXPECT_EQ(whichScreen(r.pc.display), Screen::question);
}

TEST_F(BadInputs, AHeldTrappedKeyActsOncePerCheckPoint) {
  // Auto-repeat sends a key again and again; a burst of one trapped key between two check
  // points is one press, so a held arrow steps from cell to cell and a held F10 asks once.
  // ("wait 0" holds a step back until the game next waits for a key.)
  struct Case {
    std::string keys;  // at the first board
    int cursorCell;
    int prompts;
  };
  auto held = [](const std::string& key, int times, const std::string& after) {
    std::string burst = "wait 0\nbuffer";
    for (int i = 0; i < times; ++i) burst += " " + key;
    return burst + "\nwait 0\n" + after;
  };
  const std::vector<Case> cases = {
      {held("Right", 7, "key x\n"), 2, 0},
      {held("Down", 9, "key x\n"), 6, 0},
      {"key Right\n" + held("Right", 4, "key x\n"), 3, 0},
      {held("F10", 6, "key n\n"), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    GameRun r(startScript({"Ann", "Bob"}, 1) + c.keys);
    int prompts = 0;
    bool prompting = false;
    r.host.onKeyWait = [&] {
      const bool now = whichScreen(r.pc.display) == Screen::quitPrompt;
      prompts += now && !prompting;
      prompting = now;
    };
    EXPECT_FALSE(r.play());
    EXPECT_EQ(whichScreen(r.pc.display), Screen::board);
    EXPECT_EQ(r.game.state.cursorCell, c.cursorCell);
    EXPECT_EQ(prompts, c.prompts);
  }
}

TEST_F(BadInputs, AHeldAnswerKeyAnswersOnUntilAQuestionThrowsTheRestAway) {
  // Twenty repeats of "a" at the first question: the keyboard keeps 15; one answers, one passes
  // the feedback, the next question throws 10 away before it asks, and the last three answer
  // it and pass its feedback. The third question waits for a key of its own.
  std::string held = "wait 0\nbuffer";
  for (int i = 0; i < 20; ++i) held += " a";
  GameRun r(automatic(held + "\nwait 0\nkey b\n"));
  EXPECT_FALSE(r.play());  // at the third question's feedback
  EXPECT_EQ(r.game.state.totalQuestions, 3);
  EXPECT_EQ(r.game.state.players[1].askedCount, 2);
  EXPECT_EQ(r.game.state.players[1].rightCount, 2);  // every answer is "a" in these files
  EXPECT_EQ(r.row(22).substr(34, 10), "b is wrong");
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

// --- the window closed ---------------------------------------------------------------------------

// Ends the program, as the window's close button does, from the host's wait (or its poll) the
// first time the chosen moment comes; notes any use of the host after that.
class ClosingHost : public ScriptedHost {
 public:
  using Moment = std::function<bool(const Display&, bool delay)>;
  ClosingHost(const std::string& script, Moment moment, bool fromPoll)
      : ScriptedHost(parseScript(script), out_), moment_(std::move(moment)), fromPoll_(fromPoll) {}
  void attach(Display& display, Keyboard& keyboard) override {
    display_ = &display;
    ScriptedHost::attach(display, keyboard);
  }
  void pollEvents() override {
    // Only a changed screen can be a new moment (and telling the screen is slow).
    if (fromPoll_ && display_->generation() != seen_) {
      seen_ = display_->generation();
      maybeClose(false);
    }
    ScriptedHost::pollEvents();
  }
  void waitEvent(std::optional<std::uint64_t> untilTick) override {
    maybeClose(untilTick.has_value());
    ScriptedHost::waitEvent(untilTick);
  }
  bool closed = false;
  int usedAfterClose = 0;

 private:
  void maybeClose(bool delay) {
    if (closed) {
      ++usedAfterClose;
    } else if (moment_(*display_, delay)) {
      closed = true;
      throw ProgramEnd{};
    }
  }
  std::ostringstream out_;
  Moment moment_;
  bool fromPoll_;
  const Display* display_ = nullptr;
  std::uint64_t seen_ = 0;
};

TEST_F(BadInputs, ClosingTheWindowEndsTheGameCleanlyOnEveryScreen) {
  // A gameboard game through every screen it has, one that uses up a level, and an automatic
  // one to its summary.
  const std::string gameboard = startScript({"Ann", "Bob"}, 1) +
                                "key Insert\nkey a\nkey Enter\nkey Enter\nkey F10\nkey n\n"
                                "key F10\nkey y\nkey Enter\n";
  std::string depleting = startScript({"Ann"}, 1);
  for (int i = 0; i < kQuestionsPerLevel - 1; ++i)
    depleting += "key Insert\nkey a\nkey Enter\nkey Enter\nkey F2\n";
  depleting += "key Insert\nkey Enter\nkey Enter\n";
  const std::string automatic =
      startScript({"Ann"}, 2) + "key a\nkey Space\nkey F10\nkey y\nkey Enter\n";
  auto on = [](Screen screen) {
    return [screen](const Display& d, bool) { return whichScreen(d) == screen; };
  };
  struct Case {
    std::string what;
    const std::string& script;
    ClosingHost::Moment moment;
  };
  const std::vector<Case> cases = {
      {"title pause", gameboard,
       [](const Display& d, bool delay) { return delay && d.mode() == ScreenMode::graphics; }},
      {"title", gameboard, on(Screen::title)},
      {"player count", gameboard, on(Screen::playerCount)},
      {"name", gameboard, on(Screen::name)},
      {"menu", gameboard, on(Screen::menu)},
      {"board", gameboard, on(Screen::board)},
      {"question", gameboard, on(Screen::question)},
      {"feedback", gameboard, on(Screen::feedback)},
      {"journey board", gameboard, on(Screen::journey)},
      {"quit prompt", gameboard, on(Screen::quitPrompt)},
      {"scoreboard", gameboard, on(Screen::results)},
      {"used-up level notice", depleting, on(Screen::notice)},
      {"summary", automatic, on(Screen::results)},
  };
  const auto before = folderContents();
  for (const Case& c : cases) {
    for (const bool fromPoll : {false, true}) {
      SCOPED_TRACE(c.what + (fromPoll ? ", from a poll" : ", from a wait"));
      ClosingHost host(c.script, c.moment, fromPoll);
      EXPECT_EQ(runProgram(host), 0);
      EXPECT_TRUE(host.closed);
      EXPECT_EQ(host.usedAfterClose, 0);
      EXPECT_EQ(folderContents(), before);
    }
  }
}

// --- nothing lost --------------------------------------------------------------------------------

TEST_F(BadInputs, AWholeGameLeavesTheFolderAsItWasButForAMissingQuestionFile) {
  fs::remove(categoryFileName(4));
  std::ofstream("notes.txt") << "the players' own file\n";
  auto before = folderContents();
  before[categoryFileName(4)] = "";  // the one change: the missing file, created empty
  std::string automatic = startScript({"Ann", "Bob", "Cy"}, 2);
  for (int i = 0; i < kQuestionsPerGame; ++i)
    automatic += i % 2 ? "key a\nkey Space\n" : "key d\nkey Space\n";
  std::string gameboard = startScript({"Ann"}, 1);
  for (int i = 0; i < 39; ++i) gameboard += "key Insert\nkey a\nkey Enter\nkey Enter\nkey F2\n";
  gameboard += "key Insert\nkey Enter\n";  // the depletion notice
  for (const std::string& script : {automatic + "key Enter\n", gameboard + "key Enter\n"}) {
    GameRun r(script);
    EXPECT_TRUE(r.play());
    EXPECT_GE(r.game.state.totalQuestions, 39);
    EXPECT_EQ(folderContents(), before);
  }
}

}  // namespace
}  // namespace bq
