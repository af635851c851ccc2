#pragma once
// Screen captures of the scripted host: the text grid with its attributes, and the picture.

#include <string>

#include "files/png_image.h"

namespace bq {

class Display;

// The screen as text: 25 rows of UTF-8, an empty line, 25 rows of two-hex-digit attributes.
std::string captureText(const Display& display);
RgbaImage captureImage(const Display& display);
RgbaImage captureImage4x3(const Display& display);

// Writes the capture to file, replacing it; throws std::runtime_error when it cannot.
enum class CaptureKind { text, png, png4x3 };
void writeCapture(CaptureKind kind, const std::string& file, const Display& display);

}  // namespace bq
