#pragma once
// A PC on the scripted host, for tests.

#include <memory>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "platform/scripted_host.h"

namespace bq::testing {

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
