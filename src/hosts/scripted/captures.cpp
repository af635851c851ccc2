/*
 * Turns the display's state into text or pixels and writes the result as a file. writeCapture
 * joins folder and name, has checkReplaceable judge whatever already stands at that path, and only
 * then builds the content and hands it to the file writers. An earlier capture is known by its
 * shape alone, so captureText and isTextCapture describe the same layout and have to change
 * together, as do the picture sizes and isPngCapture.
 */
#include "hosts/scripted/captures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

#include "files/input_file.h"
#include "files/output_file.h"
#include "platform/display.h"
#include "records/cp437.h"

namespace bq {

std::string captureText(const Display& display) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) appendUtf8(out, cp437ToUnicode(display.cell(r, c).ch));
    out += '\n';
  }
  out += '\n';
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      // Two digits and the terminating NUL. The padding turns attribute 7 into "07", so the digits
      // of column c start at offset 2 * (c - 1).
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", display.cell(r, c).attr);
      out += hex;
    }
    out += '\n';
  }
  return out;
}

RgbaImage captureImage(const Display& display) {
  RgbaImage img;
  img.width = kScreenWidth;
  img.height = kScreenHeight;
  std::vector<Rgba> frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  // The span has a fixed extent, so the frame must hold exactly that many pixels.
  display.render(std::span<Rgba, kScreenWidth * kScreenHeight>(frame.data(), frame.size()), true);
  img.pixels.resize(frame.size() * 4);
  // Copies whole pixels as bytes, which relies on Rgba being four bytes in the channel order of
  // RgbaImage.
  std::memcpy(img.pixels.data(), frame.data(), img.pixels.size());
  return img;
}

// Stretches the picture in height only, from 640x350 to 640x480; each output pixel mixes two
// source pixels of its own column.
RgbaImage captureImage4x3(const Display& display) {
  const RgbaImage src = captureImage(display);
  RgbaImage out;
  out.width = kScreenWidth;
  out.height = kScreenWidth * 3 / 4;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  // Linear between the two source rows nearest to each output row's centre.
  for (int y = 0; y < out.height; ++y) {
    // Row 1 gives 1.5 * 350 / 480 - 0.5 = 0.594: rows 0 and 1, with 59% of row 1. Row 0 gives
    // -0.135, which the clamps turn into source row 0 unmixed; at the bottom y0 and y1 are both
    // row 349.
    const double sy = (y + 0.5) * src.height / out.height - 0.5;
    const int y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, src.height - 1);
    const int y1 = std::min(y0 + 1, src.height - 1);
    const double f = std::clamp(sy - y0, 0.0, 1.0);
    for (int x = 0; x < out.width; ++x) {
      for (int ch = 0; ch < 4; ++ch) {
        const double a = src.pixels[(static_cast<std::size_t>(y0) * src.width + x) * 4 + ch];
        const double b = src.pixels[(static_cast<std::size_t>(y1) * src.width + x) * 4 + ch];
        out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4 + ch] =
            static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
      }
    }
  }
  return out;
}

namespace {

constexpr std::size_t kTextRows = 25;
// Two digits for each of the kColumns cells that captureText writes.
constexpr std::size_t kAttributeDigits = 160;

bool isTextCapture(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return false;  // a capture ends its last line
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // 51 lines: characters in 0 to 24, the empty one at 25, attributes from 26 on.
  if (lines.size() != 2 * kTextRows + 1 || !lines[kTextRows].empty()) return false;
  for (std::size_t r = 0; r < kTextRows; ++r) {
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): the two bytes
    // of "é" count once.
    const auto chars = std::count_if(lines[r].begin(), lines[r].end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    const std::string_view attrs = lines[kTextRows + 1 + r];
    if (chars != kColumns || attrs.size() != kAttributeDigits ||
        attrs.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool isPngCapture(std::string_view head) {
  // The length is given because the literal holds zero bytes, at the first of which a string_view
  // would otherwise end.
  constexpr std::string_view kStart("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  if (head.size() < 26 || !head.starts_with(kStart)) return false;
  auto word = [&](std::size_t at) {
    std::uint32_t v = 0;
    // PNG stores numbers with the high byte first: 00 00 02 80 is 640. Without the cast, a byte
    // from 0x80 up could be sign-extended and spoil the bytes above it.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
    return v;
  };
  const std::uint32_t width = word(16);
  const std::uint32_t height = word(20);
  // Either height passes for either picture kind, so a png capture may replace a png4x3 one and
  // the reverse. Depth 8 and colour type 6 mean 8-bit RGBA.
  return width == kScreenWidth && (height == kScreenHeight || height == kScreenWidth * 3 / 4) &&
         head[24] == 8 && head[25] == 6;
}

// Enough for any text capture, and for a PNG file's header.
constexpr std::size_t kMostCaptureHead = 16384;

// Throws FileError unless the file may be replaced by a capture of this kind.
void checkReplaceable(CaptureKind kind, const std::string& path) {
  struct stat st {};
  // lstat describes a link itself, not its target, which the link test below depends on. Only a
  // missing file counts as free to write; another error refuses the path.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return;
    throw FileError(path, systemReason(errno));
  }
  if (S_ISLNK(st.st_mode)) {
    throw FileError(path, "Is a symbolic link: a capture is never written through one");
  }
  if (const char* why = notRegularReason(st.st_mode)) throw FileError(path, why);
  if ((st.st_mode & 0111) != 0) {
    throw FileError(path, "Is an executable: a capture never replaces one");
  }
  struct stat self {};
  // Device and inode together identify a file, whatever path or hard link leads to it.
  if (::stat("/proc/self/exe", &self) == 0 && self.st_dev == st.st_dev &&
      self.st_ino == st.st_ino) {
    throw FileError(path, "Is this program itself");
  }
  // The path may have changed since lstat: O_NOFOLLOW fails on a link, and O_NONBLOCK keeps the
  // open from hanging on a pipe.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, systemReason(errno));
  // A text capture needs at most 25 * 241 + 1 + 25 * 161 = 10,051 bytes, at three UTF-8 bytes a
  // character.
  std::string head(kMostCaptureHead + 1, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Zero bytes left in the buffer would look like a last line without its end, and isTextCapture
  // would refuse a good capture.
  head.resize(got);
  const bool earlier = kind == CaptureKind::text ? isTextCapture(head) : isPngCapture(head);
  if (!earlier) {
    throw FileError(path, kind == CaptureKind::text
                              ? "Is not an earlier text capture (25 rows, an empty line, 25 rows "
                                "of attributes): it is left as it is"
                              : "Is not an earlier PNG capture (a 640x350 or 640x480 RGBA "
                                "picture): it is left as it is");
  }
}

}  // namespace

// The name is joined to the folder as it is, so it must have passed captureNameProblem first.
void writeCapture(CaptureKind kind, const CapturePlace& place, const std::string& name,
                  const Display& display) {
  const std::string path = place.folder + "/" + name;
  checkReplaceable(kind, path);
  WriteRules rules;
  // checkReplaceable does not look at the inputs; they reach the writer through these rules.
  rules.inputs = place.inputs;
  rules.mode = 0644;
  switch (kind) {
    case CaptureKind::text:
      writeFileSafely(path, captureText(display), rules);
      break;
    case CaptureKind::png:
      writePng(path, captureImage(display), rules);
      break;
    case CaptureKind::png4x3:
      writePng(path, captureImage4x3(display), rules);
      break;
  }
}

}  // namespace bq
