#pragma once
// The title picture between a PNG and its plane files, one file per EGA bit plane (the format
// is in files/plane_picture.h, shared with the game).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/plane_picture.h"
#include "files/png_image.h"

namespace bq::planepic {

// File names by plane: attribute bit p of a pixel lives in plane p.
inline constexpr std::array<const char*, 4> kPlaneNames = {"blue", "green", "red", "bright"};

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
// just as the game loads it. Throws FileError naming `name` if it is no plane picture.
void decodePlaneFile(const std::vector<std::uint8_t>& file, Plane& plane, const std::string& name);

// The commands. Nothing in outDir changes unless all four files can be written; a picture of
// another size is refused from its header, before it is decoded. Throws FileError or
// std::runtime_error naming the file at fault.
// What the user allows beyond writing files of its own: through a link out of their folder, over
// a read-only file.
struct Overwrite {
  bool followLinks = false;
  bool force = false;
};
void splitFile(const std::string& pngPath, const std::string& outDir,
               const Overwrite& overwrite = {});
void joinDir(const std::string& dir, const std::string& pngPath, const Overwrite& overwrite = {});

}  // namespace bq::planepic
