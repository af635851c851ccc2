/*
 * Holds the emulated screen as a grid of text cells and four bit planes, and turns either into
 * colour pixels. Writers change cells, planes, palette or cursor and stamp the touched scan lines
 * with a new generation; a caller compares those stamps through rowsChangedSince to redraw only
 * what differs. In graphics mode setCell and scrollUp keep cells and planes in step, as high
 * contrast rendering looks up the printed character behind a plane byte. The render methods share
 * renderBand, which picks the text or graphics path by the mode and writes only to the caller's
 * pixels.
 */
#include "platform/display.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/font.h"

namespace bq {

namespace {

// Spreads the bits of one plane byte to eight pixels: entry b holds pixel i's bit in byte i.
constexpr std::array<std::uint64_t, 256> makeSpread() {
  // Bit 7 is the leftmost pixel, so it goes to byte 0: 0x81 gives 1 in bytes 0 and 7. With one
  // byte a pixel, four planes can be combined by shifting each entry by its plane number.
  std::array<std::uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
      if (b & (0x80 >> i)) v |= std::uint64_t{1} << (8 * i);
    }
    t[b] = v;
  }
  return t;
}
constexpr auto kSpread = makeSpread();

// Eight pixels of two colours as four pairs: pair k of a glyph byte's entry keeps the bits of
// pixels 2k and 2k + 1 that show the foreground, so a line of a cell is bg ^ (mask & (fg ^ bg)).
constexpr std::array<std::array<std::uint64_t, 4>, 256> makeLitPairs() {
  std::array<std::array<std::uint64_t, 4>, 256> t{};
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < 8; ++i) {
      if (!(b & (0x80 >> i))) continue;
      // Pixel i's four bytes, at the place memory order puts them in its pair.
      const int shift =
          std::endian::native == std::endian::little ? 32 * (i % 2) : 32 * (1 - i % 2);
      t[b][i / 2] |= std::uint64_t{0xFFFFFFFFU} << shift;
    }
  }
  return t;
}
constexpr auto kLitPairs = makeLitPairs();

// Two pixels' colours as they lie side by side in memory.
std::uint64_t pairOf(Rgba left, Rgba right) {
  const std::array<Rgba, 2> both = {left, right};
  std::uint64_t v = 0;
  std::memcpy(&v, both.data(), sizeof v);
  return v;
}

// Every pair of attributes' colours, by first attribute + 16 x second: a plane byte's eight
// pixels go out as four lookups.
std::array<std::uint64_t, 256> colourPairs(const std::array<Rgba, 16>& colours) {
  std::array<std::uint64_t, 256> pairs{};
  for (int i = 0; i < 256; ++i) pairs[i] = pairOf(colours[i & 15], colours[i >> 4]);
  return pairs;
}

void storePair(Rgba* dst, std::uint64_t pair) {
  std::memcpy(dst, &pair, sizeof pair);
}

// Going through memory puts red first and alpha last on either byte order, which is what inLayout
// relies on when it takes the bytes apart.
Rgba packRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::array<std::uint8_t, 4> bytes = {r, g, b, 0xFF};
  Rgba out = 0;
  std::memcpy(&out, bytes.data(), sizeof out);
  return out;
}

}  // namespace

// Each channel has two of the colour's six bits, worth 0xAA and 0x55. Colour 20 has bits 4 and 2
// set: red gets 0xAA, green 0x55 and blue 0, which is brown.
Rgba egaColour(int colour) {
  auto level = [colour](int twoThirdsBit, int oneThirdBit) {
    return static_cast<std::uint8_t>(((colour >> twoThirdsBit) & 1) * 0xAA +
                                     ((colour >> oneThirdBit) & 1) * 0x55);
  };
  return packRgba(level(2, 5), level(1, 4), level(0, 3));
}

