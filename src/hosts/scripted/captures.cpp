#include "hosts/scripted/captures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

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
  display.render(std::span<Rgba, kScreenWidth * kScreenHeight>(frame.data(), frame.size()), true);
  img.pixels.resize(frame.size() * 4);
  std::memcpy(img.pixels.data(), frame.data(), img.pixels.size());
  return img;
}

RgbaImage captureImage4x3(const Display& display) {
  const RgbaImage src = captureImage(display);
  RgbaImage out;
  out.width = kScreenWidth;
  out.height = kScreenWidth * 3 / 4;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  // Linear between the two source rows nearest to each output row's centre.
  for (int y = 0; y < out.height; ++y) {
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

void writeCapture(CaptureKind kind, const std::string& file, const Display& display) {
  switch (kind) {
    case CaptureKind::text:
      writeFileSafely(file, captureText(display));
      break;
    case CaptureKind::png:
      writePng(file, captureImage(display));
      break;
    case CaptureKind::png4x3:
      writePng(file, captureImage4x3(display));
      break;
  }
}

}  // namespace bq
