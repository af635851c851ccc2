// Any text as a replay script: it is refused with the number of a line it has, or every key it
// names can be pressed under any lock state, and the script plays into an editing line (the
// console's most involved key consumer) without the line taking more than it may.

#include <algorithm>
#include <sstream>

#include "fuzz_support.h"
#include "hosts/scripted/scripted_host.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(bq::fuzz::bytes(data, size));
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  bq::Script script;
  try {
    script = bq::parseScript(text);
  } catch (const bq::ScriptError& e) {
    FUZZ_CHECK(e.line() >= 1 && e.line() <= lines, e.what());
    return 0;
  }
  if (script.startTime) FUZZ_CHECK(*script.startTime >= 0 && *script.startTime < 86400, "time");

  std::size_t presses = 0;
  for (const bq::ScriptStep& step : script.steps) {
    for (const std::string& name : step.keys) {
      for (std::uint8_t locks : {0, 0x20, 0x40, 0x60}) {
        try {
          (void)bq::keyFromName(name, locks);
        } catch (const std::exception& e) {
          FUZZ_CHECK(false, "line " + std::to_string(step.line) + ": " + e.what());
        }
      }
      ++presses;
    }
  }
  // Captures would write wherever the script says; everything else is played.
  std::erase_if(script.steps, [](const bq::ScriptStep& s) {
    using K = bq::ScriptStep::Kind;
    return s.kind == K::text || s.kind == K::png || s.kind == K::png4x3;
  });
  std::ostringstream out;
  bq::ScriptedHost host(script, out);
  bq::Platform pc(host);
  bq::Console& con = pc.console;
  con.moveCursor(24, 70);  // near the end of the screen: lines wrap and scroll
  std::size_t lineCount = 0;
  try {
    for (;;) {
      const std::string line = con.readLine("> ");
      FUZZ_CHECK(line.size() <= bq::kMaxLineLength, std::to_string(line.size()));
      for (char c : line) {
        const auto b = static_cast<std::uint8_t>(c);
        FUZZ_CHECK(b >= 0x20 && b != 0x7F, "a control character in a typed line");
      }
      FUZZ_CHECK(++lineCount <= presses, "more lines than Enter keys");
    }
  } catch (const bq::ScriptExhausted&) {
  }
  FUZZ_CHECK(host.scriptDone(), "steps left when the script ran out");
  return 0;
}
