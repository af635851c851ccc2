#include "platform/screen_text.h"

#include <gtest/gtest.h>

#include "platform/display.h"

namespace bq {
namespace {

TEST(ScreenText, RowsInUnicodeWithoutTrailingBlanksOrBlankRows) {
  Display d;
  EXPECT_EQ(screenText(d), "");
  d.setCell(3, 2, Cell{'a', 0x07});
  d.setCell(3, 4, Cell{0xCD, 0x0C});   // a double rule
  d.setCell(7, 80, Cell{0xDB, 0x8C});  // a blinking block in the last column
  d.setCell(9, 5, Cell{0, 0x07});      // byte 0 shows as a blank
  EXPECT_EQ(screenText(d), " a ═\n" + std::string(79, ' ') + "█");
}

}  // namespace
}  // namespace bq
