#include "questions/category_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/scripted/test_support.h"
#include "support/temp_folder.h"

namespace bq {
namespace {

namespace fs = std::filesystem;

QuestionRecord sample(char mark) {
  QuestionRecord r{"Who built the ark? ", "Noah", "Moses", "Abraham", "David", "a", "Genesis 6:14"};
  r.question += mark;
  return r;
}

std::string padded(const std::string& s, std::size_t width) {
  return s + std::string(width - s.size(), ' ');
}

// Runs each test in a folder of its own, where the game's relative file names land.
class CategoryFileTest : public ::testing::Test {
 protected:
  void TearDown() override { console.closeAllFiles(); }
  static void writeRecords(const std::string& name, const std::vector<RecordBytes>& records,
                           std::size_t extraBytes = 0) {
    std::ofstream out(name, std::ios::binary);
    for (const auto& r : records) out.write(reinterpret_cast<const char*>(r.data()), r.size());
    out << std::string(extraBytes, 'x');
  }

  testing::TempFolder folder{testing::TempFolder::Mode::enter, "bq-questions"};
  testing::TestPc pc;
  Console& console = pc.con();
};

TEST(CategoryRecord, ParsesFieldsRawWithTrailingBlanks) {
  const QuestionRecord r = sample('?');
  const RecordBytes bytes = formatRecord(r);
  const std::string raw(bytes.begin(), bytes.end());
  EXPECT_EQ(raw, padded(r.question, 80) + padded("Noah", 30) + padded("Moses", 30) +
                     padded("Abraham", 30) + padded("David", 30) + "a" +
                     padded("Genesis 6:14", 13));
  const QuestionRecord back = parseRecord(bytes);
  EXPECT_EQ(back.question, padded(r.question, 80));
  EXPECT_EQ(back.answerD, padded("David", 30));
  EXPECT_EQ(back.correctLetter, "a");
  EXPECT_EQ(back.reference, padded("Genesis 6:14", 13));
}

TEST(CategoryRecord, KeepsOtherBytesAsTheyAre) {
  RecordBytes bytes{};
  bytes[0] = 0x82;  // é in code page 437
  bytes[213] = 0xFF;
  const QuestionRecord r = parseRecord(bytes);
  EXPECT_EQ(r.question, "\x82" + std::string(79, '\0'));
  EXPECT_EQ(r.reference, std::string(12, '\0') + "\xFF");
}

TEST(CategoryRecord, RefusesAFieldWiderThanItsWidth) {
  QuestionRecord r = sample('?');
  r.reference = "Song of Songs 1:1";
  EXPECT_THROW(formatRecord(r), std::invalid_argument);
}

TEST(CategoryRecord, NamesTheCategories) {
  const std::vector<std::string> names = {"Old Testament", "Old Testament 2", "Geography, etc.",
                                          "Life of Jesus", "New Testament"};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(categoryName(k), names[k - 1]);
    EXPECT_EQ(categoryFileName(k), "cat" + std::to_string(k) + ".dat");
  }
  EXPECT_THROW(categoryName(6), std::out_of_range);
}

TEST_F(CategoryFileTest, RecordsAreNumberedFromOneAndTheLastIsTheLast214Bytes) {
  std::vector<RecordBytes> records;
  records.reserve(kRecordsPerCategory);
  for (int i = 0; i < kRecordsPerCategory; ++i) {
    records.push_back(formatRecord(sample(static_cast<char>('0' + i % 10))));
  }
  records.back() = formatRecord({"last", "w", "x", "y", "z", "d", "Rev. 22:21"});
  for (int k = 1; k <= 5; ++k) writeRecords(categoryFileName(k), records);
  openCategoryFiles(console);
  EXPECT_EQ(fetchQuestion(console, 1, 1).question, padded("Who built the ark? 0", 80));
  EXPECT_EQ(fetchQuestion(console, 3, 12).question, padded("Who built the ark? 1", 80));
  const QuestionRecord last = fetchQuestion(console, 5, 160);
  EXPECT_EQ(last.question, padded("last", 80));
  EXPECT_EQ(last.correctLetter, "d");
  EXPECT_EQ(last.reference, padded("Rev. 22:21", 13));
}

TEST_F(CategoryFileTest, PastTheEndOfAShortFileRecordsAreAllZero) {
  // One whole record and a torn second one.
  writeRecords("cat2.dat", {formatRecord(sample('!'))}, 100);
  openCategoryFiles(console);
  const QuestionRecord torn = fetchQuestion(console, 2, 2);
  EXPECT_EQ(torn.question, std::string(80, 'x'));
  EXPECT_EQ(torn.answerA, std::string(20, 'x') + std::string(10, '\0'));
  for (int r : {3, 160}) {
    const QuestionRecord blank = fetchQuestion(console, 2, r);
    EXPECT_EQ(blank.question, std::string(80, '\0'));
    EXPECT_EQ(blank.correctLetter, std::string(1, '\0'));
    EXPECT_EQ(blank.reference, std::string(13, '\0'));
  }
}

TEST_F(CategoryFileTest, AMissingFileIsCreatedEmpty) {
  writeRecords("cat1.dat", {formatRecord(sample('1'))});
  openCategoryFiles(console);
  for (int k = 2; k <= 5; ++k) {
    EXPECT_TRUE(fs::exists(categoryFileName(k)));
    EXPECT_EQ(fs::file_size(categoryFileName(k)), 0u);
  }
  EXPECT_EQ(fetchQuestion(console, 4, 1).question, std::string(80, '\0'));
  EXPECT_EQ(fetchQuestion(console, 1, 1).question, padded("Who built the ark? 1", 80));
}

}  // namespace
}  // namespace bq
