#pragma once
// Screen captures of the scripted host: the text grid with its attributes, and the picture.

#include <string>
#include <vector>

#include "files/png_image.h"

namespace bq {

class Display;

// The screen as text: 25 rows of UTF-8, an empty line, 25 rows of two-hex-digit attributes.
std::string captureText(const Display& display);
RgbaImage captureImage(const Display& display);
RgbaImage captureImage4x3(const Display& display);

// Where captures go, and what they never replace.
struct CapturePlace {
  std::string folder = ".";
  std::vector<std::string> inputs;  // the script, the game's files
};

// Writes the capture named `name` (a plain name, see script.h) into the place's folder as a new
// file of mode 0644. It replaces only an earlier capture of its kind, known by the format's own
// shape: a PNG file's signature and header of a 640x350 or 640x480 picture in 8-bit RGBA, or a
// text file of 25 rows, an empty line and 25 rows of 160 hex digits. Never a symbolic link, an
// executable or one of the inputs. Throws FileError naming the file and the reason otherwise.
enum class CaptureKind { text, png, png4x3 };
void writeCapture(CaptureKind kind, const CapturePlace& place, const std::string& name,
                  const Display& display);

}  // namespace bq
