#include "planepic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <system_error>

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

std::uint32_t key(const std::uint8_t* px) {
  return std::uint32_t{px[0]} << 24 | std::uint32_t{px[1]} << 16 | std::uint32_t{px[2]} << 8 |
         px[3];
}

struct Stray {
  int firstX = 0;
  int firstY = 0;
  long count = 0;
};

std::vector<std::uint8_t> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary name beside the target, so the final rename cannot cross file systems.
fs::path tempBeside(const fs::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".planepic-tmp");
}

void removeQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

std::array<std::array<std::uint8_t, 3>, 16> startColours() {
  std::array<std::array<std::uint8_t, 3>, 16> out{};
  const auto palette = defaultPalette();
  for (int a = 0; a < 16; ++a) {
    const Rgba c = egaColour(palette[a]);
    std::array<std::uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &c, sizeof c);
    out[a] = {bytes[0], bytes[1], bytes[2]};
  }
  return out;
}

Planes splitImage(const RgbaImage& image, const std::string& name) {
  if (image.width != kScreenWidth || image.height != kScreenHeight) {
    throw std::runtime_error(name + ": the picture is " + std::to_string(image.width) + "x" +
                             std::to_string(image.height) + ", it must be 640x350");
  }
  std::map<std::uint32_t, int> attrOf;
  const auto colours = startColours();
  for (int a = 0; a < 16; ++a) {
    const std::uint8_t px[4] = {colours[a][0], colours[a][1], colours[a][2], 0xFF};
    attrOf[key(px)] = a;
  }

  Planes planes;
  for (auto& p : planes) p.assign(kPlaneSize, 0);
  std::map<std::uint32_t, Stray> strays;
  long strayCount = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * kScreenWidth + x) * 4];
      const auto found = attrOf.find(key(px));
      if (found == attrOf.end()) {
        auto [it, isNew] = strays.try_emplace(key(px), Stray{x, y, 0});
        ++it->second.count;
        ++strayCount;
        continue;
      }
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
  std::sort(byPosition.begin(), byPosition.end(), [](const auto& l, const auto& r) {
    return std::pair(l.second.firstY, l.second.firstX) <
           std::pair(r.second.firstY, r.second.firstX);
  });
  std::string msg = name + ": " + std::to_string(strayCount) +
                    " pixels are not one of the 16 start colours (" +
                    std::to_string(strays.size()) + " other colours):";
  int listed = 0;
  for (const auto& [k, s] : byPosition) {
    if (listed++ == kColoursListed) {
      msg += "\n  and " + std::to_string(byPosition.size() - kColoursListed) + " more colours";
      break;
    }
    const std::uint8_t px[4] = {static_cast<std::uint8_t>(k >> 24),
                                static_cast<std::uint8_t>(k >> 16),
                                static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)};
    msg += "\n  " + name + ": pixel " + std::to_string(s.firstX) + "," + std::to_string(s.firstY) +
           " is " + hexColour(px);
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
  const auto n = static_cast<std::uint16_t>(plane.size());
  std::vector<std::uint8_t> out = {kMagic,
                                   0x00,
                                   0xA0,
                                   0x00,
                                   0x00,
                                   static_cast<std::uint8_t>(n & 0xFF),
                                   static_cast<std::uint8_t>(n >> 8)};
  out.insert(out.end(), plane.begin(), plane.end());
  return out;
}

void decodePlaneFile(const std::vector<std::uint8_t>& file, Plane& plane, const std::string& name) {
  if (file.empty() || file[0] != kMagic) {
    throw std::runtime_error(name + ": not a plane picture (the first byte must be 0xFD)");
  }
  // Read as the game reads it: without its whole header a file says nowhere for its data.
  if (file.size() < kHeaderSize) {
    throw std::runtime_error(name + ": not a plane picture (it ends inside its 7-byte header)");
  }
  auto word = [&file](std::size_t at) -> std::size_t { return file[at] | file[at + 1] << 8; };
  const std::size_t offset = word(3);
  const std::size_t length = word(5);
  const std::size_t available = file.size() > kHeaderSize ? file.size() - kHeaderSize : 0;
  for (std::size_t i = 0; i < std::min(length, available) && offset + i < plane.size(); ++i) {
    plane[offset + i] = file[kHeaderSize + i];
  }
}

void splitFile(const std::string& pngPath, const std::string& outDir) {
  const Planes planes = splitImage(readPng(pngPath), pngPath);
  fs::create_directories(outDir);
  std::array<fs::path, 4> temps;
  try {
    for (int p = 0; p < 4; ++p) {
      temps[p] = tempBeside(fs::path(outDir) / kPlaneNames[p]);
      const auto bytes = encodePlaneFile(planes[p]);
      std::ofstream out(temps[p], std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out) throw std::runtime_error(temps[p].string() + ": cannot write");
    }
  } catch (...) {
    for (const auto& t : temps) {
      if (!t.empty()) removeQuietly(t);
    }
    throw;
  }
  for (int p = 0; p < 4; ++p) fs::rename(temps[p], fs::path(outDir) / kPlaneNames[p]);
}

void joinDir(const std::string& dir, const std::string& pngPath) {
  Planes planes;
  for (int p = 0; p < 4; ++p) {
    const fs::path path = fs::path(dir) / kPlaneNames[p];
    planes[p].assign(kPlaneSize, 0);
    decodePlaneFile(readWhole(path), planes[p], path.string());
  }
  const fs::path target(pngPath);
  const fs::path temp = tempBeside(target);
  try {
    writePng(temp.string(), joinPlanes(planes));
  } catch (...) {
    removeQuietly(temp);
    throw;
  }
  fs::rename(temp, target);
}

}  // namespace bq::planepic
