/*
 * Pins down how CSV text becomes rows: where fields and rows end, which blanks are dropped, and
 * which source line and column a field's bytes came from. Each test builds a CsvSource from a
 * literal and asks it for rows, positions or an error, so no file is needed.
 */
#include "csv_source.h"

#include <gtest/gtest.h>

namespace quizpack {
namespace {

std::vector<std::string> texts(const SourceRow& row) {
  std::vector<std::string> out;
  for (const auto& f : row.fields) out.push_back(f.text);
  return out;
}

TEST(CsvSource, ReadsRfc4180WithTheLinesOfEachRow) {
  const CsvSource csv(
      "\xEF\xBB\xBF"
      "a,b\r\n"
      "\"x, y\",\"say \"\"hi\"\"\"\r\n"
      "\r\n"
      " padded , \"two\nlines\"\n"
      "last,\n");
  ASSERT_FALSE(csv.error());
  ASSERT_EQ(csv.rows().size(), 4u);
  EXPECT_EQ(texts(csv.rows()[0]), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(texts(csv.rows()[1]), (std::vector<std::string>{"x, y", "say \"hi\""}));
  EXPECT_EQ(texts(csv.rows()[2]), (std::vector<std::string>{"padded", "two\nlines"}));
  EXPECT_EQ(texts(csv.rows()[3]), (std::vector<std::string>{"last", ""}));
  std::vector<int> lines;
  for (const auto& r : csv.rows()) lines.push_back(r.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 6}));
}

TEST(CsvSource, CountsALoneCarriageReturnAsALineEnd) {
  // Old Mac spreadsheets end lines with CR alone; messages must still name the right line.
  const CsvSource csv("a,b\rc,d\r\ne,\"f\rg\"\rh,i");
  ASSERT_FALSE(csv.error());
  std::vector<int> lines;
  for (const auto& r : csv.rows()) lines.push_back(r.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 5}));
  const SourceField& g = csv.rows()[2].fields[1];
  EXPECT_EQ(csv.lineAt(g.offsets[2]), 4);
  EXPECT_EQ(csv.columnAt(g.offsets[2]), 1);
}

TEST(CsvSource, KnowsTheLineAndColumnOfEachFieldByte) {
  // The column counts characters: é is one, the byte-order mark none.
  const CsvSource csv("\xEF\xBB\xBFh\n\"\xC3\xA9 \"\"q\"\"\",\"x\ny\"\n");
  ASSERT_EQ(csv.rows().size(), 2u);
  const SourceField& quoted = csv.rows()[1].fields[0];
  ASSERT_EQ(quoted.text, "\xC3\xA9 \"q\"");
  auto at = [&](const SourceField& f, std::size_t i) {
    return std::pair{csv.lineAt(f.offsets[i]), csv.columnAt(f.offsets[i])};
  };
  EXPECT_EQ(at(quoted, 0), std::pair(2, 2));  // é
  EXPECT_EQ(at(quoted, 3), std::pair(2, 4));  // the doubled quote
  EXPECT_EQ(at(quoted, 4), std::pair(2, 6));  // q
  const SourceField& broken = csv.rows()[1].fields[1];
  EXPECT_EQ(at(broken, 2), std::pair(3, 1));  // y, past the line break
  EXPECT_EQ(at(csv.rows()[0].fields[0], 0), std::pair(1, 1));
}

TEST(CsvSource, StopsAtMisplacedQuotes) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"a,b\nc,d \"e\"\nf,g\n", 2},
      {"a,b\n\"c\"d,e\n", 2},
      {"a,b\nc,\"d\n\ne\n", 2},
  };
  for (const auto& [text, line] : cases) {
    const CsvSource csv(text);
    ASSERT_TRUE(csv.error()) << text;
    EXPECT_EQ(csv.error()->line, line) << text;
    EXPECT_EQ(csv.rows().size(), 1u) << text;
  }
}

}  // namespace
}  // namespace quizpack
