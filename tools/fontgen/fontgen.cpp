// Turns Linux console fonts (PSF, gzip-compressed) into the 8x14 code page 437 glyph table that
// is compiled into the game (src/platform/font_data.cpp, committed). Each byte's glyph is looked
// up by the Unicode character the PC shows for it, in the first font that has it.
//
// fontgen OUT.cpp FONT.psf.gz [FALLBACK.psf.gz...]

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/cp437.h"

namespace {

constexpr int kHeight = 14;
using Glyph = std::array<std::uint8_t, kHeight>;

std::vector<std::uint8_t> gunzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) throw std::runtime_error(path + ": cannot open");
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 65536> buf{};
  int n = 0;
  while ((n = gzread(f, buf.data(), buf.size())) > 0)
    data.insert(data.end(), buf.begin(), buf.begin() + n);
  gzclose(f);
  if (n < 0) throw std::runtime_error(path + ": cannot decompress");
  return data;
}

struct Font {
  std::string name;
  std::map<char32_t, Glyph> glyphs;
};

Font loadPsf(const std::string& path) {
  const auto d = gunzip(path);
  Font font{path, {}};
  auto need = [&](std::size_t n) {
    if (d.size() < n) throw std::runtime_error(path + ": truncated font");
  };
  std::size_t glyphCount = 0, charSize = 0, height = 0, width = 8, offset = 0;
  bool psf2 = false;
  need(4);
  if (d[0] == 0x36 && d[1] == 0x04) {
    glyphCount = (d[2] & 1) ? 512 : 256;
    if (!(d[2] & 2)) throw std::runtime_error(path + ": font has no Unicode table");
    charSize = height = d[3];
    offset = 4;
  } else if (d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    need(32);
    auto word = [&](std::size_t at) {
      return static_cast<std::size_t>(d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) |
                                      (d[at + 3] << 24));
    };
    psf2 = true;
    offset = word(8);
    if (!(word(12) & 1)) throw std::runtime_error(path + ": font has no Unicode table");
    glyphCount = word(16);
    charSize = word(20);
    height = word(24);
    width = word(28);
  } else {
    throw std::runtime_error(path + ": not a PSF font");
  }
  if (height != kHeight || width != 8 || charSize != kHeight) {
    throw std::runtime_error(path + ": not an 8x14 font");
  }
  std::size_t table = offset + glyphCount * charSize;
  need(table);
  auto glyphAt = [&](std::size_t g) {
    Glyph out{};
    for (int r = 0; r < kHeight; ++r) out[r] = d[offset + g * charSize + r];
    return out;
  };
  std::size_t pos = table;
  for (std::size_t g = 0; g < glyphCount && pos < d.size(); ++g) {
    bool inSequence = false;
    if (!psf2) {
      while (pos + 1 < d.size()) {
        const unsigned v = d[pos] | (d[pos + 1] << 8);
        pos += 2;
        if (v == 0xFFFF) break;
        if (v == 0xFFFE) inSequence = true;
        if (!inSequence) font.glyphs.emplace(static_cast<char32_t>(v), glyphAt(g));
      }
    } else {
      const std::string_view s(reinterpret_cast<const char*>(d.data()), d.size());
      while (pos < d.size()) {
        if (d[pos] == 0xFF) {
          ++pos;
          break;
        }
        if (d[pos] == 0xFE) {
          inSequence = true;
          ++pos;
          continue;
        }
        const char32_t u = bq::nextUtf8(s, pos);
        if (!inSequence) font.glyphs.emplace(u, glyphAt(g));
      }
    }
  }
  return font;
}

bool isBlank(int b) {
  return b == 0 || b == 0x20 || b == 0xFF;
}

using FontGlyphs = std::array<std::optional<Glyph>, 256>;

