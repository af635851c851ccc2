/*
 * Gives the game its screen text, keys, waits, random numbers and record files on top of Display,
 * Keyboard and Host. Output goes through one cursor, counted from 1, and one attribute, which
 * printing, clearing and line input share. Blocking calls loop: poll the host, test, then sleep
 * until the host wakes them. Most of them poll through checkPoint, which also runs key handlers,
 * so a handler can act, or throw, in the middle of a wait. File failures come out as FatalError.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace bq {

Console::Console(Display& display, Keyboard& keyboard, Host& host)
    : display_(display), keyboard_(keyboard), host_(host) {}

Console::~Console() {
  closeAllFiles();
}

void Console::resetForMode(std::uint8_t attr) {
  attr_ = attr;
  row_ = 1;
  col_ = 1;
}

void Console::setColor(int fg, std::optional<int> bg) {
  if (display_.mode() == ScreenMode::graphics) {
    attr_ = static_cast<std::uint8_t>(fg & 0x0F);
    // The graphics mode's background is the colour shown for attribute 0.
    if (bg) display_.setPaletteEntry(0, *bg);
    return;
  }
  // Text attributes hold the foreground in bits 0-3, the background in bits 4-6 and blink in bit
  // 7. Colour 30 (yellow plus kBlink) on 1 gives 0x0E | 0x10 | 0x80 = 0x9E. Without bg the old
  // background stays, but blink always follows fg.
  const int back = bg ? (*bg & 0x07) : ((attr_ >> 4) & 0x07);
  attr_ = static_cast<std::uint8_t>((fg & 0x0F) | (back << 4) | ((fg & 0x10) ? 0x80 : 0));
}

void Console::moveCursor(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kColumns);
}

// On the last row the screen moves and row_ does not; readLine relies on that to notice a scroll.
void Console::newLine() {
  col_ = 1;
  if (row_ == kRows) {
    display_.scrollUp(attr_);
  } else {
    ++row_;
  }
}

// The wrap waits for the next character: after the last column col_ is kColumns + 1, so filling
// the bottom row does not scroll it yet.
void Console::putChar(std::uint8_t ch) {
  if (col_ > kColumns) newLine();
  display_.setCell(row_, col_, Cell{ch, attr_});
  ++col_;
}

void Console::printText(std::string_view text, bool lineEnd) {
  // A text that fits on one row but not on the rest of this one starts on the next row.
  const int len = static_cast<int>(text.size());
  // On an 80-column row, ten characters from column 71 end at 80 and stay; from column 72 they
  // would end at 81 and move down.
  if (len > 0 && len <= kColumns && col_ > 1 && col_ + len - 1 > kColumns) newLine();
  for (char c : text) putChar(static_cast<std::uint8_t>(c));
  if (lineEnd) newLine();
}

// The sign's place is a blank for numbers from zero up, and a blank follows: 5 prints as " 5 ", -5
// as "-5 ".
void Console::printNumber(long value, bool lineEnd) {
  std::string s = value < 0 ? "-" : " ";
  s += std::to_string(value < 0 ? -value : value);
  s += ' ';
  printText(s, lineEnd);
}

void Console::printAtColumn(int col) {
  col = std::clamp(col, 1, kColumns);
  // A column already passed is reached on the next row: from column 10, asking for 5 starts a new
  // row and writes four blanks.
  if (col < col_) newLine();
  while (col_ < col) putChar(' ');
}

void Console::clearScreen() {
  display_.clear(attr_);
  row_ = 1;
  col_ = 1;
}

char Key::lower() const {
  if (ch >= 'A' && ch <= 'Z') return static_cast<char>(ch - 'A' + 'a');
  return static_cast<char>(ch);
}

// Never waits: an empty Key means nothing was typed. A press without a character is told by its
// scan code instead.
Key Console::readKey() {
  host_.pollEvents();
  auto k = keyboard_.take();
  if (!k) return {};
  if (k->ch == 0) return Key{0, k->scan};
  return Key{k->ch, 0};
}

void Console::discardTypedAhead(int count) {
  for (int i = 0; i < count; ++i) {
    checkPoint();
    readKey();
  }
}

void Console::idle() {
  host_.waitEvent(std::nullopt);
}

Key Console::waitForKey() {
  for (;;) {
    checkPoint();
    const Key k = readKey();
    if (!k.none()) return k;
    idle();
  }
}

void Console::waitUntilKeyWaiting() {
  for (;;) {
    checkPoint();
    if (keyWaiting()) return;
    idle();
  }
}

// Keys still arrive through pollEvents, but their handlers are left pending until a later
// checkPoint.
void Console::waitUntilKeyWaitingWithoutCheckPoints() {
  for (;;) {
    host_.pollEvents();
    if (keyWaiting()) return;
    idle();
  }
}

// The condition is tested after checkPoint, so a change made by a handler is seen before sleeping.
// The sleep has no deadline; waits for a time belong in delaySeconds.
void Console::waitWhile(const std::function<bool()>& condition) {
  for (;;) {
    checkPoint();
    if (!condition()) return;
    idle();
  }
}

// Enter ends the line, Backspace and Left take back the last character, and Esc takes back all of
// them. line and at grow and shrink together, one place for each character.
std::string Console::readLine(std::string_view prompt) {
  printText(prompt);
  std::string line;
  // Where each echoed character stands, so editing can take it back even across rows.
  std::vector<std::pair<int, int>> at;
  auto removeLast = [&] {
    auto [r, c] = at.back();
    at.pop_back();
    line.pop_back();
    // A row below 1 has scrolled off the top, so there is no cell left to blank.
    if (r >= 1) display_.setCell(r, c, Cell{' ', attr_});
    row_ = std::max(r, 1);
    col_ = c;
  };
  for (;;) {
    display_.showCursor(row_, std::min(col_, kColumns));
    Key k;
    // A key handler run during the wait may throw, as endProgram does; the cursor must not stay on
    // the screen then.
    try {
      k = waitForKey();
    } catch (...) {
      display_.hideCursor();
      throw;
    }
    display_.hideCursor();
    if (k.extended()) {
      if (k.scan == scan::kLeft && !line.empty()) removeLast();
      continue;
    }
    const std::uint8_t ch = k.ch;
    if (ch == '\r') {
      newLine();
      return line;
    }
    if (ch == 8) {
      if (!line.empty()) removeLast();
    } else if (ch == 27) {
      while (!line.empty()) removeLast();
    } else if (ch >= 0x20 && ch != 0x7F && static_cast<int>(line.size()) < kMaxLineLength) {
      // Wraps here, before the place is recorded, so that at holds the cell really written.
      if (col_ > kColumns) {
        const int before = row_;
        newLine();
        if (row_ == before) {
          for (auto& p : at) --p.first;  // the screen scrolled under the line
        }
      }
      at.emplace_back(row_, col_);
      line += static_cast<char>(ch);
      display_.setCell(row_, col_, Cell{ch, attr_});
      ++col_;
    }
  }
}

// Waits nest as a stack, so an OfferedWait must end before the one it was made inside; its end
// tells the host of the outer wait again.
OfferedWait::OfferedWait(Console& console, KeyWait wait) : console_(console) {
  console_.offered_.push_back(std::move(wait));
  console_.host_.waitOffered(console_.offered_.back());
}

OfferedWait::~OfferedWait() {
  console_.offered_.pop_back();
  console_.host_.waitOffered(console_.offeredWait());
}

void Console::retellWait(std::string summary) {
  if (offered_.empty()) return;
  offered_.back().summary = std::move(summary);
  host_.waitOffered(offered_.back());
}

const KeyWait& Console::offeredWait() const {
  static const KeyWait kNothing;
  return offered_.empty() ? kNothing : offered_.back();
}

void Console::setKeyHandler(int trap, Keyboard::Handler handler) {
  keyboard_.setHandler(trap, std::move(handler));
}
void Console::enableKeyTrap(int trap) {
  keyboard_.enableTrap(trap);
}
void Console::disableKeyTrap(int trap) {
  keyboard_.disableTrap(trap);
}
void Console::defineUserKey(int trap, std::uint8_t shifts, std::uint8_t scanCode) {
  keyboard_.defineUserKey(trap, shifts, scanCode);
}

// Polling comes first so that a trapped key arriving now has its handler run at this same point.
void Console::checkPoint() {
  host_.pollEvents();
  keyboard_.runPendingHandlers();
}

void Console::beep() {
  host_.beep();
}

void Console::delaySeconds(double seconds) {
  // Rounds to whole ticks: at 18.2 ticks a second, 0.5 s is 9.1 and becomes 9. Negative times
  // count as 0.
  const auto n = static_cast<long long>(std::nearbyint(seconds * kTicksPerSecond));
  const std::uint64_t target = host_.ticks() + static_cast<std::uint64_t>(std::max(n, 0LL));
  for (;;) {
    checkPoint();
    if (host_.ticks() >= target) return;
    // The host may wake early, for a key say, so the loop checks the clock again.
    host_.waitEvent(target);
  }
}

double Console::timerSeconds() {
  return host_.timeOfDay();
}

double Console::randomUnit() {
  // Keeps the top 53 of 64 bits, as many as a double holds exactly, giving values from 0 up to but
  // not including 1.
  return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

void Console::seedRandom(double seed) {
  // Seeds with the bit pattern, not the rounded value, so 1.0 and 1.5 start different sequences.
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  random_.seed(bits);
}

bool Console::openRecordFile(const std::string& name, int fileNumber, int recordLength) {
  if (files_.count(fileNumber))
    throw FatalError("file number " + std::to_string(fileNumber) + " is already open");
  // The game only reads, so an existing file opens read-only; a missing one is created empty.
  // Only a name that is not there at all is made, and made afresh in the folder: a link planted
  // there, even one to nothing, never has the game create the file it names elsewhere.
  bool created = false;
  // Zeroed so that when lstat fails for another reason than a missing name, S_ISLNK is false and
  // InputFile::open below reports the trouble.
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) {
    const int fd = ::open(name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
      throw FatalError(name + ": cannot be opened or created: " + std::strerror(errno));
    }
    ::close(fd);
    created = true;
  } else if (S_ISLNK(st.st_mode) && ::stat(name.c_str(), &st) != 0 && errno == ENOENT) {
    throw FatalError(name +
                     ": cannot be opened or created: Is a symbolic link to nothing, and no file "
                     "is made through it");
  }
  try {
    files_.emplace(fileNumber, RecordFile{InputFile::open(name), name, recordLength,
                                          std::vector<std::uint8_t>(recordLength, 0)});
  } catch (const FileError& e) {
    throw FatalError(name + ": cannot be opened: " + e.reason());
  }
  return created;
}

// Records count from 1: record 3 of length 128 starts at byte 256. The span views the file's one
// buffer, so the next getRecord on that number overwrites it and closing the file ends it.
std::span<const std::uint8_t> Console::getRecord(int fileNumber, int record) {
  auto it = files_.find(fileNumber);
  if (it == files_.end())
    throw FatalError("file number " + std::to_string(fileNumber) + " is not open");
  RecordFile& rf = it->second;
  std::fill(rf.buffer.begin(), rf.buffer.end(), 0);
  if (record < 1) throw FatalError(rf.name + ": bad record number " + std::to_string(record));
  // Past the end of the file a record reads as zeros.
  try {
    rf.file.readAt(static_cast<std::uint64_t>(record - 1) * rf.length, rf.buffer);
  } catch (const FileError& e) {
    throw FatalError(rf.name + ": cannot be read: " + e.reason());
  }
  return rf.buffer;
}

void Console::closeAllFiles() {
  files_.clear();
}

void Console::endProgram() {
  closeAllFiles();
  throw ProgramEnd{};
}

}  // namespace bq
