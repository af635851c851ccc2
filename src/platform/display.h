#pragma once
// The emulated video hardware: an 80x25 text screen and a 640x350, 16-colour graphics screen of
// four bit planes behind a 64-colour palette. It holds state and renders it; the console and
// graphics services decide what to write.

#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <span>

namespace bq {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kPlaneBytesPerRow = kScreenWidth / 8;
inline constexpr int kPlaneSize = kPlaneBytesPerRow * kScreenHeight;  // 28,000 bytes

enum class ScreenMode { text, graphics };

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // foreground + 16 x background, bit 7 blinks (text mode)
  bool operator==(const Cell&) const = default;
};

// 0xRRGGBBAA-free packing: one pixel as bytes R, G, B, A in memory order.
using Rgba = std::uint32_t;

// A host's 32-bit pixels: where each 8-bit channel sits, and the bits always set (alpha).
struct PixelLayout {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  std::uint32_t opaque = 0;
};

// Rgba's own layout, on this processor.
inline constexpr PixelLayout kRgbaLayout = std::endian::native == std::endian::little
                                               ? PixelLayout{0, 8, 16, 0xFF000000U}
                                               : PixelLayout{24, 16, 8, 0xFFU};

// A colour as a pixel of that layout.
std::uint32_t inLayout(Rgba colour, const PixelLayout& layout);

// The colour an EGA palette entry (0-63) shows: bits 0-2 add blue, green, red at two thirds,
// bits 3-5 at one third.
Rgba egaColour(int colour);

// The palette the graphics mode starts with; the text mode's colours are the same.
std::array<std::uint8_t, 16> defaultPalette();

// The colour text of an EGA colour shows in high contrast: the dark blue, red and purple and
// the light blue, which are hard to read on black, as lighter shades of the same hues (at
// least 4.5:1 against black); every other colour as it is.
Rgba highContrastColour(int colour);

class Display {
 public:
  Display();

  ScreenMode mode() const { return mode_; }
  // Puts the hardware into a mode: clears the screen and restores the start palette.
  void reset(ScreenMode mode, std::uint8_t clearAttr);

  // Text grid, rows and columns from 1.
  Cell cell(int row, int col) const { return text_[index(row, col)]; }
  void setCell(int row, int col, Cell c);
  // Moves rows 2-25 up one and blanks row 25 (in the graphics mode the pixels move too).
  void scrollUp(std::uint8_t clearAttr);
  void clear(std::uint8_t clearAttr);

  // Graphics planes.
  std::uint8_t planeMask() const { return planeMask_; }
  void setPlaneMask(std::uint8_t mask) { planeMask_ = mask & 0x0F; }
  int pixel(int x, int y) const;          // attribute 0-15; -1 outside the screen
  void setPixel(int x, int y, int attr);  // through the plane mask; ignored outside the screen
  // Every pixel of [left, right] x [top, bottom] in attr, as setPixel on each of them would,
  // a plane byte at a time.
  void fillPixels(int left, int top, int right, int bottom, int attr);
  // A CPU write of one byte to video memory at offset, reaching the planes the mask enables.
  void writePlaneByte(int offset, std::uint8_t value);
  std::span<const std::uint8_t, kPlaneSize> plane(int p) const { return planes_[p]; }

  int paletteEntry(int attr) const { return palette_[attr & 15]; }
  void setPaletteEntry(int attr, int colour);

  // A monitor setting, not the PC's: text drawn in highContrastColour. Pictures keep their
  // colours; on the graphics screen only the glyphs of printed characters change.
  void setHighContrast(bool on);
  bool highContrast() const { return highContrast_; }

  // Text cursor shown while a line is edited.
  void showCursor(int row, int col);
  void hideCursor();
  bool cursorShown() const { return cursorShown_; }

  // True when something on the text screen blinks, so the picture changes with the blink phase.
  bool hasBlinkingContent() const;

  // Renders what the monitor shows into 640x350 pixels, in the layout asked for (a window's
  // own, so that its host converts nothing). blinkOn is the phase of blinking text and of the
  // cursor.
  void render(std::span<Rgba, kScreenWidth * kScreenHeight> out, bool blinkOn,
              const PixelLayout& layout = kRgbaLayout) const;

  // Only the pixel rows [firstY, endY) of render's picture.
  void renderRows(std::span<Rgba, kScreenWidth * kScreenHeight> out, bool blinkOn, int firstY,
                  int endY, const PixelLayout& layout = kRgbaLayout) const;
  // The same rows into a picture of their own: `band` holds rows firstY, firstY + 1, ... as
  // far as its size, in whole rows of kScreenWidth pixels.
  void renderBand(std::span<Rgba> band, bool blinkOn, int firstY,
                  const PixelLayout& layout = kRgbaLayout) const;

  // Bumped on every change, so a host redraws only when something changed.
  std::uint64_t generation() const { return generation_; }
  // The pixel rows that changed after generation `since`: a host redraws only those.
  std::bitset<kScreenHeight> rowsChangedSince(std::uint64_t since) const;
  // The pixel rows whose picture differs between the blink phases.
  std::bitset<kScreenHeight> blinkingRows() const;

 private:
  static int index(int row, int col) { return (row - 1) * kColumns + (col - 1); }
  void drawGlyphToPlanes(int row, int col, Cell c);
  static bool blinkShows(Cell c, const std::array<std::uint8_t, 16>& palette);
  // A change to pixel rows [firstY, endY): the next generation, stamped on those rows.
  void changed(int firstY = 0, int endY = kScreenHeight);
  void changedTextRow(int row) { changed((row - 1) * kCellHeight, row * kCellHeight); }
  // Rows [firstY, endY) into `band`, whose first row is firstY.
  void renderText(std::span<Rgba> band, bool blinkOn, int firstY, int endY,
                  const PixelLayout& layout) const;
  void renderGraphics(std::span<Rgba> band, int firstY, int endY, const PixelLayout& layout) const;
  // The palette's colours, and the text's (in high contrast, lighter), in a layout.
  std::array<Rgba, 16> paletteColours(const PixelLayout& layout) const;
  std::array<Rgba, 16> textColours(const PixelLayout& layout) const;

  ScreenMode mode_ = ScreenMode::text;
  std::array<Cell, kColumns * kRows> text_{};
  std::array<std::array<std::uint8_t, kPlaneSize>, 4> planes_{};
  std::array<std::uint8_t, 16> palette_{};
  std::uint8_t planeMask_ = 0x0F;
  bool cursorShown_ = false;
  bool highContrast_ = false;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  std::uint64_t generation_ = 0;
  std::array<std::uint64_t, kScreenHeight> rowGeneration_{};  // when each pixel row last changed
};

}  // namespace bq
