#pragma once
// What the game waits for at a key wait, in the game's own words, for the hosts: the kind of
// wait, the keys it takes with a label for each, and where on the screen a choice stands. The
// game builds one beside each screen and offers it through the console while it waits; a host
// may turn it into buttons and taps (the web page) or ignore it (the window). It carries no
// rule: a host presses the keys it names, and the game does the rest. Texts are code page 437.

#include <string>
#include <vector>

#include "platform/pc_keys.h"

namespace bq {

enum class WaitKind : std::uint8_t {
  none,    // the game is not waiting for a key (drawing, a delay)
  anyKey,  // "Press any key": every key does the same
  choice,  // one of a few keys (1-3, 1 or 2, a-d, y or n)
  name,    // a line typed and ended with Enter
  board,   // the gameboard: cursor keys, take a question, new round
};

// A key the wait takes and what a button for it says ("2 players", "Take this question").
struct WaitKey {
  PcKey key = PcKey::none;
  std::string label;
};

// Text cells of the screen, rows and columns from 1 (the same grid in both modes).
struct ScreenArea {
  int row = 1;
  int column = 1;
  int rows = 1;
  int columns = 1;
};

// A place on the screen that stands for a choice: an answer's line, a square of the board.
struct WaitTarget {
  ScreenArea area;
  std::string label;
  // The keys that choose it, one for each wait from now on: an answer's letter, or the cursor
  // keys that bring the board's box to a square, or the pick key on the square that has it.
  std::vector<PcKey> keys;
};

struct KeyWait {
  WaitKind kind = WaitKind::none;
  std::vector<WaitKey> keys;
  std::vector<WaitTarget> targets;
  // The target the game has selected now (the board's square under the box); -1 for none.
  int selected = -1;
  // For a name: whose name is asked ("Player two's first name").
  std::string prompt;
  // What the screen shows, in plain words, for a player who cannot see it; empty until told.
  std::string summary;
};

// "Press any key": one button, which presses Enter.
inline KeyWait anyKeyWait(std::string label) {
  KeyWait w;
  w.kind = WaitKind::anyKey;
  w.keys = {{PcKey::enter, std::move(label)}};
  return w;
}

// The wait with the words of its screen.
inline KeyWait withWords(KeyWait wait, std::string summary) {
  wait.summary = std::move(summary);
  return wait;
}

inline KeyWait choiceWait(std::vector<WaitKey> keys) {
  KeyWait w;
  w.kind = WaitKind::choice;
  w.keys = std::move(keys);
  return w;
}

}  // namespace bq
