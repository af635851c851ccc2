/*
 * Picture files are built from a header and a few bytes, written to the fixture's folder and read
 * back with readPlanePicture. Since that function reads only part of a file, its data is compared
 * with what decodePlanePicture makes of the whole. Refusals are checked by their full message, and
 * the encoder is checked in memory by decoding its output.
 */
#include "files/plane_picture.h"

#include <gmock/gmock.h>

#include "files/files_test_support.h"

namespace bq {
namespace {

using ::testing::HasSubstr;

class PlanePictureTest : public testing::FilesTest {};

// Built from iterators, the string keeps the header's zero bytes. Both arguments are cut to 16
// bits, so they must lie within 0 to 65535.
std::string header(int offset, int count) {
  const auto h =
      planePictureHeader(static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(count));
  return {h.begin(), h.end()};
}

std::string refusal(const std::string& path) {
  try {
    readPlanePicture(path);
  } catch (const FileError& e) {
    return e.what();
  }
  ADD_FAILURE() << path << " was read";
  return {};
}

TEST_F(PlanePictureTest, ReadsOnlyWhatReachesThePlane) {
  struct Case {
    const char* what;
    std::string file;
    std::size_t offset;
    std::string data;
  };
  // The data kept is the least of the count, the room left in the plane and the bytes the file
  // has. At offset 27999 that is min(5, 28000 - 27999, 5) = 1. An offset past the end leaves no
  // room, which gives empty data and no refusal.
  const std::vector<Case> cases = {
      {"offset", header(80, 3) + "abc", 80, "abc"},
      {"bytes after the count ignored", header(0, 2) + "xyz", 0, "xy"},
      {"shorter than its count", header(0x110, 28000) + "ab", 0x110, "ab"},
      {"stops at the plane's end", header(27999, 5) + "12345", 27999, "1"},
      {"starts past the plane's end", header(30000, 5) + "12345", 30000, ""},
      {"header only", header(0, 28000), 0, ""},
  };
  for (const Case& c : cases) {
    write("p", c.file);
    const PlanePicture p = readPlanePicture(path("p"));
    EXPECT_EQ(p.offset, c.offset) << c.what;
    EXPECT_EQ(std::string(p.data.begin(), p.data.end()), c.data) << c.what;
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size());
    EXPECT_EQ(decodePlanePicture(bytes, "p").data, p.data) << c.what;
  }
}

TEST_F(PlanePictureTest, AHugeFileIsNotReadPastThePlane) {
  const std::string big = sparse("blue", std::uintmax_t{1} << 30, header(0, 65535));
  // The count asks for 65,535 bytes, but from offset 0 the plane has room for 28,000.
  EXPECT_EQ(readPlanePicture(big).data.size(), kPlanePictureRoom);
}

TEST_F(PlanePictureTest, RefusalsNameTheFileAndTheReason) {
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  write("empty", "");
  // Eight bytes, enough for a header, so only the first byte can be the cause. The next file has
  // the right first byte and fails on its length.
  write("png", "\x89PNG\r\n\x1a\n");
  write("short", header(0, 4).substr(0, 4));
  struct Case {
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {path("missing"), "picture file not found"},
      {path("folder"), "picture file cannot be read: Is a directory"},
      {fifo("fifo"), "picture file cannot be read: Is a fifo, not a regular file"},
      {path("zero"), "picture file cannot be read: Is a device, not a regular file"},
      {path("empty"), "not a picture file (it is empty)"},
      {path("png"), "not a picture file (first byte is not 0xFD)"},
      {path("short"), "not a picture file (it ends inside its 7-byte header)"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.path), c.path + ": " + c.message);
}

TEST(PlanePictureFormat, EncodesTheWholePlaneAtOffsetZero) {
  std::vector<std::uint8_t> plane(kPlanePictureRoom, 0x55);
  const auto file = encodePlanePicture(plane);
  ASSERT_EQ(file.size(), 28007u);
  // The count is 28000 = 0x6D60, low byte first: 0x60, 0x6D.
  EXPECT_EQ(std::vector(file.begin(), file.begin() + 7),
            (std::vector<std::uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x60, 0x6D}));
  EXPECT_EQ(decodePlanePicture(file, "f").data, plane);
}

}  // namespace
}  // namespace bq
