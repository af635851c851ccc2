#pragma once
// The title picture's plane files: a 7-byte header (0xFD, then little-endian words: segment,
// ignored; offset in the plane; byte count) and the bytes for one bit plane of video memory.
// The game and planepic read them with the same reader.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/file_error.h"

namespace bq {

inline constexpr std::size_t kPlanePictureHeader = 7;
inline constexpr std::uint8_t kPlanePictureMagic = 0xFD;
// 80 bytes a pixel row, 350 rows.
inline constexpr std::size_t kPlanePictureRoom = 28000;

struct PlanePicture {
  std::size_t offset = 0;          // where in the plane the data goes
  std::vector<std::uint8_t> data;  // only the bytes that land in the plane
};

// The picture from the bytes of a file (or its first bytes, up to the header and as far as its
// data reaches into the plane). Bytes past the count or past the plane's end are ignored, and a
// file shorter than its count gives what it has. Throws FileError naming `name` when the file
// is empty, does not start with 0xFD or ends inside its header.
PlanePicture decodePlanePicture(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads only the header and the bytes that reach the plane, from a regular file. A file that
// cannot be read throws FileError with "picture file not found" or "picture file cannot be
// read: " and the system's reason.
PlanePicture readPlanePicture(const std::string& path);

// The header of a file that puts `count` bytes at `offset` in the plane.
std::array<std::uint8_t, kPlanePictureHeader> planePictureHeader(std::uint16_t offset,
                                                                 std::uint16_t count);
// A file that puts the whole plane at offset 0.
std::vector<std::uint8_t> encodePlanePicture(std::span<const std::uint8_t> plane);

}  // namespace bq
