/*
 * Reads the cells row by row, cuts each row after its last visible character and converts the rest
 * from code page 437.
 */
#include "platform/screen_text.h"

#include "platform/display.h"
#include "records/cp437.h"

namespace bq {

std::string screenText(const Display& display) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    int end = kColumns;
    // Byte 0 and 255 show as blanks too.
    auto blank = [&display, r](int c) {
      const std::uint8_t ch = display.cell(r, c).ch;
      return ch == ' ' || ch == 0 || ch == 255;
    };
    while (end > 0 && blank(end)) --end;
    if (end == 0) continue;
    // The break goes before a row, so the text never ends with one.
    if (!out.empty()) out += '\n';
    for (int c = 1; c <= end; ++c) appendUtf8(out, cp437ToUnicode(display.cell(r, c).ch));
  }
  return out;
}

}  // namespace bq
