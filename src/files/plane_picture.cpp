#include "files/plane_picture.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "files/input_file.h"

namespace bq {

namespace {

std::size_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::size_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

PlanePicture decodePlanePicture(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.empty()) throw FileError(name, "not a picture file (it is empty)");
  if (bytes[0] != kPlanePictureMagic) {
    throw FileError(name, "not a picture file (first byte is not 0xFD)");
  }
  // Without its whole header there is no telling where the data would go.
  if (bytes.size() < kPlanePictureHeader) {
    throw FileError(name, "not a picture file (it ends inside its 7-byte header)");
  }
  PlanePicture picture;
  picture.offset = word(bytes, 3);
  const std::size_t count = word(bytes, 5);
  const std::size_t room =
      picture.offset < kPlanePictureRoom ? kPlanePictureRoom - picture.offset : 0;
  const std::size_t have = bytes.size() - kPlanePictureHeader;
  const auto data = bytes.subspan(kPlanePictureHeader, std::min({count, room, have}));
  picture.data.assign(data.begin(), data.end());
  return picture;
}

PlanePicture readPlanePicture(const std::string& path) {
  const InputFile file = [&] {
    try {
      return InputFile::open(path);
    } catch (const FileError& e) {
      if (e.reason() == systemReason(ENOENT)) {
        throw FileError(path, "picture file not found");
      }
      throw FileError(path, "picture file cannot be read: " + e.reason());
    }
  }();
  // The count can ask for at most 65,535 bytes, the plane takes fewer: the header says how many
  // of the file's bytes are wanted, and no more are read, however long the file.
  std::array<std::uint8_t, kPlanePictureHeader> header{};
  const std::size_t got = file.readAt(0, header);
  if (got < kPlanePictureHeader) return decodePlanePicture(std::span(header).first(got), path);
  const PlanePicture probe = decodePlanePicture(header, path);
  const std::size_t room = probe.offset < kPlanePictureRoom ? kPlanePictureRoom - probe.offset : 0;
  std::vector<std::uint8_t> bytes(kPlanePictureHeader + std::min(word(header, 5), room));
  std::copy(header.begin(), header.end(), bytes.begin());
  const std::size_t n =
      file.readAt(kPlanePictureHeader, std::span(bytes).subspan(kPlanePictureHeader));
  bytes.resize(kPlanePictureHeader + n);
  return decodePlanePicture(bytes, path);
}

std::array<std::uint8_t, kPlanePictureHeader> planePictureHeader(std::uint16_t offset,
                                                                 std::uint16_t count) {
  // The segment word is the EGA's, 0xA000, though the game ignores it.
  return {kPlanePictureMagic,
          0x00,
          0xA0,
          static_cast<std::uint8_t>(offset & 0xFF),
          static_cast<std::uint8_t>(offset >> 8),
          static_cast<std::uint8_t>(count & 0xFF),
          static_cast<std::uint8_t>(count >> 8)};
}

std::vector<std::uint8_t> encodePlanePicture(std::span<const std::uint8_t> plane) {
  const auto header = planePictureHeader(0, static_cast<std::uint16_t>(plane.size()));
  std::vector<std::uint8_t> out(header.begin(), header.end());
  out.insert(out.end(), plane.begin(), plane.end());
  return out;
}

}  // namespace bq
