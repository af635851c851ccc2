#include "files/spelled.h"

namespace bq {

namespace {

constexpr const char* kHex = "0123456789ABCDEF";

// The length of the well-formed UTF-8 character at pos and its code point, or a length of 0
// for bytes that are none (a stray byte, a cut sequence, an overlong form, a surrogate, a code
// point past U+10FFFF).
std::size_t characterAt(std::string_view text, std::size_t pos, char32_t& ch) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ch = lead;
    return 1;
  }
  const std::size_t length = lead >= 0xF0 && lead < 0xF8   ? 4
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xC0 && lead < 0xE0 ? 2
                                                           : 0;
  if (length == 0 || pos + length > text.size()) return 0;
  ch = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (b & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kShortest[length] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return 0;
  return length;
}

// Characters that move the rest of a line about or end it without being a control code: the
// bidirectional embeddings, overrides, isolates and marks, and the line and paragraph
// separators.
bool reorders(char32_t ch) {
  return ch == 0x061C || ch == 0x200E || ch == 0x200F || (ch >= 0x2028 && ch <= 0x202E) ||
         (ch >= 0x2066 && ch <= 0x2069);
}

void appendByte(std::string& out, unsigned char b) {
  out += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
}

}  // namespace

std::string spelled(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t ch = 0;
    const std::size_t length = characterAt(text, pos, ch);
    if (length == 0) {
      appendByte(out, static_cast<unsigned char>(text[pos++]));
      continue;
    }
    if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
      for (std::size_t i = 0; i < length; ++i) {
        appendByte(out, static_cast<unsigned char>(text[pos + i]));
      }
    } else if (reorders(ch)) {
      out += {'\\',         'u', kHex[(ch >> 12) & 15], kHex[(ch >> 8) & 15], kHex[(ch >> 4) & 15],
              kHex[ch & 15]};
    } else {
      out.append(text.substr(pos, length));
    }
    pos += length;
  }
  return out;
}

std::string quoted(std::string_view text) {
  return "\"" + spelled(text) + "\"";
}

}  // namespace bq
