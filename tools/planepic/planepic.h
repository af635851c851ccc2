#pragma once
// The title picture's plane files: one file per EGA bit plane, each a 7-byte header (0xFD,
// segment, offset, length; little-endian words) and the bytes for video memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/png_image.h"

namespace bq::planepic {

// File names by plane: attribute bit p of a pixel lives in plane p.
inline constexpr std::array<const char*, 4> kPlaneNames = {"blue", "green", "red", "bright"};
inline constexpr std::size_t kHeaderSize = 7;
inline constexpr std::uint8_t kMagic = 0xFD;

using Plane = std::vector<std::uint8_t>;  // kPlaneSize bytes, 80 per row, bit 7 leftmost
using Planes = std::array<Plane, 4>;

// The 16 colours the graphics mode starts with, as R, G, B bytes.
std::array<std::array<std::uint8_t, 3>, 16> startColours();

// Throws std::runtime_error naming `name` if the picture is not 640x350 or has pixels of other
// colours (every such pixel is counted; the message lists the first few).
Planes splitImage(const RgbaImage& image, const std::string& name);
RgbaImage joinPlanes(const Planes& planes);

std::vector<std::uint8_t> encodePlaneFile(const Plane& plane);
// Lays the file's data into `plane` at the file's offset, as far as the file and the plane go,
// just as the game loads it. Throws naming `name` if the first byte is not 0xFD.
void decodePlaneFile(const std::vector<std::uint8_t>& file, Plane& plane, const std::string& name);

// The commands. Nothing in outDir changes unless all four files can be written.
void splitFile(const std::string& pngPath, const std::string& outDir);
void joinDir(const std::string& dir, const std::string& pngPath);

}  // namespace bq::planepic
