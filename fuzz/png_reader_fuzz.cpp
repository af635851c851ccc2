// Any bytes as a PNG for planepic split: the reader either refuses them naming the file, or
// gives exactly the pixels its header promised, never more than its limits allow; a picture of
// the screen's size then splits into planes that join back to it, or is refused naming the file.

#include <stdexcept>

#include "files/png_image.h"
#include "fuzz_support.h"
#include "planepic.h"

namespace {

constexpr const char* kName = "in.png";
// Small limits, so the fuzzer reaches them.
constexpr bq::PngLimits kLimits{.fileBytes = 1 << 20, .pixels = 1 << 20};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(bq::fuzz::bytes(data, size));
  bq::RgbaImage image;
  try {
    image = bq::decodePng(bytes, kName, kLimits);
  } catch (const bq::FileError& e) {
    FUZZ_CHECK(e.path() == kName, e.what());
    FUZZ_CHECK(!e.reason().empty(), e.what());
    return 0;
  }
  FUZZ_CHECK(image.width > 0 && image.height > 0, "an empty picture");
  const auto pixels = static_cast<std::uint64_t>(image.width) * image.height;
  FUZZ_CHECK(pixels <= kLimits.pixels,
             std::to_string(image.width) + "x" + std::to_string(image.height));
  FUZZ_CHECK(image.pixels.size() == pixels * 4, std::to_string(image.pixels.size()));
  try {
    const auto planes = bq::planepic::splitImage(image, kName);
    FUZZ_CHECK(bq::planepic::joinPlanes(planes).pixels == image.pixels, "split and join differ");
  } catch (const std::runtime_error& e) {
    FUZZ_CHECK(std::string_view(e.what()).starts_with(kName), e.what());
  }
  return 0;
}