// Each font's glyph for every byte of the code page, where it has one.
std::vector<FontGlyphs> glyphsOfEachFont(const std::vector<Font>& fonts) {
  std::vector<FontGlyphs> perFont(fonts.size());
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    for (int b = 0; b < 256; ++b) {
      if (isBlank(b)) continue;
      const char32_t u = bq::cp437ToUnicode(static_cast<std::uint8_t>(b));
      // The console fonts draw the PC's pointers under their solid-triangle code points.
      std::vector<char32_t> names = {u};
      if (u == 0x25BA) names.push_back(0x25B6);
      if (u == 0x25C4) names.push_back(0x25C0);
      for (char32_t name : names) {
        auto it = fonts[f].glyphs.find(name);
        // Some fonts list a character but leave its glyph empty: that is a gap too.
        if (it != fonts[f].glyphs.end() && it->second != Glyph{}) {
          perFont[f][b] = it->second;
          break;
        }
      }
    }
  }
  return perFont;
}

// The glyph of every byte, from the first font that has a real one; throws for a byte that no
// font has.
std::array<Glyph, 256> chooseGlyphs(const std::vector<Font>& fonts,
                                    const std::vector<FontGlyphs>& perFont) {
  // A font that draws two characters of the code page alike (double box lines as single
  // ones, an arrow as a triangle) has no real glyph for either: a later font that tells
  // them apart serves instead.
  auto drawnAlike = [&](std::size_t f, int b) {
    for (int other = 0; other < 256; ++other) {
      if (other != b && perFont[f][other] && *perFont[f][other] == *perFont[f][b]) return true;
    }
    return false;
  };
  std::array<Glyph, 256> table{};
  for (int b = 0; b < 256; ++b) {
    if (isBlank(b)) continue;
    std::optional<std::size_t> chosen;
    for (std::size_t f = 0; f < fonts.size() && !chosen; ++f) {
      if (perFont[f][b] && !drawnAlike(f, b)) chosen = f;
    }
    for (std::size_t f = 0; f < fonts.size() && !chosen; ++f) {
      if (perFont[f][b]) chosen = f;
    }
    if (!chosen) {
      char what[64];
      std::snprintf(what, sizeof what, "no font has glyph %d (U+%04X)", b,
                    static_cast<unsigned>(bq::cp437ToUnicode(static_cast<std::uint8_t>(b))));
      throw std::runtime_error(what);
    }
    table[b] = *perFont[*chosen][b];
    if (*chosen > 0) std::printf("fontgen: glyph %d from %s\n", b, fonts[*chosen].name.c_str());
  }
  return table;
}

// The table as the committed source file, written whole or not at all.
void writeTable(const std::string& outPath, const std::vector<Font>& fonts,
                const std::array<Glyph, 256>& table) {
  std::ofstream out(outPath + ".tmp");
  out << "// Generated by tools/fontgen; do not edit. Each glyph from the first of these\n"
      << "// console fonts that has it:\n";
  // Named without their folder, so that the table reads the same wherever the fonts are.
  for (const Font& font : fonts)
    out << "//   " << font.name.substr(font.name.rfind('/') + 1) << "\n";
  out << "#include \"platform/font.h\"\n\nnamespace bq {\n\nnamespace {\n\n"
      << "// clang-format off\n"
      << "constexpr FontTable kTable = {{\n";
  for (int b = 0; b < 256; ++b) {
    out << "    {";
    for (int r = 0; r < kHeight; ++r) out << (r ? "," : "") << static_cast<int>(table[b][r]);
    out << "},\n";
  }
  out << "}};\n// clang-format on\n\n}  // namespace\n\n"
      << "const FontTable& cp437Font() {\n  return kTable;\n}\n\n}  // namespace bq\n";
  out.close();
  if (!out || std::rename((outPath + ".tmp").c_str(), outPath.c_str()) != 0) {
    throw std::runtime_error("cannot write " + outPath);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fontgen OUT.cpp FONT.psf.gz [FALLBACK.psf.gz...]\n");
    return 2;
  }
  try {
    std::vector<Font> fonts;
    for (int i = 2; i < argc; ++i) fonts.push_back(loadPsf(argv[i]));
    writeTable(argv[1], fonts, chooseGlyphs(fonts, glyphsOfEachFont(fonts)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