// Attribute 6 is brown (20) where the plain 6 would be a dark yellow. The upper eight have bits 3
// to 5 set, adding 0x55 to each channel.
std::array<std::uint8_t, 16> defaultPalette() {
  return {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}

// Chosen by the palette's colour, not by the attribute, so it follows an attribute that
// setPaletteEntry has remapped.
Rgba highContrastColour(int colour) {
  switch (colour & 63) {
    case 1:  // blue, 1.6:1 on black
      return packRgba(0x66, 0x66, 0xFF);
    case 4:  // red, 2.7:1
      return packRgba(0xFF, 0x33, 0x33);
    case 5:  // magenta, 3.3:1
      return packRgba(0xE0, 0x40, 0xE0);
    case 57:  // light blue, 4.1:1
      return packRgba(0x99, 0x99, 0xFF);
    default:
      return egaColour(colour);
  }
}

Display::Display() {
  reset(ScreenMode::text, 0x07);
}

void Display::reset(ScreenMode mode, std::uint8_t clearAttr) {
  mode_ = mode;
  palette_ = defaultPalette();
  planeMask_ = 0x0F;
  cursorShown_ = false;
  clear(clearAttr);
}

// The planes go to attribute 0 whatever clearAttr is; only the text cells take it.
void Display::clear(std::uint8_t clearAttr) {
  text_.fill(Cell{' ', clearAttr});
  for (auto& p : planes_) p.fill(0);
  changed();
}

// Marks the scan lines from firstY up to but not including endY. The counter goes up first, so
// their stamp is higher than any generation a caller noted before the change.
void Display::changed(int firstY, int endY) {
  ++generation_;
  std::fill(rowGeneration_.begin() + firstY, rowGeneration_.begin() + endY, generation_);
}

// Rows and columns count from 1, and a position off the screen is ignored. The cell is stored in
// graphics mode too, because renderGraphics and later scrolls read it.
void Display::setCell(int row, int col, Cell c) {
  if (row < 1 || row > kRows || col < 1 || col > kColumns) return;
  text_[index(row, col)] = c;
  if (mode_ == ScreenMode::graphics) drawGlyphToPlanes(row, col, c);
  changedTextRow(row);
}

void Display::drawGlyphToPlanes(int row, int col, Cell c) {
  // The BIOS draws a text cell whole: glyph pixels in the attribute, the rest in attribute 0.
  const auto& glyph = cp437Font()[c.ch];
  // There are four planes, so the background and blink bits have no place here and are dropped.
  const int attr = c.attr & 0x0F;
  const int base = (row - 1) * kCellHeight * kPlaneBytesPerRow + (col - 1);
  for (int r = 0; r < kCellHeight; ++r) {
    const int at = base + r * kPlaneBytesPerRow;
    for (int p = 0; p < 4; ++p) planes_[p][at] = (attr >> p) & 1 ? glyph[r] : 0;
  }
}

// Copies front to back, which suits overlapping ranges as the target starts before the source. In
// graphics mode the freed row is attribute 0, not clearAttr.
void Display::scrollUp(std::uint8_t clearAttr) {
  std::copy(text_.begin() + kColumns, text_.end(), text_.begin());
  std::fill(text_.end() - kColumns, text_.end(), Cell{' ', clearAttr});
  if (mode_ == ScreenMode::graphics) {
    constexpr int kRowBytes = kCellHeight * kPlaneBytesPerRow;
    for (auto& p : planes_) {
      std::copy(p.begin() + kRowBytes, p.end(), p.begin());
      std::fill(p.end() - kRowBytes, p.end(), 0);
    }
  }
  changed();
}

int Display::pixel(int x, int y) const {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return -1;
  const int at = y * kPlaneBytesPerRow + x / 8;
  const int bit = 0x80 >> (x % 8);
  int attr = 0;
  for (int p = 0; p < 4; ++p) {
    if (planes_[p][at] & bit) attr |= 1 << p;
  }
  return attr;
}

// Only planes chosen by planeMask_ change; the others keep their bit. With mask 1, writing 0 over
// a pixel of attribute 15 leaves 14. Points off the screen are ignored, so callers need not clip.
void Display::setPixel(int x, int y, int attr) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  const int at = y * kPlaneBytesPerRow + x / 8;
  const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  for (int p = 0; p < 4; ++p) {
    if (!(planeMask_ & (1 << p))) continue;
    if (attr & (1 << p)) {
      planes_[p][at] |= bit;
    } else {
      planes_[p][at] &= static_cast<std::uint8_t>(~bit);
    }
  }
  changed(y, y + 1);
}

