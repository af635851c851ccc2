#pragma once
// The console services: text, keys and key traps, sound, timing, chance, record files and the
// end of the program. Texts are code page 437 bytes.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/input_file.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/key_wait.h"
#include "platform/keyboard.h"

namespace bq {

// Thrown by endProgram; the program's main catches it and returns 0.
struct ProgramEnd {};

// A failure the program cannot go on from (a file that cannot be read); main reports it.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxLineLength = 255;

// A key as readKey takes it from the buffer: a character (ch), or an extended key (ch 0) by its
// scan code; both 0 when no key was waiting.
struct Key {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;

  bool none() const { return ch == 0 && scan == 0; }
  bool extended() const { return ch == 0 && scan != 0; }
  bool is(char c) const { return ch != 0 && ch == static_cast<std::uint8_t>(c); }
  // A letter key in either case as its small letter, any other key as it is.
  char lower() const;
  // The digit key's value, -1 for any other key.
  int digit() const { return ch >= '0' && ch <= '9' ? ch - '0' : -1; }
};

class Console;

// A key wait's description offered to the host for as long as this lives; the one offered
// before it comes back when it ends, so a prompt over a screen (the quit question) hands the
// screen's wait back when it is answered.
class OfferedWait {
 public:
  OfferedWait(Console& console, KeyWait wait);
  ~OfferedWait();
  OfferedWait(const OfferedWait&) = delete;
  OfferedWait& operator=(const OfferedWait&) = delete;

 private:
  Console& console_;
};

class Console {
 public:
  Console(Display& display, Keyboard& keyboard, Host& host);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Text. Rows and columns from 1.
  void setColor(int fg, std::optional<int> bg = std::nullopt);
  void moveCursor(int row, int col);
  void printText(std::string_view text, bool lineEnd = false);
  void printNumber(long value, bool lineEnd = false);
  void printAtColumn(int col);
  void clearScreen();
  void hideKeyLabels() {}  // the function-key labels are never shown
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_; }
  std::uint8_t textAttr() const { return attr_; }

  // Keys. readKey never waits: a key with none() when nothing is waiting.
  Key readKey();
  bool keyWaiting() const { return keyboard_.keyWaiting(); }
  std::string readLine(std::string_view prompt);

  // Waiting loops whose every pass is a check point and which sleep between passes.
  Key waitForKey();            // polls readKey until it returns a key
  void waitUntilKeyWaiting();  // polls keyWaiting until it is true
  // The same without check points: keys arrive (and the window may be closed), but a trapped
  // key's handler waits for the next check point after it.
  void waitUntilKeyWaitingWithoutCheckPoints();
  // Throws away up to `count` keys typed ahead, each take a check point: what was typed before
  // a question was shown cannot answer it.
  void discardTypedAhead(int count);
  void waitWhile(const std::function<bool()>& condition);

  // What the game waits for, told to the host (see OfferedWait); kind none when nothing is.
  [[nodiscard]] OfferedWait offerWait(KeyWait wait) { return OfferedWait(*this, std::move(wait)); }
  const KeyWait& offeredWait() const;
  // New words for the screen of the wait at hand (a reminder shown), told to the host.
  void retellWait(std::string summary);

  // Key traps.
  void setKeyHandler(int trap, Keyboard::Handler handler);
  void enableKeyTrap(int trap);
  void disableKeyTrap(int trap);
  bool keyTrapEnabled(int trap) const { return keyboard_.trapEnabled(trap); }
  void defineUserKey(int trap, std::uint8_t shifts, std::uint8_t scanCode);
  // Takes in waiting input and runs the handlers of trapped keys that were pressed.
  void checkPoint();

  // Sound, time, chance.
  void beep();
  void delaySeconds(double seconds);
  double timerSeconds();
  double randomUnit();
  void seedRandom(double seed);

  // Record files: record r (from 1) of file n is bytes (r-1)*length to r*length-1. Only a
  // regular file is opened; a missing one is created empty, and then the result is true.
  bool openRecordFile(const std::string& name, int fileNumber, int recordLength);
  std::span<const std::uint8_t> getRecord(int fileNumber, int record);
  void closeAllFiles();

  [[noreturn]] void endProgram();

  Display& display() { return display_; }
  Keyboard& keyboard() { return keyboard_; }
  Host& host() { return host_; }

  // Used by the graphics services when the screen mode changes.
  void resetForMode(std::uint8_t attr);
  void setTextAttr(std::uint8_t attr) { attr_ = attr; }

 private:
  struct RecordFile {
    InputFile file;
    std::string name;
    int length = 0;
    std::vector<std::uint8_t> buffer;
  };

  friend class OfferedWait;
  void newLine();
  void putChar(std::uint8_t ch);
  void idle();

  Display& display_;
  Keyboard& keyboard_;
  Host& host_;
  int row_ = 1;
  int col_ = 1;  // 81 after the last column was written: the next character wraps
  std::uint8_t attr_ = 0x07;
  std::mt19937_64 random_{0};
  std::map<int, RecordFile> files_;
  std::vector<KeyWait> offered_;  // the innermost last
};

}  // namespace bq
