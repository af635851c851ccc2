/*
 * Writes category files into a temporary folder, opens them through a TestPc's console and reads
 * questions back. The tests cover full files, a file that stops inside a record, and missing
 * files. The files a test needs must be written before openCategoryFiles, which creates those it
 * doesn't find.
 */
#include "questions/category_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/scripted/test_support.h"
#include "support/sample_record.h"
#include "support/temp_folder.h"

namespace bq {
namespace {

namespace fs = std::filesystem;

using testing::padded;
using testing::sampleRecord;

// Runs each test in a folder of its own, where the game's relative file names land.
class CategoryFileTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the files are closed by the time folder goes.
  void TearDown() override { console.closeAllFiles(); }
  static void writeRecords(const std::string& name, const std::vector<RecordBytes>& records,
                           std::size_t extraBytes = 0) {
    // Binary mode keeps a host from translating line ends, which would shift the fixed-length
    // records.
    std::ofstream out(name, std::ios::binary);
    for (const auto& r : records) out.write(reinterpret_cast<const char*>(r.data()), r.size());
    out << std::string(extraBytes, 'x');
  }

  // Declared before pc, so the folder is entered before the PC exists and outlives it.
  testing::TempFolder folder{testing::TempFolder::Mode::enter, "bq-questions"};
  testing::TestPc pc;
  Console& console = pc.con();
};

TEST_F(CategoryFileTest, RecordsAreNumberedFromOneAndTheLastIsTheLast214Bytes) {
  std::vector<RecordBytes> records;
  records.reserve(kRecordsPerCategory);
  for (int i = 0; i < kRecordsPerCategory; ++i) {
    // The digit is the record number less one, modulo 10: record 12 has i = 11 and so ends in 1.
    records.push_back(formatRecord(sampleRecord(static_cast<char>('0' + i % 10))));
  }
  // Without its own text record 160 would be the same as record 150, and a wrong offset could
  // pass.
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
  writeRecords("cat2.dat", {formatRecord(sampleRecord('!'))}, 100);
  openCategoryFiles(console);
  const QuestionRecord torn = fetchQuestion(console, 2, 2);
  EXPECT_EQ(torn.question, std::string(80, 'x'));
  // Of the 100 extra bytes 80 fill the question; the other 20 begin answerA, whose last 10 bytes
  // are zeros.
  EXPECT_EQ(torn.answerA, std::string(20, 'x') + std::string(10, '\0'));
  for (int r : {3, 160}) {
    const QuestionRecord blank = fetchQuestion(console, 2, r);
    EXPECT_EQ(blank.question, std::string(80, '\0'));
    EXPECT_EQ(blank.correctLetter, std::string(1, '\0'));
    EXPECT_EQ(blank.reference, std::string(13, '\0'));
  }
}

TEST_F(CategoryFileTest, AMissingFileIsCreatedEmpty) {
  writeRecords("cat1.dat", {formatRecord(sampleRecord('1'))});
  openCategoryFiles(console);
  for (int k = 2; k <= 5; ++k) {
    EXPECT_TRUE(fs::exists(categoryFileName(k)));
    EXPECT_EQ(fs::file_size(categoryFileName(k)), 0u);
  }
  EXPECT_EQ(fetchQuestion(console, 4, 1).question, std::string(80, '\0'));
  // Opening leaves a file that was already there with its contents.
  EXPECT_EQ(fetchQuestion(console, 1, 1).question, padded("Who built the ark? 1", 80));
}

}  // namespace
}  // namespace bq