void Display::fillPixels(int left, int top, int right, int bottom, int attr) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kScreenWidth - 1);
  bottom = std::min(bottom, kScreenHeight - 1);
  if (left > right || top > bottom) return;
  // From x 3 to 12, first is byte 0 and last is byte 1; firstBits is 0x1F (pixels 3 to 7) and
  // lastBits 0xF8 (pixels 8 to 12).
  const int first = left / 8;
  const int last = right / 8;
  // The bits of the first and last bytes inside the box; bit 7 is the leftmost pixel.
  auto firstBits = static_cast<std::uint8_t>(0xFF >> (left % 8));
  const auto lastBits = static_cast<std::uint8_t>(0xFF << (7 - right % 8));
  // A box inside one byte needs both limits at once: x 2 to 5 gives 0x3F & 0xFC = 0x3C.
  if (first == last) firstBits &= lastBits;
  for (int p = 0; p < 4; ++p) {
    if (!(planeMask_ & (1 << p))) continue;
    const std::uint8_t fill = (attr >> p) & 1 ? 0xFF : 0x00;
    auto put = [fill](std::uint8_t& b, std::uint8_t bits) {
      b = static_cast<std::uint8_t>((b & ~bits) | (fill & bits));
    };
    for (int y = top; y <= bottom; ++y) {
      std::uint8_t* row = planes_[p].data() + y * kPlaneBytesPerRow;
      put(row[first], firstBits);
      if (first == last) continue;
      std::fill(row + first + 1, row + last, fill);
      put(row[last], lastBits);
    }
  }
  changed(top, bottom + 1);
}

void Display::writePlaneByte(int offset, std::uint8_t value) {
  if (offset < 0 || offset >= kPlaneSize) return;
  for (int p = 0; p < 4; ++p) {
    if (planeMask_ & (1 << p)) planes_[p][offset] = value;
  }
  changed(offset / kPlaneBytesPerRow, offset / kPlaneBytesPerRow + 1);
}

void Display::setPaletteEntry(int attr, int colour) {
  palette_[attr & 15] = static_cast<std::uint8_t>(colour & 63);
  // The planes and cells hold attributes, not colours, so one new entry can alter pixels anywhere
  // on the screen.
  changed();
}

void Display::setHighContrast(bool on) {
  if (on == highContrast_) return;
  highContrast_ = on;
  changed();
}

std::uint32_t inLayout(Rgba colour, const PixelLayout& layout) {
  std::array<std::uint8_t, 4> b{};
  std::memcpy(b.data(), &colour, sizeof colour);
  return (std::uint32_t{b[0]} << layout.redShift) | (std::uint32_t{b[1]} << layout.greenShift) |
         (std::uint32_t{b[2]} << layout.blueShift) | layout.opaque;
}

std::array<Rgba, 16> Display::paletteColours(const PixelLayout& layout) const {
  std::array<Rgba, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[i] = inLayout(egaColour(palette_[i]), layout);
  return colours;
}

std::array<Rgba, 16> Display::textColours(const PixelLayout& layout) const {
  if (!highContrast_) return paletteColours(layout);
  std::array<Rgba, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[i] = inLayout(highContrastColour(palette_[i]), layout);
  return colours;
}

// The old row is marked as well, or the underline would stay there. A cursor off the screen
// touches no scan line, so only the generation goes up.
void Display::showCursor(int row, int col) {
  if (cursorShown_ && cursorRow_ >= 1 && cursorRow_ <= kRows) changedTextRow(cursorRow_);
  cursorShown_ = true;
  cursorRow_ = row;
  cursorCol_ = col;
  if (row >= 1 && row <= kRows) {
    changedTextRow(row);
  } else {
    ++generation_;
  }
}

