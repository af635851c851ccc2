#pragma once
// The 8x14 code page 437 glyphs: font_data.cpp, made by tools/fontgen from Debian's console fonts
// and committed, so that every machine builds the same game.

#include <array>
#include <cstdint>

namespace bq {

// Row r of byte b's glyph; bit 7 is the leftmost pixel.
using FontTable = std::array<std::array<std::uint8_t, 14>, 256>;
const FontTable& cp437Font();

}  // namespace bq
