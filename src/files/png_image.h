#pragma once
// PNG files through libpng: RGBA pixels, one byte each of red, green, blue, alpha.

#include <cstdint>
#include <string>
#include <vector>

namespace bq {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
};

// Throws std::runtime_error naming the file on failure.
RgbaImage readPng(const std::string& path);
void writePng(const std::string& path, const RgbaImage& image);

}  // namespace bq
