/*
 * Checks the code page tables in both directions and that the screen font can tell its characters
 * apart.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include "platform/font.h"

namespace bq {
namespace {

TEST(Cp437, MapsBothWaysIncludingBoxesAndLetters) {
  struct Case {
    char32_t unicode;
    int byte;
  };
  for (Case c : {Case{U'A', 'A'}, Case{U'ä', 0x84}, Case{U'é', 0x82}, Case{U'ñ', 0xA4},
                 Case{U'å', 0x86}, Case{U'ç', 0x87}, Case{U'Ä', 0x8E}, Case{U'═', 205},
                 Case{U'╔', 201}, Case{U'┌', 218}, Case{U'☺', 1}, Case{U'⌂', 127}}) {
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.byte)), c.unicode) << c.byte;
    // Byte 1 is checked one way only; 127 counts as printable here and goes both ways.
    if (c.byte >= 0x20) {
      EXPECT_EQ(unicodeToCp437(c.unicode), c.byte) << c.byte;
    }
  }
  EXPECT_FALSE(unicodeToCp437(U'€'));
  EXPECT_FALSE(unicodeToCp437(U'\n'));
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

TEST(Cp437, EveryPrintableByteHasAGlyph) {
  const auto& font = cp437Font();
  for (int b = 1; b < 256; ++b) {
    // 0x20 and 0xFF, the no-break space, are blanks, so they are left out.
    if (b == 0x20 || b == 0xFF) continue;
    int bits = 0;
    // Counts the scan lines with a lit pixel, not the pixels; one such line is enough.
    for (auto row : font[b]) bits += row != 0;
    EXPECT_GT(bits, 0) << "byte " << b;
  }
  for (auto row : font[' ']) EXPECT_EQ(row, 0);
  // Every character looks like itself: double box lines are not single ones, nor arrows triangles.
  for (int a = 1; a < 255; ++a) {
    for (int b = a + 1; b < 255; ++b) {
      if (a == 0x20 || b == 0x20) continue;
      EXPECT_NE(font[a], font[b]) << a << " and " << b;
    }
  }
  EXPECT_EQ(font[219][0], 0xFF);  // the full block
}

}  // namespace
}  // namespace bq
