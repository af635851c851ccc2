/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8. The code page comes from
 * iconv once, at the first lookup, and is then corrected for the bytes the PC shows as pictures;
 * the byte lookups in both directions read those shared tables. The UTF-8 functions work by bit
 * arithmetic alone and use no table, except that cp437ToUtf8 looks up each byte before encoding
 * it.
 */
#include "records/cp437.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

namespace bq {

namespace {

// iconv maps bytes below 0x20 to control codes; the PC shows pictures for them.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kHouse = 0x2302;

// Closes a conversion however the table's making is left; a failed open is not closed.
struct IconvCloser {
  // unique_ptr calls its deleter for any pointer but null, and iconv's failure value is -1, so the
  // check has to be made here.
  void operator()(iconv_t cd) const {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv reports failure as (iconv_t)-1
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

struct Tables {
  std::array<char32_t, 256> toUnicode{};
  std::unordered_map<char32_t, std::uint8_t> fromUnicode;
};

// The static is built on the first call. If iconv lacks the code page the exception leaves it
// unbuilt, and the next call tries again.
const Tables& tables() {
  static const Tables t = [] {
    Tables out;
    const IconvHandle cd(iconv_open("UTF-32LE", "CP437"));
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv reports failure as (iconv_t)-1
    if (cd.get() == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv lacks CP437");
    for (int b = 0; b < 256; ++b) {
      char in = static_cast<char>(b);
      std::array<unsigned char, 4> buf{};
      char* inPtr = &in;
      std::size_t inLeft = 1;
      char* outPtr = reinterpret_cast<char*>(buf.data());
      std::size_t outLeft = buf.size();
      // Stays as the replacement character when iconv cannot convert the byte.
      char32_t u = 0xFFFD;
      if (iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
        // UTF-32LE puts the lowest byte first: 0x84 comes out as E4 00 00 00, giving U+00E4.
        u = static_cast<char32_t>(buf[0] | (buf[1] << 8) | (buf[2] << 16) | (buf[3] << 24));
      }
      out.toUnicode[b] = u;
    }
    // The pictures must replace iconv's control codes before the reverse map is filled from this
    // table.
    for (int b = 0; b < 32; ++b) out.toUnicode[b] = kControlGlyphs[b];
    out.toUnicode[0x7F] = kHouse;
    // Counting down lets the lowest byte win where several show the same character. Byte 0 is left
    // out, so the blank maps back to 0x20.
    for (int b = 255; b >= 1; --b) out.fromUnicode[out.toUnicode[b]] = static_cast<std::uint8_t>(b);
    out.fromUnicode[0x00A0] = 0xFF;  // no-break space
    return out;
  }();
  return t;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
  return tables().toUnicode[byte];
}

std::optional<std::uint8_t> glyphToCp437(char32_t ch) {
  // ASCII is the same in both sets. U+007F is left to the map, which has no entry for it because
  // byte 0x7F shows the house.
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  const auto& map = tables().fromUnicode;
  auto it = map.find(ch);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

std::optional<std::uint8_t> unicodeToCp437(char32_t ch) {
  if (ch < 0x20) return std::nullopt;
  if (ch < 0x7F) return static_cast<std::uint8_t>(ch);
  const auto& map = tables().fromUnicode;
  auto it = map.find(ch);
  // A picture such as U+263A is found in the map as byte 1, and is refused here.
  if (it == map.end() || it->second < 0x20) return std::nullopt;
  return it->second;
}

// Encodes ch as given, without checking for surrogates or the upper limit. U+00E9 becomes C3 A9:
// 0xC0 | 3, then 0x80 | 0x29.
void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

Utf8Char decodeUtf8(std::string_view text, std::size_t pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) return {b0, 1, Utf8Fault::none};
  std::size_t len = 0;
  char32_t ch = 0;
  char32_t least = 0;  // the smallest character that needs this many bytes
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    ch = b0 & 0x1F;
    least = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    ch = b0 & 0x0F;
    least = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    ch = b0 & 0x07;
    least = 0x10000;
  } else {
    return {0xFFFD, 1, Utf8Fault::badByte};
  }
  // A sequence cut short faults only its first byte, so decoding resumes at the very next one.
  if (pos + len > text.size()) return {0xFFFD, 1, Utf8Fault::badByte};
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char b = byte(pos + i);
    // In E2 28 A1 only E2 is the fault; the 28 is then read as "(" instead of being swallowed.
    if ((b & 0xC0) != 0x80) return {0xFFFD, 1, Utf8Fault::badByte};
    ch = (ch << 6) | (b & 0x3F);
  }
  // E0 80 AF adds up to 0x2F, below the 0x800 that three bytes are for. These last checks come
  // after the loop because they need the whole value, and they skip the whole sequence.
  if (ch < least) return {0xFFFD, len, Utf8Fault::overlong};
  if (ch >= 0xD800 && ch <= 0xDFFF) return {0xFFFD, len, Utf8Fault::surrogate};
  if (ch > 0x10FFFF) return {0xFFFD, len, Utf8Fault::pastUnicode};
  return {ch, len, Utf8Fault::none};
}

char32_t nextUtf8(std::string_view text, std::size_t& pos) {
  const Utf8Char c = decodeUtf8(text, pos);
  // The length is at least 1 even for a fault, so a loop over the text always moves forward.
  pos += c.length;
  return c.ch;
}

}  // namespace bq
