// Any text as a GIFT or Aiken file for quizpack import: whatever CSV it writes, quizpack build
// takes as it is (a level of more than 40 questions aside, which only the file's size makes), and
// every question it takes stands in the CSV with the texts it read.

#include <fstream>

#include "bank.h"
#include "fuzz_support.h"
#include "import.h"
#include "report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bq::fuzz::enterScratchFolder();
  if (size == 0) return 0;
  // The first byte chooses the format and the level, the rest is the file.
  const auto format =
      (data[0] & 1) != 0 ? quizpack::ImportFormat::Aiken : quizpack::ImportFormat::Gift;
  quizpack::ImportLevels levels;
  if ((data[0] & 2) != 0 || format == quizpack::ImportFormat::Aiken)
    levels.level = 1 + (data[0] >> 2) % 4;
  const std::string_view text = bq::fuzz::bytes(data + 1, size - 1);

  quizpack::Report imported;
  const auto questions = quizpack::importQuestions("t.gift", text, format, levels, imported);
  const std::string csv = quizpack::csvOf(questions);
  std::ofstream("t.csv", std::ios::binary | std::ios::trunc) << csv;

  quizpack::Report built;
  quizpack::LoadOptions options;
  options.allowShort = true;
  const quizpack::Bank bank = quizpack::loadBank("t.csv", options, built);
  for (const quizpack::Diagnostic& d : built.items()) {
    if (d.warning) continue;
    const bool tooMany = d.field == "level" && d.message.find("more than") != std::string::npos;
    FUZZ_CHECK(tooMany, d.field + ": " + d.message + "\n" + csv);
  }
  if (built.errors() == 0) {
    FUZZ_CHECK(bank.questions.size() == questions.size(),
               std::to_string(bank.questions.size()) + " of " + std::to_string(questions.size()));
    for (std::size_t i = 0; i < questions.size(); ++i) {
      FUZZ_CHECK(bank.questions[i].question == questions[i].question, questions[i].question);
      FUZZ_CHECK(bank.questions[i].answers == questions[i].answers, questions[i].question);
    }
  }
  return 0;
}
