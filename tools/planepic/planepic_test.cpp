/*
 * Checks the conversion in memory first, then the split and join commands on real files in a
 * temporary folder. The memory tests build small pictures with the paint helpers and compare whole
 * planes, so a bit set in the wrong place fails too. The file tests look at what is left on disk
 * as well as at the error text, since a refused command must not change existing outputs. Errors
 * are caught through errorOf, which also fails the test when nothing is thrown.
 */
#include "planepic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/display.h"
#include "support/temp_folder.h"

namespace bq::planepic {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// An opaque black picture. The alpha bytes, at index 3 and each fourth after it, must be 0xFF, or
// splitImage would take the pixels for stray colours.
RgbaImage blankImage(int w = kScreenWidth, int h = kScreenHeight) {
  RgbaImage img;
  img.width = w;
  img.height = h;
  img.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 0xFF;
  return img;
}

// Does no range check: x and y must lie inside the picture.
void paint(RgbaImage& img, int x, int y, std::array<std::uint8_t, 4> rgba) {
  std::copy(rgba.begin(), rgba.end(),
            &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4]);
}

void paintAttr(RgbaImage& img, int x, int y, int attr) {
  const auto c = startColours()[attr];
  paint(img, x, y, {c[0], c[1], c[2], 0xFF});
}

// Every attribute, in a pattern that does not repeat along a plane byte.
RgbaImage allColoursImage() {
  RgbaImage img = blankImage();
  for (int y = 0; y < kScreenHeight; ++y) {
    // x / 3 gives runs of three pixels and walks through all 16 attributes in 48 pixels; y * 7
    // shifts the pattern from row to row, so mixed-up rows show as well.
    for (int x = 0; x < kScreenWidth; ++x) paintAttr(img, x, y, (x / 3 + y * 7) % 16);
  }
  return img;
}

// Gives the message of the error that action throws. Without an error it records a failure and
// returns an empty string, so the caller's own check still runs. Exceptions of other kinds pass
// through.
std::string errorOf(const auto& action) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  ADD_FAILURE() << "no error";
  return {};
}

// A file that cannot be opened reads as empty, so comparing with known bytes also shows that the
// file is there.
std::vector<std::uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

class PlanepicFiles : public ::testing::Test {
 protected:
  bq::testing::TempFolder folder{bq::testing::TempFolder::Mode::stayOutside, "planepic"};
  // Members are initialised in the order they are declared, so folder must stay above dir.
  fs::path dir = folder.path();
};

TEST(Planepic, StartColoursAreTheClassicSixteen) {
  // Written out as 0xRRGGBB, independently of the palette code. Attribute 6 is the odd one: brown,
  // with its green at 0x55 where the pattern of the others would give 0xAA.
  const std::array<std::uint32_t, 16> expected = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  const auto colours = startColours();
  for (int a = 0; a < 16; ++a) {
    const std::uint32_t got = colours[a][0] << 16 | colours[a][1] << 8 | colours[a][2];
    EXPECT_EQ(got, expected[a]) << "attribute " << a;
  }
}

TEST(Planepic, OnePixelLandsInItsBitOfEachPlaneItsAttributeNames) {
  struct Case {
    int x, y, attr;
    int byte;
    std::uint8_t bit;
  };
  // The cases take both ends of a byte, of a row and of the picture. The last one is byte 349 * 80
  // + 79 = 27999, bit 0x01, and attribute 13 = 8 + 4 + 1 puts it in blue, red and bright but not
  // green.
  const Case cases[] = {
      {0, 0, 1, 0, 0x80},         {7, 0, 2, 0, 0x01},          {8, 0, 4, 1, 0x80},
      {639, 0, 8, 79, 0x01},      {0, 1, 15, 80, 0x80},        {3, 5, 6, 400, 0x10},
      {333, 100, 10, 8041, 0x04}, {639, 349, 13, 27999, 0x01},
  };
  for (const auto& c : cases) {
    RgbaImage img = blankImage();
    paintAttr(img, c.x, c.y, c.attr);
    const Planes planes = splitImage(img, "t.png");
    for (int p = 0; p < 4; ++p) {
      // The whole plane is compared. The other pixels are black, attribute 0, so they must add no
      // bits.
      Plane expected(kPlaneSize, 0);
      if (c.attr & (1 << p)) expected[c.byte] = c.bit;
      EXPECT_EQ(planes[p], expected) << kPlaneNames[p] << " for pixel " << c.x << "," << c.y;
    }
  }
}