void Display::hideCursor() {
  if (!cursorShown_) return;
  cursorShown_ = false;
  if (cursorRow_ >= 1 && cursorRow_ <= kRows) {
    changedTextRow(cursorRow_);
  } else {
    ++generation_;
  }
}

std::bitset<kScreenHeight> Display::rowsChangedSince(std::uint64_t since) const {
  std::bitset<kScreenHeight> rows;
  // Strictly greater, so a caller that passes the generation it last drew gets only later changes.
  for (int y = 0; y < kScreenHeight; ++y) rows[y] = rowGeneration_[y] > since;
  return rows;
}

bool Display::blinkShows(Cell c, const std::array<std::uint8_t, 16>& palette) {
  // A blinking blank, or text in its own background colour, looks alike in both phases; a
  // screen cleared in a blinking colour must not cost a redraw at every blink.
  if (!(c.attr & 0x80) || palette[c.attr & 0x0F] == palette[(c.attr >> 4) & 0x07]) return false;
  const auto& glyph = cp437Font()[c.ch];
  return std::any_of(glyph.begin(), glyph.end(), [](std::uint8_t bits) { return bits != 0; });
}

std::bitset<kScreenHeight> Display::blinkingRows() const {
  std::bitset<kScreenHeight> rows;
  if (mode_ != ScreenMode::text) return rows;  // the graphics mode shows no cursor, no blinking
  for (int row = 1; row <= kRows; ++row) {
    const auto* first = text_.data() + index(row, 1);
    const bool blinks =
        (cursorShown_ && cursorRow_ == row) ||
        std::any_of(first, first + kColumns, [this](Cell c) { return blinkShows(c, palette_); });
    if (!blinks) continue;
    for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) rows[y] = true;
  }
  return rows;
}

// Looks at cells alone; a shown cursor doesn't count here, though blinkingRows includes it.
bool Display::hasBlinkingContent() const {
  if (mode_ != ScreenMode::text) return false;
  return std::any_of(text_.begin(), text_.end(),
                     [this](Cell c) { return blinkShows(c, palette_); });
}

void Display::render(std::span<Rgba, kScreenWidth * kScreenHeight> out, bool blinkOn,
                     const PixelLayout& layout) const {
  renderRows(out, blinkOn, 0, kScreenHeight, layout);
}

void Display::renderRows(std::span<Rgba, kScreenWidth * kScreenHeight> out, bool blinkOn,
                         int firstY, int endY, const PixelLayout& layout) const {
  firstY = std::clamp(firstY, 0, kScreenHeight);
  endY = std::clamp(endY, firstY, kScreenHeight);
  renderBand(out.subspan(static_cast<std::size_t>(firstY) * kScreenWidth,
                         static_cast<std::size_t>(endY - firstY) * kScreenWidth),
             blinkOn, firstY, layout);
}

void Display::renderBand(std::span<Rgba> band, bool blinkOn, int firstY,
                         const PixelLayout& layout) const {
  firstY = std::clamp(firstY, 0, kScreenHeight);
  const int endY = std::min(firstY + static_cast<int>(band.size() / kScreenWidth), kScreenHeight);
  if (mode_ == ScreenMode::text) {
    renderText(band, blinkOn, firstY, endY, layout);
  } else {
    renderGraphics(band, firstY, endY, layout);
  }
}

