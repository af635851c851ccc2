#pragma once
// The question studio of the web page: a teacher's files (the game's .dat files, CSV source, GIFT
// and Aiken) read and checked by quizpack's own code and made into the game's five category
// files, as `quizpack import --levels any` and `quizpack build --fill` make them.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "records/question_record.h"
#include "report.h"

namespace quizpack {

struct StudioFile {
  std::string name;
  std::string data;
  int category = 0;  // 1 to 5; 0: from its name (cat2.csv) or its category column
};

enum class SourceKind { Dat, Csv, Gift, Aiken };

struct StudioCategory {
  std::string file;  // the file it was made from
  SourceKind kind = SourceKind::Csv;
  std::string dat;  // the 160 records; empty where the category could not be made
  std::string csv;  // the source as CSV (for a .dat file, as quizpack dump writes it)
  int questions = 0;
  // Levels with fewer than 40 questions of their own: the level and how many it has, filled by
  // repeating them (and those of any level).
  std::vector<std::pair<int, int>> filled;
};

struct StudioMessage {
  Diagnostic where;
  std::string question;  // the question's text where the message is about one, or ""
};

struct StudioResult {
  std::array<std::optional<StudioCategory>, bq::kCategoryCount + 1> categories;  // 1 to 5
  std::vector<StudioMessage> messages;  // by file in the order given, each by line
  // Files given that make no category, with why (a picture, a file of no category).
  std::vector<std::pair<std::string, std::string>> refused;
};

// The kind a file's name and text say it is; nothing for a file of no such kind.
std::optional<SourceKind> sourceKind(const std::string& name, const std::string& data);

// Reads every file and makes each category from the last file given for it; a category with an
// error is not made, and the messages say why.
StudioResult runStudio(const std::vector<StudioFile>& files);

// The result for the page, as JSON.
std::string studioJson(const StudioResult& result);

}  // namespace quizpack
