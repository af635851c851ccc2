#include "encoding.h"

#include <iconv.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/cp437.h"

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

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv reports failure as (iconv_t)-1
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The whole input converted, or false where iconv refuses any of it.
  bool convert(std::string_view in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string buffer(in.size() * 4 + 4, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      return false;
    }
    buffer.resize(buffer.size() - outLeft);
    out += buffer;
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& toCp437() {
  static Converter c("CP437", "UTF-8");
  return c;
}

Converter& fromCp437() {
  static Converter c("UTF-8", "CP437");
  return c;
}

std::string codePoint(char32_t ch) {
  std::array<char, 16> buf{};
  std::snprintf(buf.data(), buf.size(), "U+%04X", static_cast<unsigned>(ch));
  return buf.data();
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
    const char32_t ch = bq::nextUtf8(utf8, pos);
    const std::string_view source = utf8.substr(start, pos - start);
    if (ch == 0xFFFD && source != "\xEF\xBF\xBD") {
      result.issues.push_back({start, "is not UTF-8 text (save the file as UTF-8)", false});
      continue;
    }
    // C1 controls too: a message quoting one as it stands could drive the terminal.
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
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
    if (const auto ascii = asciiFallback(ch); !ascii.empty()) {
      result.bytes += ascii;
      result.issues.push_back(
          {start, std::string(source) + " written as " + std::string(ascii), true});
      continue;
    }
    if (!toCp437().convert(source, result.bytes)) {
      result.issues.push_back(
          {start, std::string(source) + " (" + codePoint(ch) + ") is not in code page 437", false});
    }
  }
  return result;
}

std::string decodeCp437(std::string_view bytes) {
  std::string out;
  if (!fromCp437().convert(bytes, out)) throw std::runtime_error("iconv cannot read code page 437");
  return out;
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
