/*
 * Decodes PNG bytes to RGBA pixels and encodes them back, in memory through libpng's simplified
 * API; readWholeFile and writeFileSafely do the file access. Reading takes two steps: the
 * PngReader constructor parses the header, then finish checks the pixel limit, allocates and
 * decodes. A size query stops after the first step. What libpng reports as a failure leaves as a
 * FileError carrying the caller's name for the picture.
 */
#include "files/png_image.h"

#include <png.h>

#include <cstring>

#include "files/input_file.h"
#include "files/output_file.h"

namespace bq {

namespace {

// libpng's simplified reader with its header read: the size is known, no pixel is decoded yet.
class PngReader {
 public:
  PngReader(const std::string& bytes, const std::string& name) : name_(name) {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
    if (bytes.empty()) throw FileError(name_, "Is empty, not a PNG picture");
    if (!png_image_begin_read_from_memory(&image_, bytes.data(), bytes.size())) fail();
  }
  // image_ owns libpng's read state, which a copy would free a second time.
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() { png_image_free(&image_); }

  int width() const { return static_cast<int>(image_.width); }
  int height() const { return static_cast<int>(image_.height); }

  RgbaImage finish(const PngLimits& limits) {
    // Widened before the multiplication: 65536x65536 would wrap to 0 in 32 bits and pass the
    // limit.
    const std::uint64_t pixels = std::uint64_t{image_.width} * image_.height;
    if (pixels > limits.pixels) {
      throw FileError(name_, "Is too large: " + std::to_string(image_.width) + "x" +
                                 std::to_string(image_.height) + " pixels, at most " +
                                 std::to_string(limits.pixels) + " are read");
    }
    // PNG_IMAGE_SIZE works from the format, so it is set first; a 3x2 picture then takes 3 * 2 * 4
    // = 24 bytes.
    image_.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = width();
    out.height = height();
    out.pixels.resize(PNG_IMAGE_SIZE(image_));
    if (!png_image_finish_read(&image_, nullptr, out.pixels.data(), 0, nullptr)) fail();
    return out;
  }

 private:
  [[noreturn]] void fail() {
    // libpng names its own function first ("png_image_begin_read_from_memory: ..."): only the
    // reason is the user's.
    std::string why = image_.message;
    if (why.starts_with("png_")) {
      if (const auto colon = why.find(": "); colon != std::string::npos) why.erase(0, colon + 2);
    }
    // A throw out of the constructor skips the destructor, so the state is freed here. After a
    // failed finish the destructor calls this again, which does nothing once the state is gone.
    png_image_free(&image_);
    throw FileError(name_, why);
  }

  std::string name_;
  png_image image_{};
};

std::string readPngFile(const std::string& path, const PngLimits& limits) {
  return readWholeFile(path, limits.fileBytes, "a PNG picture");
}

}  // namespace

std::pair<int, int> readPngSize(const std::string& path, const PngLimits& limits) {
  // The bytes are a temporary that ends with this statement while libpng still points at them, so
  // only the header's fields may be used afterwards.
  const PngReader reader(readPngFile(path, limits), path);
  return {reader.width(), reader.height()};
}

RgbaImage decodePng(const std::string& bytes, const std::string& name, const PngLimits& limits) {
  PngReader reader(bytes, name);
  return reader.finish(limits);
}

RgbaImage readPng(const std::string& path, const PngLimits& limits) {
  return decodePng(readPngFile(path, limits), path, limits);
}

// img.pixels must hold width * height * 4 bytes: libpng is given the pointer without a length.
std::string encodePng(const RgbaImage& img, const std::string& name) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(img.width);
  image.height = static_cast<png_uint_32>(img.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // A macro taking image and size themselves, not their addresses; it runs the encoder without a
  // buffer to learn the length.
  if (!png_image_write_get_memory_size(image, size, 0, img.pixels.data(), 0, nullptr)) {
    throw FileError(name, image.message);
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, img.pixels.data(), 0, nullptr)) {
    throw FileError(name, image.message);
  }
  // The second call stores the number of bytes it really wrote in size.
  bytes.resize(size);
  return bytes;
}

void writePng(const std::string& path, const RgbaImage& img, const WriteRules& rules) {
  writeFileSafely(path, encodePng(img, path), rules);
}

void writePng(const std::string& path, const RgbaImage& img, std::span<const std::string> inputs) {
  WriteRules rules;
  rules.inputs = inputs;
  writePng(path, img, rules);
}

}  // namespace bq
