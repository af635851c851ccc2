// Any bytes as a title plane file: the load either stops with an error that names the file, or
// puts exactly the file's data where its header says, through the plane mask, inside the plane.

#include <fstream>

#include "fuzz_support.h"
#include "hosts/scripted/test_support.h"

namespace {

constexpr const char* kFile = "blue";
constexpr int kMask = 0b0101;  // planes 0 and 2: the mask is honoured, not just plane 0 written
constexpr std::size_t kHeader = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bq::fuzz::enterScratchFolder();
  std::ofstream(kFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  bq::testing::TestPc t;
  t.gfx().setPlaneMask(kMask);
  const bool picture = size >= kHeader && data[0] == 0xFD;
  try {
    t.gfx().loadPlanePicture(kFile);
    FUZZ_CHECK(picture, "a file that is no picture loaded without an error");
  } catch (const bq::FatalError& e) {
    FUZZ_CHECK(!picture, e.what());
    FUZZ_CHECK(std::string_view(e.what()).starts_with(kFile), e.what());
    return 0;
  }

  const std::size_t offset = data[3] | (data[4] << 8);
  const std::size_t declared = data[5] | (data[6] << 8);
  const std::size_t loaded = std::min(declared, size - kHeader);
  for (int p = 0; p < 4; ++p) {
    const auto plane = t.display().plane(p);
    for (std::size_t i = 0; i < plane.size(); ++i) {
      const bool written = ((kMask >> p) & 1) && i >= offset && i < offset + loaded;
      const std::uint8_t expected = written ? data[kHeader + i - offset] : 0;
      FUZZ_CHECK(plane[i] == expected, "plane " + std::to_string(p) + " byte " + std::to_string(i));
    }
  }
  return 0;
}
