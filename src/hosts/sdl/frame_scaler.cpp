#include "hosts/sdl/frame_scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

void blendRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out,
               std::size_t count, std::uint32_t w) {
  // Byte by byte, which compilers turn into 16-bit vector arithmetic: the same sums as
  // blendPixels, each below 65,536.
  const auto keep = static_cast<std::uint16_t>(256 - w);
  const auto weight = static_cast<std::uint16_t>(w);
  const auto* x = reinterpret_cast<const std::uint8_t*>(a);
  const auto* y = reinterpret_cast<const std::uint8_t*>(b);
  auto* z = reinterpret_cast<std::uint8_t*>(out);
  for (std::size_t i = 0; i < count * 4; ++i) {
    z[i] = static_cast<std::uint8_t>(
        static_cast<std::uint16_t>(x[i] * keep + y[i] * weight + 128) >> 8);
  }
}

void toLayout(const Rgba* in, std::uint32_t* out, std::size_t count, const PixelLayout& layout) {
  if constexpr (std::endian::native == std::endian::little) {
    // R, G, B, A in memory is 0xAABBGGRR: the two layouts windows mostly have, done at once.
    if (layout.redShift == 0 && layout.greenShift == 8 && layout.blueShift == 16) {
      for (std::size_t i = 0; i < count; ++i) out[i] = (in[i] & 0x00FFFFFFU) | layout.opaque;
      return;
    }
    if (layout.redShift == 16 && layout.greenShift == 8 && layout.blueShift == 0) {
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t v = in[i];
        out[i] = ((v & 0xFFU) << 16) | (v & 0xFF00U) | ((v >> 16) & 0xFFU) | layout.opaque;
      }
      return;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::array<std::uint8_t, 4> b{};
    std::memcpy(b.data(), &in[i], sizeof in[i]);
    out[i] = (std::uint32_t{b[0]} << layout.redShift) | (std::uint32_t{b[1]} << layout.greenShift) |
             (std::uint32_t{b[2]} << layout.blueShift) | layout.opaque;
  }
}

namespace {

// Each of `count` pixels `factor` times over. The common factors go four pixels at a time where
// the processor has SSE2 (every x86-64 has).
void repeatColumns(const std::uint32_t* row, std::uint32_t* out, std::size_t count, int factor) {
  std::size_t x = 0;
#ifdef __SSE2__
  if (factor == 2 || factor == 3) {
    for (; x + 4 <= count; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      auto* at = reinterpret_cast<__m128i*>(out + x * factor);
      if (factor == 2) {
        _mm_storeu_si128(at, _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(at + 1, _mm_unpackhi_epi32(v, v));
      } else {
        _mm_storeu_si128(at, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
        _mm_storeu_si128(at + 1, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
        _mm_storeu_si128(at + 2, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
      }
    }
  }
#endif
  if (factor == 1) {
    std::memcpy(out, row, count * sizeof *out);
    return;
  }
  for (; x < count; ++x) std::fill_n(out + x * factor, factor, row[x]);
}

}  // namespace

FrameScaler::FrameScaler(int width, int height, PixelLayout layout)
    : layout_(layout),
      columns_(axisTaps(kScreenWidth, width)),
      rows_(axisTaps(kScreenHeight, height)) {
  if (width > 0 && width % kScreenWidth == 0) columnFactor_ = width / kScreenWidth;
  for (auto& row : scaled_) row.resize(columnFactor_ ? kScreenWidth : columns_.size());
}

const std::uint32_t* FrameScaler::scaledRow(ScreenPixels source, int sourceRow) {
  for (int slot = 0; slot < 2; ++slot) {
    if (scaledSource_[slot] == sourceRow) return scaled_[slot].data();
  }
  const int slot = nextSlot_;
  nextSlot_ = 1 - nextSlot_;
  scaledSource_[slot] = sourceRow;
  const Rgba* in = source.data() + static_cast<std::size_t>(sourceRow) * kScreenWidth;
  std::uint32_t* out = scaled_[slot].data();
  if (columnFactor_) {
    toLayout(in, out, kScreenWidth, layout_);
    return out;
  }
  toLayout(in, converted_.data(), kScreenWidth, layout_);
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const Tap& t = columns_[x];
    out[x] = blendPixels(converted_[t.first], converted_[t.second], t.weight);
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
  const std::size_t n = columnFactor_ ? kScreenWidth : columns_.size();
  const std::uint32_t* row = scaledRow(source, t.first);
  if (t.weight != 0) {
    std::uint32_t* into = columnFactor_ ? blended_.data() : out;
    blendRows(row, scaledRow(source, t.second), into, n, t.weight);
    row = into;
  }
  if (columnFactor_ == 0) {
    if (row != out) std::memcpy(out, row, n * sizeof *out);
  } else {
    repeatColumns(row, out, n, columnFactor_);
  }
}

}  // namespace bq