TEST(Planepic, PlaneFileHeader) {
  Plane plane(kPlaneSize, 0);
  // Different values at the two ends show that the data is neither shifted nor cut.
  plane.front() = 0x12;
  plane.back() = 0x34;
  const auto file = encodePlaneFile(plane);
  ASSERT_EQ(file.size(), 7u + 28000u);
  // Words are stored low byte first: 00 A0 is segment 0xA000, then offset 0, and 60 6D is 0x6D60 =
  // 28000 bytes.
  EXPECT_EQ(std::vector(file.begin(), file.begin() + 7),
            (std::vector<std::uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x60, 0x6D}));
  EXPECT_EQ(file[7], 0x12);
  EXPECT_EQ(file.back(), 0x34);
}

// Goes through the file format as well as the planes, so header and data must agree in both
// directions. The comparison includes the alpha bytes.
TEST(Planepic, SplitThenJoinGivesThePictureBack) {
  const RgbaImage img = allColoursImage();
  const Planes planes = splitImage(img, "t.png");
  Planes decoded;
  for (int p = 0; p < 4; ++p) {
    decoded[p].assign(kPlaneSize, 0);
    decodePlaneFile(encodePlaneFile(planes[p]), decoded[p], kPlaneNames[p]);
  }
  EXPECT_EQ(joinPlanes(decoded).pixels, img.pixels);
}

TEST(Planepic, DecodeHonoursOffsetAndLengthAndShortFiles) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::size_t at;  // where the data should start
    std::vector<std::uint8_t> laid;
  };
  // In the short file the header promises 28000 bytes but two follow, and those two are laid at
  // 0x0110 = 272. In the case after it the offset 0x6D5F is 27999, the last byte of the plane, so
  // one of the five bytes fits.
  const Case cases[] = {
      {"offset", {0xFD, 0, 0, 80, 0, 3, 0, 1, 2, 3}, 80, {1, 2, 3}},
      {"bytes after the length ignored", {0xFD, 0, 0, 0, 0, 2, 0, 7, 8, 9}, 0, {7, 8}},
      {"short file", {0xFD, 0, 0, 0x10, 0x01, 0x60, 0x6D, 5, 6}, 0x110, {5, 6}},
      {"stops at the plane's end", {0xFD, 0, 0, 0x5F, 0x6D, 5, 0, 1, 2, 3, 4, 5}, 27999, {1}},
      {"header only", {0xFD, 0, 0xA0, 0, 0, 0x60, 0x6D}, 0, {}},
  };
  for (const auto& c : cases) {
    // Filled with 0xEE rather than zero, so that a byte cleared or written outside the data would
    // show.
    Plane plane(kPlaneSize, 0xEE);
    decodePlaneFile(c.file, plane, "f");
    Plane expected(kPlaneSize, 0xEE);
    std::copy(c.laid.begin(), c.laid.end(), expected.begin() + static_cast<long>(c.at));
    EXPECT_EQ(plane, expected) << c.what;
  }
}

TEST(Planepic, DecodeRefusesWhatIsNotAPlanePicture) {
  // An empty file, a PNG's first bytes, a wrong first byte, and a right first byte with six of the
  // header's seven bytes.
  const std::vector<std::uint8_t> files[] = {
      {}, {0x89, 'P', 'N', 'G', 0, 0, 0, 0}, {0xFC, 0, 0xA0}, {0xFD, 0, 0xA0, 0, 0, 0x60}};
  for (const auto& f : files) {
    Plane plane(kPlaneSize, 0);
    EXPECT_THAT(errorOf([&] { decodePlaneFile(f, plane, "dir/green"); }), HasSubstr("dir/green"));
  }
}

TEST(Planepic, SplitRefusesOtherSizes) {
  // The first two are one pixel short in one direction, so width and height are each shown to be
  // checked.
  const std::pair<int, int> sizes[] = {{639, 350}, {640, 349}, {320, 200}, {640, 480}};
  for (const auto& size : sizes) {
    const std::string msg =
        errorOf([&] { splitImage(blankImage(size.first, size.second), "pic.png"); });
    EXPECT_THAT(msg, HasSubstr("pic.png"));
    EXPECT_THAT(msg, HasSubstr(std::to_string(size.first) + "x" + std::to_string(size.second)));
  }
}

