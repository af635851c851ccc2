#include "hosts/sdl/frame_scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace bq {

std::vector<Tap> axisTaps(int source, int target) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(target, 0)));
  if (source <= 0 || target <= 0) return taps;
  const std::int64_t factor = std::max(1, (target + source - 1) / source);
  const std::int64_t enlarged = factor * source;
  for (int d = 0; d < target; ++d) {
    // The window pixel's centre in the enlarged picture, in 256ths, less half a pixel.
    std::int64_t at = std::max<std::int64_t>(
        0, ((2 * d + 1) * enlarged * 256) / (2 * static_cast<std::int64_t>(target)) - 128);
    if (at >= (enlarged - 1) * 256) at = (enlarged - 1) * 256;
    const std::int64_t i = at / 256;
    Tap& t = taps[static_cast<std::size_t>(d)];
    t.first = static_cast<std::uint16_t>(i / factor);
    t.second = static_cast<std::uint16_t>(std::min(i + 1, enlarged - 1) / factor);
    t.weight = t.first == t.second ? 0 : static_cast<std::uint16_t>(at % 256);
  }
  return taps;
}

std::uint32_t toLayout(Rgba pixel, const PixelLayout& layout) {
  std::array<std::uint8_t, 4> b{};
  std::memcpy(b.data(), &pixel, sizeof pixel);
  return (std::uint32_t{b[0]} << layout.redShift) | (std::uint32_t{b[1]} << layout.greenShift) |
         (std::uint32_t{b[2]} << layout.blueShift) | layout.opaque;
}

FrameScaler::FrameScaler(int width, int height, PixelLayout layout)
    : layout_(layout),
      columns_(axisTaps(kScreenWidth, width)),
      rows_(axisTaps(kScreenHeight, height)) {
  wholeColumns_ =
      std::all_of(columns_.begin(), columns_.end(), [](const Tap& t) { return t.weight == 0; });
  for (auto& row : scaled_) row.resize(columns_.size());
}

const std::uint32_t* FrameScaler::scaledRow(ScreenPixels source, int sourceRow) {
  for (int slot = 0; slot < 2; ++slot) {
    if (scaledSource_[slot] == sourceRow) return scaled_[slot].data();
  }
  const int slot = nextSlot_;
  nextSlot_ = 1 - nextSlot_;
  scaledSource_[slot] = sourceRow;
  const Rgba* in = source.data() + static_cast<std::size_t>(sourceRow) * kScreenWidth;
  for (int x = 0; x < kScreenWidth; ++x) converted_[x] = toLayout(in[x], layout_);
  std::uint32_t* out = scaled_[slot].data();
  const std::size_t n = columns_.size();
  if (wholeColumns_) {
    for (std::size_t x = 0; x < n; ++x) out[x] = converted_[columns_[x].first];
  } else {
    for (std::size_t x = 0; x < n; ++x) {
      const Tap& t = columns_[x];
      out[x] = blendPixels(converted_[t.first], converted_[t.second], t.weight);
    }
  }
  return out;
}

void FrameScaler::scale(ScreenPixels source, std::uint8_t* target, int pitch, int firstY,
                        int endY) {
  sourceChanged();
  firstY = std::clamp(firstY, 0, height());
  endY = std::clamp(endY, firstY, height());
  for (int y = firstY; y < endY; ++y) {
    scaleRow(source,
             reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * pitch), y);
  }
}

void FrameScaler::scaleRow(ScreenPixels source, std::uint32_t* out, int y) {
  const Tap& t = rows_[y];
  const std::size_t n = columns_.size();
  const std::uint32_t* a = scaledRow(source, t.first);
  if (t.weight == 0) {
    std::memcpy(out, a, n * sizeof *out);
    return;
  }
  const std::uint32_t* b = scaledRow(source, t.second);
  for (std::size_t x = 0; x < n; ++x) out[x] = blendPixels(a[x], b[x], t.weight);
}

}  // namespace bq