void Display::renderText(std::span<Rgba> band, bool blinkOn, int firstY, int endY,
                         const PixelLayout& layout) const {
  const std::array<Rgba, 16> colours = paletteColours(layout);
  const std::array<Rgba, 16> texts = textColours(layout);
  const auto& font = cp437Font();
  for (int row = firstY / kCellHeight; row * kCellHeight < endY; ++row) {
    const int top = row * kCellHeight;
    // A band may begin or end inside a text row, so only the cell lines within it are drawn.
    const int firstLine = std::max(firstY - top, 0);
    const int endLine = std::min(endY - top, kCellHeight);
    for (int col = 0; col < kColumns; ++col) {
      const Cell c = text_[row * kColumns + col];
      // Bit 7 is blink, which leaves three bits for the background. In the off phase the text
      // takes the background colour and vanishes. Backgrounds keep their normal colours in high
      // contrast; only the text colours change.
      const Rgba bg = colours[(c.attr >> 4) & 0x07];
      const Rgba fg = (c.attr & 0x80) && !blinkOn ? bg : texts[c.attr & 0x0F];
      const bool cursorHere =
          cursorShown_ && blinkOn && row + 1 == cursorRow_ && col + 1 == cursorCol_;
      const std::uint64_t bg2 = pairOf(bg, bg);
      // Where a mask bit is 1, bg2 ^ flip gives the foreground; where it is 0 the background
      // stays. Blinked-off text has a flip of 0.
      const std::uint64_t flip = bg2 ^ pairOf(fg, fg);
      Rgba* dst = band.data() + (top + firstLine - firstY) * kScreenWidth + col * kCellWidth;
      for (int r = firstLine; r < endLine; ++r, dst += kScreenWidth) {
        // The PC's cursor is an underline on the cell's last two scan lines but one.
        const std::uint8_t bits = cursorHere && (r == 11 || r == 12) ? 0xFF : font[c.ch][r];
        const auto& lit = kLitPairs[bits];
        for (int k = 0; k < 4; ++k) storePair(dst + 2 * k, bg2 ^ (lit[k] & flip));
      }
    }
  }
}

void Display::renderGraphics(std::span<Rgba> band, int firstY, int endY,
                             const PixelLayout& layout) const {
  const std::array<Rgba, 16> colours = paletteColours(layout);
  const std::array<Rgba, 16> texts = textColours(layout);
  const std::array<std::uint64_t, 256> pairs = colourPairs(colours);
  Rgba* dst = band.data();
  for (int at = firstY * kPlaneBytesPerRow; at < endY * kPlaneBytesPerRow; ++at, dst += 8) {
    // Each byte of attrs ends up as one pixel's attribute: bit 7 set in planes 0 and 2 alone gives
    // 1 | 4 = 5 in byte 0.
    const std::uint64_t attrs = kSpread[planes_[0][at]] | (kSpread[planes_[1][at]] << 1) |
                                (kSpread[planes_[2][at]] << 2) | (kSpread[planes_[3][at]] << 3);
    // A printed character's glyph is the pixels of its cell in its attribute.
    int glyphAttr = -1;
    if (highContrast_) {
      const Cell c =
          text_[(at / kPlaneBytesPerRow / kCellHeight) * kColumns + at % kPlaneBytesPerRow];
      // Blanks have no glyph, and where the text colour equals the normal one the pair lookup
      // below gives the same picture with fewer steps.
      if (c.ch != ' ' && c.ch != 0 && texts[c.attr & 0x0F] != colours[c.attr & 0x0F])
        glyphAttr = c.attr & 0x0F;
    }
    if (glyphAttr < 0) {
      // Byte 2k of this holds pixel 2k's attribute and, above it, pixel 2k + 1's.
      const std::uint64_t twos = attrs | (attrs >> 4);
      for (int k = 0; k < 4; ++k) storePair(dst + 2 * k, pairs[(twos >> (16 * k)) & 0xFF]);
      continue;
    }
    // Pixels are told apart by attribute alone: those with the glyph's attribute get the text
    // colour, the others their normal colours.
    for (int i = 0; i < 8; ++i) {
      const auto attr = static_cast<int>((attrs >> (8 * i)) & 0x0F);
      dst[i] = attr == glyphAttr ? texts[attr] : colours[attr];
    }
  }
}

}  // namespace bq