TEST(Planepic, SplitRefusesOtherColoursNamingFilePixelAndColour) {
  struct Case {
    std::array<std::uint8_t, 4> rgba;
    const char* shown;
  };
  // The last case is white with half alpha: its red, green and blue match attribute 15, yet it is
  // refused, and the message shows eight digits because alpha is not 0xFF.
  const Case cases[] = {
      {{0x12, 0x34, 0x56, 0xFF}, "#123456"},
      {{0xAA, 0xAA, 0x00, 0xFF}, "#AAAA00"},  // EGA colour 6 before the brown fix
      {{0xFF, 0xFF, 0xFF, 0x80}, "#FFFFFF80"},
  };
  for (const auto& c : cases) {
    RgbaImage img = blankImage();
    paint(img, 17, 42, c.rgba);
    const std::string msg = errorOf([&] { splitImage(img, "pic.png"); });
    EXPECT_THAT(msg, HasSubstr("pic.png: pixel 17,42 is " + std::string(c.shown))) << msg;
  }
}

TEST(Planepic, ManyStrayPixelsAreSummarised) {
  RgbaImage img = blankImage();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The casts wrap at 256, which still leaves 65536 different colours. Blue is 1 in each, a
      // value none of the start colours has, so all 640 * 350 = 224000 pixels are strays.
      paint(img, x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 1, 0xFF});
    }
  }
  const std::string msg = errorOf([&] { splitImage(img, "pic.png"); });
  EXPECT_THAT(msg, HasSubstr("224000 pixels"));
  EXPECT_THAT(msg, HasSubstr("pic.png: pixel 0,0 is #000001"));
  // Eight colours and the closing line make nine line breaks, however many colours there are.
  EXPECT_LT(std::count(msg.begin(), msg.end(), '\n'), 12);
}

TEST_F(PlanepicFiles, SplitAndJoinThroughFiles) {
  const RgbaImage img = allColoursImage();
  writePng((dir / "in.png").string(), img);
  // The planes folder does not exist yet; splitFile has to make it.
  splitFile((dir / "in.png").string(), (dir / "planes").string());
  for (const char* name : kPlaneNames) {
    // Seven header bytes and 28000 of data.
    EXPECT_EQ(fs::file_size(dir / "planes" / name), 28007u) << name;
  }
  joinDir((dir / "planes").string(), (dir / "out.png").string());
  EXPECT_EQ(readPng((dir / "out.png").string()).pixels, img.pixels);
}

