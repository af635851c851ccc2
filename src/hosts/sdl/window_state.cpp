#include "hosts/sdl/window_state.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>

#include "files/input_file.h"
#include "files/output_file.h"

namespace bq {

namespace {

constexpr const char* kFolder = "bible-quiz";
constexpr const char* kFileName = "window-size";
// "16384x16384\n" and a little room: anything longer is not ours.
constexpr std::size_t kLargestFile = 32;
// Larger than any desktop; a number beyond it is nonsense, not a size to shrink.
constexpr int kLargestSide = 16384;

bool absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

// One side: decimal digits only, no sign, no blanks.
std::optional<int> side(std::string_view digits) {
  if (digits.empty() || digits.size() > 5 || digits.front() == '0') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value > kLargestSide)
    return std::nullopt;
  return value;
}

// mkdir -p with the state folder's mode; one made by someone else keeps its own.
void makeFolders(const std::filesystem::path& folder) {
  std::filesystem::path made;
  for (const auto& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      throw FileError(made.string(), systemReason(errno));
  }
}

}  // namespace

std::string windowSizeFile(const char* stateHome, const char* home) {
  std::filesystem::path folder;
  // A relative XDG_STATE_HOME is invalid and ignored, as the XDG base directories say.
  if (absolute(stateHome)) {
    folder = stateHome;
  } else if (absolute(home)) {
    folder = std::filesystem::path(home) / ".local" / "state";
  } else {
    return {};
  }
  return (folder / kFolder / kFileName).string();
}

std::optional<WindowSize> parseWindowSize(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = side(text.substr(0, x));
  const auto height = side(text.substr(x + 1));
  if (!width || !height || *width < kMinimumWindowSize.width || *height < kMinimumWindowSize.height)
    return std::nullopt;
  return WindowSize{*width, *height};
}

std::string formatWindowSize(WindowSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height) + "\n";
}

std::optional<WindowSize> readWindowSize(const std::string& path) {
  try {
    return parseWindowSize(readWholeFile(path, kLargestFile, "the window's size"));
  } catch (const FileError&) {
    return std::nullopt;
  }
}

void writeWindowSize(const std::string& path, WindowSize size) {
  makeFolders(std::filesystem::path(path).parent_path());
  writeFileSafely(path, formatWindowSize(size));
}

std::optional<WindowSize> fitOnDesktop(WindowSize remembered, WindowSize desktop) {
  if (remembered.width <= desktop.width && remembered.height <= desktop.height) return remembered;
  // The larger shrink of the two keeps the shape; whole pixels, rounded down, stay inside.
  const double scale = std::min(static_cast<double>(desktop.width) / remembered.width,
                                static_cast<double>(desktop.height) / remembered.height);
  const WindowSize fitted{static_cast<int>(remembered.width * scale),
                          static_cast<int>(remembered.height * scale)};
  if (fitted.width < kMinimumWindowSize.width || fitted.height < kMinimumWindowSize.height)
    return std::nullopt;
  return fitted;
}

}  // namespace bq
