/*
 * Checks spelled against a table of raw and expected texts, and that FileError uses the spelt form
 * in its message. The cases cover control codes, reordering characters, broken UTF-8 and ordinary
 * text that must pass unchanged.
 */
#include "files/spelled.h"

#include <gtest/gtest.h>

#include "files/file_error.h"

namespace bq {
namespace {

TEST(Spelled, ShowsOnlyWhatCannotDriveATerminal) {
  // Some literals are split after a hex escape, which would otherwise take in the next letters or
  // digits that are hex too, as the 2 of "2J".
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, é and ☺", "plain text, é and ☺"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {"\x1B[31mred\x1B]0;title\x07", "\\x1B[31mred\\x1B]0;title\\x07"},
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},  // the one-character CSI
      {"abc\xE2\x80\xAE"
       "fdp.exe",
       "abc\\u202Efdp.exe"},                             // right-to-left override
      {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},  // an isolate
      {"line\xE2\x80\xA8"
       "break",
       "line\\u2028break"},
      {"\xFF\xE0\x80\xAF", "\\xFF\\xE0\\x80\\xAF"},  // no UTF-8, an overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"cut \xE2\x80", "cut \\xE2\\x80"},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},  // U+FFFD itself is a character
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(spelled(in), out) << in;
    // A backslash passes through unchanged, so spelling a text twice adds nothing.
    EXPECT_EQ(spelled(spelled(in)), out) << "spelt twice: " << in;
  }
  EXPECT_EQ(quoted("a\x1B"), "\"a\\x1B\"");
}

TEST(Spelled, AFileErrorNamesItsFileSpelt) {
  const FileError e("\x1B]0;pwned\x07.csv", "No such file or directory");
  EXPECT_STREQ(e.what(), "\\x1B]0;pwned\\x07.csv: No such file or directory");
  // path() keeps the raw bytes; only the message is spelt.
  EXPECT_EQ(e.path(), "\x1B]0;pwned\x07.csv");
}

}  // namespace
}  // namespace bq
