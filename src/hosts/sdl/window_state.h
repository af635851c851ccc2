#pragma once
// The window's size as the player last left it, kept between games in a small file of the
// player's state folder ($XDG_STATE_HOME/bible-quiz/window-size, "WIDTHxHEIGHT"), so that a game
// opens at the size the last one was played at, and needs no memory for a larger window first.

#include <optional>
#include <string>
#include <string_view>

namespace bq {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// Smaller than this, the picture's text can no longer be read.
inline constexpr WindowSize kMinimumWindowSize{320, 240};

// Where the size is kept: under XDG_STATE_HOME when that names an absolute folder, else under
// HOME's .local/state; empty when neither does (the size is then not kept).
std::string windowSizeFile(const char* stateHome, const char* home);

// The size a file holds: "WIDTHxHEIGHT" and a newline at most, each side at least the minimum;
// nothing for anything else.
std::optional<WindowSize> parseWindowSize(std::string_view text);
std::string formatWindowSize(WindowSize size);

// The size kept in the file; nothing when there is none, or it is not a small regular file, or
// it holds anything else. The player did not write it: nothing is said about it.
std::optional<WindowSize> readWindowSize(const std::string& path);

// Keeps the size, making the folders it needs (0700, as the state folder should be). Throws
// FileError when it cannot.
void writeWindowSize(const std::string& path, WindowSize size);

// The remembered size as it fits the desktop: as it was, or made smaller in the same shape when
// the desktop is now smaller; nothing when that would be under the minimum.
std::optional<WindowSize> fitOnDesktop(WindowSize remembered, WindowSize desktop);

}  // namespace bq
