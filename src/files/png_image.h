#pragma once
// PNG files through libpng: RGBA pixels, one byte each of red, green, blue, alpha.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/file_error.h"
#include "files/output_file.h"

namespace bq {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
};

struct PngLimits {
  std::size_t fileBytes = std::size_t{64} << 20;
  // Checked from the header, before a byte of pixels is decoded or memory is taken for them.
  std::uint64_t pixels = std::uint64_t{16} << 20;
};

// Width and height from the file's header, whatever they are, without decoding a pixel.
// Throws FileError naming the file.
std::pair<int, int> readPngSize(const std::string& path, const PngLimits& limits = {});

// Throws FileError naming the file on failure, or when it is larger than the limits allow.
RgbaImage readPng(const std::string& path, const PngLimits& limits = {});
RgbaImage decodePng(const std::string& bytes, const std::string& name,
                    const PngLimits& limits = {});
// The bytes of a PNG file of the image. Throws FileError naming `name` when libpng cannot.
std::string encodePng(const RgbaImage& image, const std::string& name);
// Written whole or not at all, never over one of the inputs (see files/output_file.h).
void writePng(const std::string& path, const RgbaImage& image, const WriteRules& rules);
void writePng(const std::string& path, const RgbaImage& image,
              std::span<const std::string> inputs = {});

}  // namespace bq
