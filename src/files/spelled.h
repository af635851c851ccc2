#pragma once
// Text from outside (a file's contents, a file's name, a script's line) made safe to show in a
// message: control characters are spelt out (\n, \r, \t, \xHH), and so are the characters that
// reorder or break a terminal's line (U+202E as \u202E), so that what is shown stays on its line,
// reads in the order it is written and cannot drive the terminal. Bytes that are no UTF-8 are
// spelt \xHH each.

#include <string>
#include <string_view>

namespace bq {

std::string spelled(std::string_view text);
// The same, in double quotes.
std::string quoted(std::string_view text);

}  // namespace bq
