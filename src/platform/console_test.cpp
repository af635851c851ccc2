/*
 * Drives a Console through a test PC and checks what it leaves behind: characters and attributes
 * on the screen, the cursor, keys still waiting, clock ticks spent and bytes in record files.
 * Input comes either from a script given to the TestPc constructor or from keys pressed straight
 * into the keyboard. Tests build their own TestPc, so no cursor position, colour or open file
 * carries over between them.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "hosts/scripted/test_support.h"

namespace bq {
namespace {

using testing::TestPc;

// Ten characters from column 75 would end at column 84, so the whole text moves to row 4 and the
// end of row 3 stays blank. The 85 characters fit no row, so they are split instead: 10 on row 6
// from column 71, then 75 on row 7.
TEST(ConsolePrint, TextThatDoesNotFitStartsOnTheNextRow) {
  TestPc t;
  t.con().moveCursor(3, 75);
  t.con().printText("abcdefghij");
  EXPECT_EQ(t.row(3).substr(74), "      ");
  EXPECT_EQ(t.row(4).substr(0, 10), "abcdefghij");
  // Over 80 characters it just wraps where it reaches the edge.
  std::string longText(85, 'x');
  t.con().moveCursor(6, 71);
  t.con().printText(longText);
  EXPECT_EQ(t.row(6).substr(70), std::string(10, 'x'));
  EXPECT_EQ(t.row(7).substr(0, 76), std::string(75, 'x') + " ");
}

// After 80 characters the cursor stands past the last column. The line end must then move down
// once, to row 8 column 1, and neither skip a row nor wipe the text already there.
TEST(ConsolePrint, FullRowWithLineEndLeavesTheNextRowAlone) {
  TestPc t;
  t.con().moveCursor(8, 1);
  t.con().printText(std::string(80, '='));
  t.con().moveCursor(7, 1);
  t.con().printText(std::string(80, 'q'), true);
  EXPECT_EQ(t.con().cursorRow(), 8);
  EXPECT_EQ(t.con().cursorCol(), 1);
  EXPECT_EQ(t.row(8), std::string(80, '='));
}

TEST(ConsolePrint, LineEndOnTheLastRowScrollsUp) {
  TestPc t;
  t.con().moveCursor(1, 1);
  t.con().printText("top");
  t.con().moveCursor(25, 1);
  t.con().printText("bottom", true);
  EXPECT_EQ(t.row(24).substr(0, 6), "bottom");
  EXPECT_EQ(t.row(25), std::string(80, ' '));
  EXPECT_EQ(t.row(1).substr(0, 3), "   ");
  EXPECT_EQ(t.con().cursorRow(), 25);
  // Without a line end row 25 can be written up to its end without scrolling.
  t.con().moveCursor(25, 75);
  t.con().printText("edge!!");
  EXPECT_EQ(t.row(25).substr(74), "edge!!");
  EXPECT_EQ(t.row(24).substr(0, 6), "bottom");
}

TEST(ConsolePrint, NumbersHaveASignPlaceAndATrailingBlank) {
  struct Case {
    long value;
    std::string shown;
  };
  // Zero and positive numbers have a blank where a minus would stand, and one blank follows either
  // kind: 100 takes 5 columns, -7 takes 3.
  for (const Case& c :
       {Case{100, " 100 "}, Case{0, " 0 "}, Case{-7, "-7 "}, Case{32767, " 32767 "}}) {
    TestPc t;
    t.con().printText("[");
    t.con().printNumber(c.value);
    t.con().printText("]");
    EXPECT_EQ(t.row(1).substr(0, c.shown.size() + 2), "[" + c.shown + "]");
  }
}

TEST(ConsolePrint, PrintAtColumnMovesForwardOrToTheNextRow) {
  TestPc t;
  t.con().printText("ab");
  t.con().printAtColumn(20);
  t.con().printText("c");
  EXPECT_EQ(t.row(1)[19], 'c');
  t.con().printAtColumn(5);
  t.con().printText("d");
  EXPECT_EQ(t.row(2)[4], 'd');
}

TEST(ConsoleColour, AttributesCarryBackgroundAndBlink) {
  TestPc t;
  // 28 is 16 + 12: the 16 becomes the blink bit 0x80 and 12 stays as the colour, giving 0x8C on
  // background 0. Setting 9 afterwards drops the blink but keeps the background.
  t.con().setColor(28, 0);
  t.con().printText("Q");
  EXPECT_EQ(t.display().cell(1, 1).attr, 0x8C);
  t.con().setColor(9);  // no background: keeps it
  EXPECT_EQ(t.con().textAttr(), 0x09);
  t.con().setColor(14, 1);
  t.con().setColor(15);
  EXPECT_EQ(t.con().textAttr(), 0x1F);
  t.con().clearScreen();
  EXPECT_EQ(t.display().cell(25, 80).attr, 0x1F);
  EXPECT_EQ(t.con().cursorRow(), 1);
}

TEST(ConsoleKeys, ReadKeyGivesACharacterOrAnExtendedKeysScanCode) {
  TestPc t;
  EXPECT_TRUE(t.con().readKey().none());
  t.keyboard().press({'Y', 21, shift::kLeftShift});
  t.keyboard().press({0, scan::kInsert, 0});
  t.keyboard().press({'7', 8, 0});
  const Key letter = t.con().readKey();
  EXPECT_TRUE(letter.is('Y'));
  EXPECT_EQ(letter.lower(), 'y');
  EXPECT_FALSE(letter.extended());
  EXPECT_EQ(letter.digit(), -1);
  const Key insert = t.con().readKey();
  EXPECT_TRUE(insert.extended());
  EXPECT_EQ(insert.scan, scan::kInsert);
  EXPECT_EQ(insert.lower(), '\0');
  EXPECT_EQ(t.con().readKey().digit(), 7);
  EXPECT_TRUE(t.con().readKey().none());
}

TEST(ConsoleKeys, DiscardTypedAheadTakesAtMostItsCount) {
  TestPc t;
  for (char c : std::string("abcde")) t.keyboard().press({static_cast<std::uint8_t>(c), 0, 0});
  t.con().discardTypedAhead(3);
  EXPECT_TRUE(t.con().readKey().is('d'));
  // One key, e, is left, so a count of 10 has to end early instead of waiting for more.
  t.con().discardTypedAhead(10);
  EXPECT_TRUE(t.con().readKey().none());
}

TEST(ConsoleReadLine, EditsWithBackspaceLeftAndEsc) {
  struct Case {
    std::string keys;
    std::string line;
  };
  // Left rubs out like Backspace: Ann loses two letters to become A, and na makes it Ana. Esc
  // empties the line. Rubbing out in an empty line does nothing, and Up and F3 leave no character
  // behind.
  const std::vector<Case> cases = {
      {"type Anna\nkey Enter\n", "Anna"},
      {"type Annx\nkey Backspace\ntype a\nkey Enter\n", "Anna"},
      {"type Ann\nkey Left\nkey Left\ntype na\nkey Enter\n", "Ana"},
      {"type Bob\nkey Esc\ntype  Jo Ann\nkey Enter\n", " Jo Ann"},
      {"key Backspace\nkey Left\ntype é\nkey Enter\n", "\x82"},
      {"key Up\nkey F3\ntype x\nkey Enter\n", "x"},
  };
  for (const Case& c : cases) {
    TestPc t(c.keys);
    t.con().moveCursor(12, 1);
    EXPECT_EQ(t.con().readLine("Name? "), c.line) << c.keys;
    EXPECT_EQ(t.row(12).substr(0, 6 + c.line.size() + 1), "Name? " + c.line + " ") << c.keys;
    EXPECT_EQ(t.con().cursorRow(), 13);
    EXPECT_EQ(t.con().cursorCol(), 1);
  }
}

TEST(ConsoleReadLine, TakesAtMost255CharactersAcrossRows) {
  TestPc t("type " + std::string(300, 'z') + "\nkey Enter\n");
  t.con().moveCursor(1, 1);
  const std::string line = t.con().readLine("> ");
  EXPECT_EQ(line, std::string(255, 'z'));
  EXPECT_EQ(t.row(4).substr(0, 17), std::string(17, 'z'));  // 2 + 255 = 3 rows and 17
  EXPECT_EQ(t.row(4)[17], ' ');
}

TEST(ConsoleTime, DelayCountsClockTicksRoundedToNearest) {
  struct Case {
    double seconds;
    std::uint64_t ticks;
  };
  // At the PC's rate of about 18.2 ticks a second, 1.3 seconds are 23.66 ticks and 0.2 are 3.64;
  // both would come out one lower if the fraction were cut off.
  for (Case c : {Case{1, 18}, Case{1.3, 24}, Case{2, 36}, Case{0.2, 4}, Case{0, 0}}) {
    TestPc t;
    t.con().delaySeconds(c.seconds);
    EXPECT_EQ(t.host.ticks(), c.ticks) << c.seconds;
  }
}

TEST(ConsoleTime, TimeOfDayComesFromTheScript) {
  TestPc t("time 13:45:10\n");
  EXPECT_DOUBLE_EQ(t.con().timerSeconds(), 13 * 3600 + 45 * 60 + 10);
  t.con().delaySeconds(2);
  // The delay is 36 whole ticks, about 1.98 seconds, so the clock can't show exactly 2 more; 0.06
  // allows for roughly one tick.
  EXPECT_NEAR(t.con().timerSeconds(), 13 * 3600 + 45 * 60 + 12, 0.06);
}

TEST(ConsoleRandom, UnitIntervalAndReproducibleFromTheSeed) {
  TestPc a, b;
  a.con().seedRandom(49510.5);
  b.con().seedRandom(49510.5);
  for (int i = 0; i < 1000; ++i) {
    const double r = a.con().randomUnit();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
    EXPECT_EQ(r, b.con().randomUnit());
  }
}

TEST(ConsoleBeep, ReturnsAtOnceAndIsCounted) {
  TestPc t;
  t.con().beep();
  t.con().beep();
  EXPECT_EQ(t.host.beeps(), 2);
  EXPECT_EQ(t.host.ticks(), 0u);
}

// Removes the file on construction, so one left by a broken-off run can't change the result, and
// again on destruction. Declared before the TestPc, it is destroyed after it, when the console is
// gone.
struct TempFile {
  std::string path;
  explicit TempFile(std::string p) : path(std::move(p)) { std::remove(path.c_str()); }
  ~TempFile() { std::remove(path.c_str()); }
};

TEST(ConsoleRecordFiles, RecordsByNumberZerosPastTheEnd) {
  TempFile f("records.test");
  {
    std::ofstream out(f.path, std::ios::binary);
    for (int r = 0; r < 3; ++r) out << std::string(5, static_cast<char>('a' + r));
    out << "xy";  // part of a fourth record
  }
  TestPc t;
  t.con().openRecordFile(f.path, 2, 5);
  auto text = [&](int r) {
    auto rec = t.con().getRecord(2, r);
    return std::string(rec.begin(), rec.end());
  };
  // Record 4 covers bytes 15 to 19 of a 17-byte file, so three zeros fill it up; record 9 would
  // start at byte 40 and is all zeros.
  EXPECT_EQ(text(3), "ccccc");
  EXPECT_EQ(text(1), "aaaaa");
  EXPECT_EQ(text(4), std::string("xy\0\0\0", 5));
  EXPECT_EQ(text(9), std::string(5, '\0'));
  t.con().closeAllFiles();
}

TEST(ConsoleRecordFiles, MissingFileIsCreatedEmpty) {
  TempFile f("created.test");
  TestPc t;
  t.con().openRecordFile(f.path, 1, 214);
  EXPECT_EQ(t.con().getRecord(1, 1).size(), 214u);
  std::ifstream in(f.path, std::ios::binary | std::ios::ate);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(in.tellg(), 0);
}

TEST(ConsoleRecordFiles, FileThatCannotBeCreatedIsAnErrorNamingIt) {
  TestPc t;
  try {
    t.con().openRecordFile("no-such-dir/cat9.dat", 1, 214);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-dir/cat9.dat"), std::string::npos);
  }
}

TEST(ConsoleEnd, EndProgramUnwindsAndClosesFiles) {
  TempFile f("end.test");
  TestPc t;
  t.con().openRecordFile(f.path, 1, 10);
  EXPECT_THROW(t.con().endProgram(), ProgramEnd);
  // The file must be closed by the time ProgramEnd leaves endProgram, so its number no longer
  // gives a record.
  EXPECT_THROW(t.con().getRecord(1, 1), FatalError);
}

}  // namespace
}  // namespace bq
