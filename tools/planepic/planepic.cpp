/*
 * Turns a 640x350 picture into four one-bit planes and back, in memory and through files.
 * Splitting looks each pixel's colour up to get an attribute from 0 to 15 and spreads its bits
 * over the planes; joining gathers the four bits and looks the colour up again, both from the same
 * startColours table. The file commands check and convert the whole input first, and write last.
 * Plane buffers must be filled to kPlaneSize before any bits or file data go into them.
 */
#include "planepic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

#include "files/output_file.h"
#include "platform/display.h"

namespace bq::planepic {

namespace {

namespace fs = std::filesystem;

// Enough to show an artist what to fix without burying the message.
constexpr int kColoursListed = 8;

std::string hexColour(const std::uint8_t* px) {
  char buf[16];
  if (px[3] == 0xFF) {
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", px[0], px[1], px[2]);
  } else {
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", px[0], px[1], px[2], px[3]);
  }
  return buf;
}

// Packs red into the top byte and alpha into the lowest, so opaque AA5500 becomes 0xAA5500FF.
// splitImage unpacks its keys with the same shifts, so the two must change together. The widening
// comes before the shift because a plain int could overflow at << 24.
std::uint32_t key(const std::uint8_t* px) {
  return std::uint32_t{px[0]} << 24 | std::uint32_t{px[1]} << 16 | std::uint32_t{px[2]} << 8 |
         px[3];
}

std::string sizeMessage(const std::string& name, int width, int height) {
  return name + ": the picture is " + std::to_string(width) + "x" + std::to_string(height) +
         ", it must be 640x350";
}

// The first pixel seen with a colour outside the sixteen, and how many pixels have that colour in
// all.
struct Stray {
  int firstX = 0;
  int firstY = 0;
  long count = 0;
};

}  // namespace

std::array<std::array<std::uint8_t, 3>, 16> startColours() {
  std::array<std::array<std::uint8_t, 3>, 16> out{};
  const auto palette = defaultPalette();
  for (int a = 0; a < 16; ++a) {
    const Rgba c = egaColour(palette[a]);
    std::array<std::uint8_t, 4> bytes{};
    // Reads the colour as bytes in memory order, red first. The buffer holds four bytes, so Rgba
    // must not grow past that.
    std::memcpy(bytes.data(), &c, sizeof c);
    out[a] = {bytes[0], bytes[1], bytes[2]};
  }
  return out;
}

Planes splitImage(const RgbaImage& image, const std::string& name) {
  if (image.width != kScreenWidth || image.height != kScreenHeight) {
    throw std::runtime_error(sizeMessage(name, image.width, image.height));
  }
  std::map<std::uint32_t, int> attrOf;
  const auto colours = startColours();
  for (int a = 0; a < 16; ++a) {
    // Alpha is part of the key, so a start colour that is not fully opaque is not found and counts
    // as a stray.
    const std::uint8_t px[4] = {colours[a][0], colours[a][1], colours[a][2], 0xFF};
    attrOf[key(px)] = a;
  }

  Planes planes;
  // The loop below only sets bits, so the planes must start out clear.
  for (auto& p : planes) p.assign(kPlaneSize, 0);
  std::map<std::uint32_t, Stray> strays;
  long strayCount = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * kScreenWidth + x) * 4];
      const auto found = attrOf.find(key(px));
      if (found == attrOf.end()) {
        // try_emplace leaves an existing entry alone, so the position stays that of the first
        // pixel while the count grows.
        auto [it, isNew] = strays.try_emplace(key(px), Stray{x, y, 0});
        ++it->second.count;
        ++strayCount;
        continue;
      }
      // Pixel 333,100 is in byte 100 * 80 + 41 = 8041, and 333 % 8 = 5 gives the bit 0x80 >> 5 =
      // 0x04. Attribute 10 is binary 1010, so that bit is set in planes 1 and 3.
      const int at = y * kPlaneBytesPerRow + x / 8;
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      for (int p = 0; p < 4; ++p) {
        if (found->second & (1 << p)) planes[p][at] |= bit;
      }
    }
  }
  if (strayCount == 0) return planes;

  // Listed in the order they first appear, reading the picture like a page.
  std::vector<std::pair<std::uint32_t, Stray>> byPosition(strays.begin(), strays.end());
  // The map is ordered by colour value, so the entries are sorted by row, then column. Two colours
  // cannot share a first pixel, so there are no ties.
  std::sort(byPosition.begin(), byPosition.end(), [](const auto& l, const auto& r) {
    return std::pair(l.second.firstY, l.second.firstX) <
           std::pair(r.second.firstY, r.second.firstX);
  });
  std::string msg = name + ": " + std::to_string(strayCount) +
                    " pixels are not one of the 16 start colours (" +
                    std::to_string(strays.size()) + " other colours):";
  int listed = 0;
  for (const auto& [k, s] : byPosition) {
    // The ninth colour ends the list: with ten colours, eight are shown and the last line says 2
    // more.
    if (listed++ == kColoursListed) {
      msg += "\n  and " + std::to_string(byPosition.size() - kColoursListed) + " more colours";
      break;
    }
    const std::uint8_t px[4] = {static_cast<std::uint8_t>(k >> 24),
                                static_cast<std::uint8_t>(k >> 16),
                                static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)};
    msg += "\n  " + name + ": pixel " + std::to_string(s.firstX) + "," + std::to_string(s.firstY) +
           " is " + hexColour(px);
    // The line already names one pixel of this colour, hence the minus one.
    if (s.count > 1) msg += " (and " + std::to_string(s.count - 1) + " more of that colour)";
  }
  throw std::runtime_error(msg);
}

