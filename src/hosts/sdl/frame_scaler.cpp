#include "hosts/sdl/frame_scaler.h"

#include <algorithm>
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

namespace {

void blendRowsPlain(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out,
                    std::size_t count, std::uint32_t w) {
  for (std::size_t i = 0; i < count; ++i) out[i] = blendPixels(a[i], b[i], w);
}

void blendColumnsPlain(const std::uint32_t* row, std::span<const Tap> taps, std::uint32_t* out,
                       std::size_t from = 0) {
  for (std::size_t x = from; x < taps.size(); ++x) {
    out[x] = blendPixels(row[taps[x].first], row[taps[x].second], taps[x].weight);
  }
}

#ifdef __SSE2__
// Two pixels' channels as eight 16-bit lanes, blended as blendPixels does: each sum stays below
// 65,536 since keep + weight = 256.
__m128i blendLanes(__m128i a, __m128i b, __m128i keep, __m128i weight) {
  const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, weight));
  return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

// Four pixels a and b, blended with the weights of pixels 0-1 (low) and 2-3 (high), each weight
// repeated over its pixel's four lanes.
__m128i blendFour(__m128i a, __m128i b, __m128i weightLow, __m128i weightHigh) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i whole = _mm_set1_epi16(256);
  const __m128i low = blendLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                                 _mm_sub_epi16(whole, weightLow), weightLow);
  const __m128i high = blendLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                  _mm_sub_epi16(whole, weightHigh), weightHigh);
  return _mm_packus_epi16(low, high);
}

__m128i load(const std::uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
void store(std::uint32_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

void blendRowsSse2(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out,
                   std::size_t count, std::uint32_t w) {
  const __m128i weight = _mm_set1_epi16(static_cast<std::int16_t>(w));
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4)
    store(out + i, blendFour(load(a + i), load(b + i), weight, weight));
  blendRowsPlain(a + i, b + i, out + i, count - i, w);
}

void blendColumnsSse2(const std::uint32_t* row, std::span<const Tap> taps, std::uint32_t* out) {
  std::size_t x = 0;
  for (; x + 4 <= taps.size(); x += 4) {
    const Tap* t = taps.data() + x;
    const __m128i a =
        _mm_setr_epi32(static_cast<int>(row[t[0].first]), static_cast<int>(row[t[1].first]),
                       static_cast<int>(row[t[2].first]), static_cast<int>(row[t[3].first]));
    const __m128i b =
        _mm_setr_epi32(static_cast<int>(row[t[0].second]), static_cast<int>(row[t[1].second]),
                       static_cast<int>(row[t[2].second]), static_cast<int>(row[t[3].second]));
    // w0 w1 w2 w3 -> w0 w0 w1 w1 w2 w2 w3 w3 -> each weight four times.
    const __m128i weights = _mm_setr_epi16(
        static_cast<std::int16_t>(t[0].weight), static_cast<std::int16_t>(t[1].weight),
        static_cast<std::int16_t>(t[2].weight), static_cast<std::int16_t>(t[3].weight), 0, 0, 0, 0);
    const __m128i pairs = _mm_unpacklo_epi16(weights, weights);
    store(out + x,
          blendFour(a, b, _mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs)));
  }
  blendColumnsPlain(row, taps, out, x);
}

#endif

}  // namespace

void blendRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out,
               std::size_t count, std::uint32_t w, RowPath path) {
#ifdef __SSE2__
  if (path == RowPath::fastest) return blendRowsSse2(a, b, out, count, w);
#endif
  (void)path;
  blendRowsPlain(a, b, out, count, w);
}

void blendColumns(const std::uint32_t* row, std::span<const Tap> taps, std::uint32_t* out,
                  RowPath path) {
#ifdef __SSE2__
  if (path == RowPath::fastest) return blendColumnsSse2(row, taps, out);
#endif
  (void)path;
  blendColumnsPlain(row, taps, out);
}

