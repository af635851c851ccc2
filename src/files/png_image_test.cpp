/*
 * Round-trips a small picture through writePng and readPng, then feeds the readers input they must
 * refuse. The helpers build PNG bytes by hand, so that a header can claim dimensions no real pixel
 * data backs. The refusals are told apart by their wording, which shows which check caught the
 * input: the file's kind, its length in bytes, its emptiness or its claimed pixel count.
 */
#include "files/png_image.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include "files/files_test_support.h"

namespace bq {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class PngImageTest : public testing::FilesTest {};

void bigEndian(std::string& out, std::uint32_t v) {
  // Highest byte first, as PNG stores its integers: 10 becomes 00 00 00 0A.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& out, const std::string& type, const std::string& data) {
  // The length counts the data alone, while the checksum below covers the type and the data.
  bigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  out += body;
  bigEndian(out, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// A PNG claiming any size, in a few dozen bytes: its header and the start of its pixel data.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  std::string header;
  bigEndian(header, width);
  bigEndian(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  std::string out = "\x89PNG\r\n\x1a\n";
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", std::string("\x78\x9c\x03\x00", 4));
  return out;
}

TEST_F(PngImageTest, WritesAndReadsBack) {
  RgbaImage img{3, 2, std::vector<std::uint8_t>(24)};
  // The values run from 0 to 23 * 10 = 230, so each of the 24 bytes is different and a swapped
  // channel or row would show.
  for (std::size_t i = 0; i < img.pixels.size(); ++i)
    img.pixels[i] = static_cast<std::uint8_t>(i * 10);
  writePng(path("a.png"), img);
  EXPECT_EQ(readPng(path("a.png")).pixels, img.pixels);
  EXPECT_EQ(readPngSize(path("a.png")), std::make_pair(3, 2));
  EXPECT_EQ(names(), std::vector<std::string>{"a.png"});
}

TEST_F(PngImageTest, AHugeClaimedSizeIsRefusedFromTheHeaderBeforeDecoding) {
  write("bomb.png", pngHeader(30000, 30000));
  // Reading the size applies no pixel limit, so 900,000,000 pixels are reported here and refused
  // only by readPng below.
  EXPECT_EQ(readPngSize(path("bomb.png")), std::make_pair(30000, 30000));
  try {
    readPng(path("bomb.png"));
    ADD_FAILURE() << "read";
  } catch (const FileError& e) {
    EXPECT_EQ(e.reason(), "Is too large: 30000x30000 pixels, at most 16777216 are read");
  }
}

TEST_F(PngImageTest, RefusesWhatIsNoPngOrNoRegularFile) {
  write("text.png", "not a picture");
  EXPECT_THROW(readPng(path("text.png")), FileError);
  try {
    readPng(fifo("fifo.png"));
    ADD_FAILURE() << "read";
  } catch (const FileError& e) {
    EXPECT_EQ(e.reason(), "Is a fifo, not a regular file");
  }
  // The header claims a harmless 10x10, so only the file's length, 1073741824 bytes against the
  // default 67108864, can be the reason for the refusal.
  const std::string big = sparse("big.png", std::uintmax_t{1} << 30, pngHeader(10, 10));
  EXPECT_THAT(std::string([&] {
                try {
                  readPng(big);
                } catch (const FileError& e) {
                  return std::string(e.what());
                }
                return std::string();
              }()),
              HasSubstr("Is too large: 1073741824 bytes"));
}

TEST_F(PngImageTest, ABrokenPngIsNamedInTheUsersWordsNotLibpngs) {
  write("empty.png", "");
  write("cut.png", "\x89PNG");
  // text.png is written inside the loop, before the turn that reads it.
  for (const char* name : {"empty.png", "cut.png", "text.png"}) {
    write("text.png", "not a picture");
    try {
      readPngSize(path(name));
      ADD_FAILURE() << name << " read";
    } catch (const FileError& e) {
      // libpng's messages can start with its own function's name, which must be stripped before
      // the user sees them.
      EXPECT_THAT(e.reason(), Not(HasSubstr("png_"))) << name;
      if (std::string(name) == "empty.png") {
        EXPECT_EQ(e.reason(), "Is empty, not a PNG picture");
      }
    }
  }
}

}  // namespace
}  // namespace bq
