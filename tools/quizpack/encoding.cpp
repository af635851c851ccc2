#include "encoding.h"

#include <iconv.h>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "records/cp437.h"

namespace quizpack {

namespace {

constexpr std::array<std::pair<char32_t, std::string_view>, 16> kFallbacks = {{
    {0x2018, "'"},
    {0x2019, "'"},
    {0x201A, "'"},
    {0x201B, "'"},
    {0x2032, "'"},
    {0x201C, "\""},
    {0x201D, "\""},
    {0x201E, "\""},
    {0x201F, "\""},
    {0x2010, "-"},
    {0x2011, "-"},
    {0x2012, "-"},
    {0x2013, "-"},
    {0x2014, "--"},
    {0x2015, "--"},
    {0x2026, "..."},
}};

// Padded to at least four hex digits: a tab gives U+0009.
std::string codePoint(char32_t ch) {
  std::array<char, 16> buf{};
  std::snprintf(buf.data(), buf.size(), "U+%04X", static_cast<unsigned>(ch));
  return buf.data();
}

std::string hexBytes(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    std::array<char, 4> buf{};
    // Without the cast, a byte from 0x80 up could be sign-extended, and 0xE2 would print as
    // FFFFFFE2, cut short by the buffer.
    std::snprintf(buf.data(), buf.size(), "%02X", static_cast<unsigned char>(c));
    out += (out.empty() ? "" : " ") + std::string(buf.data());
  }
  return out;
}

std::string faultMessage(bq::Utf8Fault fault, std::string_view source) {
  const std::string bytes = hexBytes(source);
  switch (fault) {
    case bq::Utf8Fault::overlong:
      return "is not UTF-8 text (" + bytes + " is an overlong form; save the file as UTF-8)";
    case bq::Utf8Fault::surrogate:
      return "is not UTF-8 text (" + bytes + " is a UTF-16 surrogate; save the file as UTF-8)";
    case bq::Utf8Fault::pastUnicode:
      return "is not UTF-8 text (" + bytes + " is past U+10FFFF; save the file as UTF-8)";
    // A fault without a case of its own is named by its bytes alone.
    default:
      return "is not UTF-8 text (byte " + bytes + "; save the file as UTF-8)";
  }
}

}  // namespace

std::string_view asciiFallback(char32_t ch) {
  for (const auto& [from, to] : kFallbacks) {
    if (from == ch) return to;
  }
  return {};
}

Encoded encodeCp437(std::string_view utf8) {
  Encoded result;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const bq::Utf8Char decoded = bq::decodeUtf8(utf8, pos);
    pos += decoded.length;
    const char32_t ch = decoded.ch;
    const std::string_view source = utf8.substr(start, decoded.length);
    if (decoded.fault != bq::Utf8Fault::none) {
      result.issues.push_back({start, faultMessage(decoded.fault, source), false});
      continue;
    }
    // C1 controls too: a message quoting one as it stands could drive the terminal.
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
      // Line breaks are dropped without an issue here, because Checker::text reports them once for
      // the whole field.
      if (ch != '\n' && ch != '\r') {
        result.issues.push_back(
            {start, "holds a control character (" + codePoint(ch) + ")", false});
      }
      continue;
    }
    if (ch < 0x7F) {
      result.bytes += static_cast<char>(ch);
      continue;
    }
    // One character may become several bytes: U+2026 gives three dots, and Checker counts all
    // three against the field's width.
    if (const auto ascii = asciiFallback(ch); !ascii.empty()) {
      result.bytes += ascii;
      result.issues.push_back(
          {start, std::string(source) + " written as " + std::string(ascii), true});
      continue;
    }
    // The game's own table: the pictures of bytes 1 to 31 and 127 are characters like any other.
    if (const auto byte = bq::glyphToCp437(ch)) {
      result.bytes += static_cast<char>(*byte);
    } else {
      result.issues.push_back(
          {start, std::string(source) + " (" + codePoint(ch) + ") is not in code page 437", false});
    }
  }
  return result;
}

std::optional<std::size_t> firstNonUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const bq::Utf8Char decoded = bq::decodeUtf8(text, pos);
    if (decoded.fault != bq::Utf8Fault::none) return pos;
    pos += decoded.length;
  }
  return std::nullopt;
}

// One well-formed multi-byte character, such as C3 A9, is enough to answer no. Plain ASCII and
// empty text answer yes.
bool looksSingleByte(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const bq::Utf8Char decoded = bq::decodeUtf8(text, pos);
    const bool multiByte = decoded.fault == bq::Utf8Fault::none && decoded.length > 1;
    const bool brokenForm =
        decoded.fault != bq::Utf8Fault::none && decoded.fault != bq::Utf8Fault::badByte;
    if (multiByte || brokenForm) return false;
    pos += decoded.length;
  }
  return true;
}

std::optional<std::string> windows1252ToUtf8(std::string_view bytes) {
  struct Closer {
    void operator()(iconv_t cd) const { iconv_close(cd); }
  };
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv reports failure as (iconv_t)-1
  const auto failed = reinterpret_cast<iconv_t>(-1);
  const std::unique_ptr<std::remove_pointer_t<iconv_t>, Closer> cd(iconv_open("UTF-8", "CP1252"));
  if (cd.get() == failed) throw std::runtime_error("iconv lacks CP1252");
  // No character of the code page takes more than three bytes of UTF-8.
  std::string out(bytes.size() * 3, '\0');
  // iconv takes a pointer to non-const input, so it gets a copy.
  std::string in(bytes);
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  // Input that cannot be converted gives nothing at all, not the part done so far.
  if (iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  // Cuts off the unused room: the four bytes of "café" get twelve, fill five and leave seven.
  out.resize(out.size() - outLeft);
  return out;
}

std::string decodeCp437(std::string_view bytes) {
  return bq::cp437ToUtf8(bytes);
}

std::string withAsciiFallbacks(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const char32_t ch = bq::nextUtf8(utf8, pos);
    const auto ascii = asciiFallback(ch);
    out += ascii.empty() ? utf8.substr(start, pos - start) : ascii;
  }
  return out;
}

}  // namespace quizpack