namespace {

// Copies a row into the window with stores that go past the caches: a frame larger than them
// would otherwise be read into them first, and then written out again. Only whole cache lines
// are streamed; the row's partial lines at either end are stored as usual.
void streamRow(const std::uint32_t* row, std::uint32_t* out, std::size_t count) {
  std::size_t x = 0;
#ifdef __SSE2__
  constexpr std::size_t kLine = 64 / sizeof *out;
  while (x < count && reinterpret_cast<std::uintptr_t>(out + x) % 64 != 0) ++x;
  std::memcpy(out, row, x * sizeof *out);
  for (; x + kLine <= count; x += kLine) {
    for (std::size_t i = x; i < x + kLine; i += 4) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)));
    }
  }
#endif
  std::memcpy(out + x, row + x, (count - x) * sizeof *out);
}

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

FrameScaler::FrameScaler(int width, int height)
    : columns_(axisTaps(kScreenWidth, width)), rows_(axisTaps(kScreenHeight, height)) {
  if (width > 0 && width % kScreenWidth == 0) columnFactor_ = width / kScreenWidth;
  streamed_.resize(columns_.size());
  if (!columnFactor_) {
    for (auto& row : scaled_) row.resize(columns_.size());
  }
}

const std::uint32_t* FrameScaler::scaledRow(ScreenPixels source, int sourceRow) {
  const std::uint32_t* in = source.data() + static_cast<std::size_t>(sourceRow) * kScreenWidth;
  if (columnFactor_) return in;
  for (int slot = 0; slot < 2; ++slot) {
    if (scaledSource_[slot] == sourceRow) return scaled_[slot].data();
  }
  // A row like the one scaled last (a blank line, the inside of a box) scales to the same
  // pixels: comparing costs a fraction of blending its columns.
  const int last = 1 - nextSlot_;
  if (scaledSource_[last] >= 0 &&
      std::memcmp(in, source.data() + static_cast<std::size_t>(scaledSource_[last]) * kScreenWidth,
                  kScreenWidth * sizeof *in) == 0) {
    scaledSource_[last] = sourceRow;
    return scaled_[last].data();
  }
  const int slot = nextSlot_;
  nextSlot_ = 1 - nextSlot_;
  scaledSource_[slot] = sourceRow;
  std::uint32_t* out = scaled_[slot].data();
  blendColumns(in, columns_, out);
  return out;
}

void FrameScaler::scale(ScreenPixels source, std::uint8_t* target, int pitch, int firstY,
                        int endY) {
  sourceChanged();
  firstY = std::clamp(firstY, 0, height());
  endY = std::clamp(endY, firstY, height());
  const bool streamed = static_cast<std::size_t>(std::max(pitch, 0)) * height() > kStreamedBytes;
  for (int y = firstY; y < endY; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * pitch);
    if (!streamed) {
      scaleRow(source, out, y);
    } else {
      scaleRow(source, streamed_.data(), y);
      streamRow(streamed_.data(), out, streamed_.size());
    }
  }
#ifdef __SSE2__
  // The streamed stores reach memory before the display server is told to read it.
  if (streamed) _mm_sfence();
#endif
}

void FrameScaler::scaleRow(ScreenPixels source, std::uint32_t* out, int y) {
  const Tap& t = rows_[y];
  const std::size_t n = columnFactor_ ? kScreenWidth : columns_.size();
  const std::uint32_t* row = scaledRow(source, t.first);
  const std::uint32_t* second = t.weight != 0 ? scaledRow(source, t.second) : row;
  // Two rows alike blend to either of them.
  if (second != row && std::memcmp(row, second, n * sizeof *row) != 0) {
    std::uint32_t* into = columnFactor_ ? blended_.data() : out;
    blendRows(row, second, into, n, t.weight);
    row = into;
  }
  if (columnFactor_ == 0) {
    if (row != out) std::memcpy(out, row, n * sizeof *out);
  } else {
    repeatColumns(row, out, n, columnFactor_);
  }
}

}  // namespace bq