RgbaImage joinPlanes(const Planes& planes) {
  const auto colours = startColours();
  RgbaImage image;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.pixels.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int at = y * kPlaneBytesPerRow + x / 8;
      // The reverse of the mask in splitImage: x = 333 gives shift 2, which brings bit 0x04 down
      // to bit 0.
      const int shift = 7 - x % 8;
      int attr = 0;
      for (int p = 0; p < 4; ++p) attr |= ((planes[p][at] >> shift) & 1) << p;
      std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * kScreenWidth + x) * 4];
      std::copy(colours[attr].begin(), colours[attr].end(), px);
      px[3] = 0xFF;
    }
  }
  return image;
}

std::vector<std::uint8_t> encodePlaneFile(const Plane& plane) {
  return encodePlanePicture(plane);
}

namespace {

// Stops at whichever ends first, the data or the plane. An offset beyond the plane copies nothing,
// and bytes not covered keep their old value.
void lay(const PlanePicture& picture, Plane& plane) {
  for (std::size_t i = 0; i < picture.data.size() && picture.offset + i < plane.size(); ++i) {
    plane[picture.offset + i] = picture.data[i];
  }
}

WriteRules rulesFor(const Overwrite& overwrite, std::span<const std::string> inputs) {
  WriteRules rules;
  rules.inputs = inputs;
  rules.throughLinks = overwrite.followLinks;
  rules.force = overwrite.force;
  return rules;
}

}  // namespace

void decodePlaneFile(const std::vector<std::uint8_t>& file, Plane& plane, const std::string& name) {
  lay(decodePlanePicture(file, name), plane);
}

void splitFile(const std::string& pngPath, const std::string& outDir, const Overwrite& overwrite) {
  // Only a picture of the screen's size is decoded at all.
  const auto [width, height] = readPngSize(pngPath);
  if (width != kScreenWidth || height != kScreenHeight) {
    throw std::runtime_error(sizeMessage(pngPath, width, height));
  }
  // A stray colour throws here, before the folder is made or any output is queued.
  const Planes planes = splitImage(readPng(pngPath), pngPath);
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) throw FileError(outDir, "Cannot be made: " + ec.message());
  // All four planes are queued before the single commit, so they are accepted or refused as one
  // set.
  OutputSet out;
  for (int p = 0; p < 4; ++p) {
    const auto bytes = encodePlaneFile(planes[p]);
    out.add((fs::path(outDir) / kPlaneNames[p]).string(), std::string(bytes.begin(), bytes.end()));
  }
  const std::array<std::string, 1> inputs = {pngPath};
  out.commit(rulesFor(overwrite, inputs));
}

void joinDir(const std::string& dir, const std::string& pngPath, const Overwrite& overwrite) {
  Planes planes;
  std::vector<std::string> inputs;
  for (int p = 0; p < 4; ++p) {
    inputs.push_back((fs::path(dir) / kPlaneNames[p]).string());
    // A plane file may cover just part of the plane; the rest then reads as zero bits.
    planes[p].assign(kPlaneSize, 0);
    lay(readPlanePicture(inputs.back()), planes[p]);
  }
  // Reached only when all four planes were read. Their paths go along as inputs, so that an output
  // naming one of them is refused.
  writePng(pngPath, joinPlanes(planes), rulesFor(overwrite, inputs));
}

}  // namespace bq::planepic