TEST_F(PlanepicFiles, RefusedSplitLeavesTheFolderAlone) {
  const fs::path out = dir / "planes";
  fs::create_directories(out);
  writeBytes(out / "blue", {1, 2, 3});
  RgbaImage img = allColoursImage();
  // One wrong pixel late in an otherwise good picture is enough to refuse it all.
  paint(img, 600, 300, {1, 2, 3, 0xFF});
  writePng((dir / "bad.png").string(), img);

  EXPECT_THAT(errorOf([&] { splitFile((dir / "bad.png").string(), out.string()); }),
              HasSubstr("bad.png"));
  // The single entry is the blue file from before: no other plane and no temporary file was added.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
  EXPECT_EQ(readBytes(out / "blue"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(PlanepicFiles, JoinNamesTheMissingOrForeignFile) {
  // The first and the last plane read. With bright broken, three good planes have been read
  // already, and still no picture may be written.
  for (const char* broken : {"blue", "bright"}) {
    for (const bool missing : {true, false}) {
      const fs::path planes = dir / "planes";
      // Starts each round from a fresh, complete set, so that just one file is broken at a time.
      fs::remove_all(planes);
      writePng((dir / "in.png").string(), blankImage());
      splitFile((dir / "in.png").string(), planes.string());
      if (missing) {
        fs::remove(planes / broken);
      } else {
        writeBytes(planes / broken, {0xFC, 0, 0xA0, 0, 0, 0, 0});
      }
      EXPECT_THAT(errorOf([&] { joinDir(planes.string(), (dir / "out.png").string()); }),
                  HasSubstr((planes / broken).string()));
      EXPECT_FALSE(fs::exists(dir / "out.png"));
    }
  }
}

// A PNG that claims a size in a few dozen bytes: its header and the start of its pixels.
std::vector<std::uint8_t> claimedPng(std::uint32_t width, std::uint32_t height) {
  RgbaImage small = blankImage(1, 1);
  const fs::path scratch = fs::path(::testing::TempDir()) / "planepic-claim.png";
  writePng(scratch.string(), small);
  std::vector<std::uint8_t> png = readBytes(scratch);
  fs::remove(scratch);
  // Width and height are bytes 16 to 23; the header's checksum follows at 29 to 32.
  for (int i = 0; i < 4; ++i) {
    // PNG stores numbers high byte first, so 30000 = 0x7530 becomes 00 00 75 30.
    png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  // The checksum covers the chunk's four type bytes, from byte 12, and its 13 data bytes. Left as
  // it was, it would no longer match, and the file could be refused for that instead of its size.
  const std::uint32_t crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return png;
}

TEST_F(PlanepicFiles, AHugeClaimedSizeIsRefusedFromTheHeaderBeforeAnyPixelIsDecoded) {
  writeBytes(dir / "bomb.png", claimedPng(30000, 30000));
  EXPECT_LT(fs::file_size(dir / "bomb.png"), 1000u);
  // The exact text shows that the size check in splitFile refused it. Decoded at four bytes a
  // pixel, the picture would take 3.6 billion bytes.
  EXPECT_EQ(errorOf([&] { splitFile((dir / "bomb.png").string(), (dir / "planes").string()); }),
            (dir / "bomb.png").string() + ": the picture is 30000x30000, it must be 640x350");
  EXPECT_FALSE(fs::exists(dir / "planes" / "blue"));
}

TEST_F(PlanepicFiles, SplitFollowsNoLinkPlantedBesideItsOutputs) {
  const fs::path out = dir / "planes";
  fs::create_directories(out);
  writeBytes(dir / "outside", {1, 2, 3});
  for (const char* name : kPlaneNames) {
    // Each link sits at a hidden temporary name beside an output and points at a file outside the
    // folder. Writing through it would change that file.
    fs::create_symlink(dir / "outside", out / ("." + std::string(name) + ".planepic-tmp"));
  }
  writePng((dir / "in.png").string(), allColoursImage());
  splitFile((dir / "in.png").string(), out.string());
  EXPECT_EQ(readBytes(dir / "outside"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(fs::file_size(out / "bright"), 28007u);
  // The four planted links are still there, next to the four new planes.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 8);
}

TEST_F(PlanepicFiles, AFailedSplitChangesNoPlaneAndLeavesNothingBehind) {
  const fs::path out = dir / "planes";
  fs::create_directories(out);
  for (const char* name : {"blue", "green", "bright"}) writeBytes(out / name, {9});
  // Planes are added in the order blue, green, red, bright, so two come before the one that fails
  // and one after it.
  fs::create_directory(out / "red");  // the third of four cannot be written
  writePng((dir / "in.png").string(), allColoursImage());
  EXPECT_EQ(errorOf([&] { splitFile((dir / "in.png").string(), out.string()); }),
            (out / "red").string() + ": Is a directory");
  for (const char* name : {"blue", "green", "bright"}) {
    EXPECT_EQ(readBytes(out / name), std::vector<std::uint8_t>{9}) << name;
  }
  // Three old files and the red folder: no temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 4);
}

TEST_F(PlanepicFiles, JoinReadsOnlyRegularPlaneFilesAndNeverWritesOverOne) {
  const fs::path planes = dir / "planes";
  struct Case {
    std::function<void(const fs::path&)> make;
    std::string message;
  };
  // Opening and reading these as plain files would go wrong in its own way: /dev/zero never ends,
  // and a fifo without a writer blocks. The kind of file has to be found out first.
  const std::vector<Case> cases = {
      {[](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "picture file cannot be read: Is a device, not a regular file"},
      {[](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "picture file cannot be read: Is a fifo, not a regular file"},
      {[](const fs::path& p) { fs::create_directory(p); },
       "picture file cannot be read: Is a directory"},
  };
  for (const Case& c : cases) {
    fs::remove_all(planes);
    writePng((dir / "in.png").string(), blankImage());
    splitFile((dir / "in.png").string(), planes.string());
    fs::remove(planes / "green");
    c.make(planes / "green");
    EXPECT_EQ(errorOf([&] { joinDir(planes.string(), (dir / "out.png").string()); }),
              (planes / "green").string() + ": " + c.message);
    EXPECT_FALSE(fs::exists(dir / "out.png"));
  }
  fs::remove_all(planes);
  splitFile((dir / "in.png").string(), planes.string());
  const auto blue = readBytes(planes / "blue");
  // The output is one of the four inputs here. The planes themselves are good, so the refusal
  // comes from the input rule, and blue must keep its bytes.
  EXPECT_THAT(errorOf([&] { joinDir(planes.string(), (planes / "blue").string()); }),
              HasSubstr((planes / "blue").string() + ": Is the input"));
  EXPECT_EQ(readBytes(planes / "blue"), blue);
}

}  // namespace
}  // namespace bq::planepic
