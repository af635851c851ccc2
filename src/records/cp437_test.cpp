/*
 * Checks the code page tables in both directions, the strict UTF-8 decoder, and the font's glyphs
 * by byte. The two reverse lookups are held apart: glyphToCp437 accepts the pictures of bytes 1 to
 * 31, while unicodeToCp437 refuses them.
 */
#include "records/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // Bytes below 0x20, such as the smiling face, are checked one way only, since unicodeToCp437
    // gives nothing for them.
    if (c.byte >= 0x20) {
      EXPECT_EQ(unicodeToCp437(c.unicode), c.byte) << c.byte;
    }
  }
  EXPECT_FALSE(unicodeToCp437(U'€'));
  EXPECT_FALSE(unicodeToCp437(U'\n'));
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

TEST(Cp437, EveryByteButZeroComesBackFromItsGlyph) {
  // Starts at 1 because byte 0 shows a blank, which comes back as 0x20.
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(glyphToCp437(cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
  }
  EXPECT_EQ(glyphToCp437(U'⌂'), 127);
  EXPECT_EQ(glyphToCp437(U'←'), 27);
  // The control characters themselves have no byte, although bytes 27 and 127 do have pictures.
  EXPECT_FALSE(glyphToCp437(U'\x1B'));
  EXPECT_FALSE(glyphToCp437(U'\x7F'));
  EXPECT_FALSE(unicodeToCp437(U'☺'));  // no key types a picture of a control code
}

TEST(Cp437, Utf8IsDecodedStrictly) {
  struct Case {
    std::string bytes;
    char32_t ch;
    std::size_t length;
    Utf8Fault fault;
  };
  // EF BF BD is a genuine U+FFFD with no fault, so the character alone does not tell a caller
  // whether decoding failed. Faults of length 1 are broken bytes; the longer ones are well-formed
  // sequences for forbidden values, such as F4 90 80 80 for 0x110000.
  const std::vector<Case> cases = {
      {"/", U'/', 1, Utf8Fault::none},
      {"\xC3\xA9", U'é', 2, Utf8Fault::none},
      {"\xE2\x82\xAC", U'€', 3, Utf8Fault::none},
      {"\xEF\xBF\xBD", 0xFFFD, 3, Utf8Fault::none},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, Utf8Fault::none},
      {"\xE0\x80\xAF", 0xFFFD, 3, Utf8Fault::overlong},  // "/" in three bytes
      {"\xC0\xAF", 0xFFFD, 2, Utf8Fault::overlong},
      {"\xC1\xBF", 0xFFFD, 2, Utf8Fault::overlong},
      {"\xF0\x80\x80\xAF", 0xFFFD, 4, Utf8Fault::overlong},
      {"\xED\xA0\x80", 0xFFFD, 3, Utf8Fault::surrogate},
      {"\xED\xBF\xBF", 0xFFFD, 3, Utf8Fault::surrogate},
      {"\xF4\x90\x80\x80", 0xFFFD, 4, Utf8Fault::pastUnicode},
      {"\xF7\xBF\xBF\xBF", 0xFFFD, 4, Utf8Fault::pastUnicode},
      {"\xF8\x88\x80\x80\x80", 0xFFFD, 1, Utf8Fault::badByte},
      {"\xFF", 0xFFFD, 1, Utf8Fault::badByte},
      {"\x80", 0xFFFD, 1, Utf8Fault::badByte},
      {"\xE2\x82", 0xFFFD, 1, Utf8Fault::badByte},      // cut short
      {"\xE2\x28\xA1", 0xFFFD, 1, Utf8Fault::badByte},  // not a continuation
  };
  for (const Case& c : cases) {
    const Utf8Char got = decodeUtf8(c.bytes, 0);
    EXPECT_EQ(got.ch, c.ch) << c.bytes;
    EXPECT_EQ(got.length, c.length) << c.bytes;
    EXPECT_EQ(got.fault, c.fault) << c.bytes;
  }
}

TEST(Cp437, EveryPrintableByteHasAGlyph) {
  const auto& font = cp437Font();
  for (int b = 1; b < 256; ++b) {
    // The space and 0xFF, the no-break space, are blank and would fail the count.
    if (b == 0x20 || b == 0xFF) continue;
    int bits = 0;
    // Counts the rows with something in them, not single pixels; one such row is enough.
    for (auto row : font[b]) bits += row != 0;
    EXPECT_GT(bits, 0) << "byte " << b;
  }
  for (auto row : font[' ']) EXPECT_EQ(row, 0);
  // Every character looks like itself: double box lines are not single ones, nor arrows triangles.
  for (int a = 1; a < 255; ++a) {
    // Starting b at a + 1 compares each pair once and no glyph with itself; both loops stop before
    // 0xFF.
    for (int b = a + 1; b < 255; ++b) {
      if (a == 0x20 || b == 0x20) continue;
      EXPECT_NE(font[a], font[b]) << a << " and " << b;
    }
  }
  EXPECT_EQ(font[219][0], 0xFF);  // the full block
}

}  // namespace
}  // namespace bq
