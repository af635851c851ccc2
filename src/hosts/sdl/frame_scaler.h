#pragma once
// The emulated screen scaled to the window in one pass, looking as it did on a PC monitor: the
// 640x350 picture enlarged by the smallest whole factor that reaches the window, then sampled
// smoothly at the window's pixels. Pixels stay sharp; only where a window pixel falls across
// the seam of two source pixels are they blended. For a 4:3 window at a multiple of 640 wide
// the columns are whole copies, and only rows are blended. No SDL here: the window host hands
// it the window's own pixels.

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/display.h"

namespace bq {

// One window pixel along an axis takes from two neighbouring source pixels, `weight` 256ths of
// the second.
struct Tap {
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  std::uint16_t weight = 0;
};

// The taps of `target` window pixels over `source` pixels: the source enlarged `factor` times
// (the smallest whole factor reaching the target), sampled at the window pixels' centres.
std::vector<Tap> axisTaps(int source, int target);

// Two packed pixels blended channel by channel, each (a * (256 - w) + b * w + 128) / 256.
inline std::uint32_t blendPixels(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t keep = 256 - w;
  const std::uint32_t lowPair =
      (((a & 0x00FF00FFU) * keep + (b & 0x00FF00FFU) * w + 0x00800080U) >> 8) & 0x00FF00FFU;
  const std::uint32_t highPair =
      ((((a >> 8) & 0x00FF00FFU) * keep + ((b >> 8) & 0x00FF00FFU) * w + 0x00800080U) >> 8) &
      0x00FF00FFU;
  return lowPair | (highPair << 8);
}

// The row operations below have a plain path, for any processor, and a vector path where the
// processor has SSE2 (every x86-64 has), which is the default: the shipped -O2 build vectorises
// none of them by itself. Both give the same bytes.
enum class RowPath { plain, fastest };

// `count` pixels of two rows blended as blendPixels does, with weight w of 1-255.
void blendRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out,
               std::size_t count, std::uint32_t w, RowPath path = RowPath::fastest);

// One row scaled across: out[x] blends row[taps[x].first] and row[taps[x].second].
void blendColumns(const std::uint32_t* row, std::span<const Tap> taps, std::uint32_t* out,
                  RowPath path = RowPath::fastest);

// The emulated screen's pixels, rendered in the window's own layout.
using ScreenPixels = std::span<const std::uint32_t, kScreenWidth * kScreenHeight>;

class FrameScaler {
 public:
  // The picture fills width x height window pixels.
  FrameScaler(int width, int height);

  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }
  // True when window row y shows any of the source rows.
  bool showsAny(int y, const std::bitset<kScreenHeight>& sourceRows) const {
    return sourceRows[rows_[y].first] || sourceRows[rows_[y].second];
  }
  // Draws window rows [firstY, endY) into `target`, the picture's top-left pixel in rows of
  // `pitch` bytes.
  void scale(ScreenPixels source, std::uint8_t* target, int pitch, int firstY, int endY);
  // Draws window row y into `out`, width() pixels; call sourceChanged first when the source
  // picture changed since the last row drawn.
  void sourceChanged() { scaledSource_ = {-1, -1}; }
  void scaleRow(ScreenPixels source, std::uint32_t* out, int y);

 private:
  // A source row scaled across (with whole columns, the row itself), kept for the next row.
  const std::uint32_t* scaledRow(ScreenPixels source, int sourceRow);

  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  // The width a whole multiple of the screen's: each source pixel becomes this many columns,
  // so rows are blended at the source's width and then repeated. 0 otherwise.
  int columnFactor_ = 0;
  // The two source rows last scaled across.
  std::array<std::vector<std::uint32_t>, 2> scaled_;
  std::array<int, 2> scaledSource_{-1, -1};
  int nextSlot_ = 0;
  std::array<std::uint32_t, kScreenWidth> blended_{};
  // A window whose picture's rows span more than this (the share of the caches a processor
  // of today keeps for one program) is written past the caches, each row scaled here first;
  // the frames of smaller windows stay in the caches, where the display server reads them.
  static constexpr std::size_t kStreamedBytes = std::size_t{12} << 20;
  std::vector<std::uint32_t> streamed_;
};

}  // namespace bq
