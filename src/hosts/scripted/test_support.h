#pragma once
// A PC on the scripted host, for tests.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/plane_picture.h"
#include "hosts/scripted/scripted_host.h"
#include "platform/platform.h"

namespace bq::testing {

// A plane picture file: its 7-byte header (offset and byte count as given) and the data.
inline std::vector<std::uint8_t> planePictureBytes(int offset, int n,
                                                   const std::vector<std::uint8_t>& data) {
  const auto header =
      planePictureHeader(static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(n));
  std::vector<std::uint8_t> b(header.begin(), header.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

struct TestPc {
  explicit TestPc(const std::string& script = "") : host(parseScript(script), out), pc(host) {}
  std::ostringstream out;
  ScriptedHost host;
  Platform pc;
  Console& con() { return pc.console; }
  Graphics& gfx() { return pc.graphics; }
  Display& display() { return pc.display; }
  Keyboard& keyboard() { return pc.keyboard; }

  // Row r of the text screen as code page 437 bytes.
  std::string row(int r) const {
    std::string s;
    for (int c = 1; c <= kColumns; ++c) s += static_cast<char>(pc.display.cell(r, c).ch);
    return s;
  }
  int countPixels(int attr) const {
    int n = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) n += pc.display.pixel(x, y) == attr;
    }
    return n;
  }
};

}  // namespace bq::testing
