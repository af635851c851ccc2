// Any text as a question source: the CSV reader keeps where every byte of a field came from,
// and quizpack build either writes a whole question file that passes its own checks, or writes
// nothing and says what is wrong and on which line.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app.h"
#include "bank.h"
#include "csv_source.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// Lines as an editor shows them: ended by LF, CRLF or a lone CR.
int lineCount(const std::string& text) {
  int lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  }
  return lines;
}

void checkSource(const std::string& text) {
  const quizpack::CsvSource source(text);
  const int lines = lineCount(text);
  int previous = 0;
  for (const auto& row : source.rows()) {
    FUZZ_CHECK(row.line > previous && row.line <= lines, std::to_string(row.line));
    previous = row.line;
    for (const auto& field : row.fields) {
      FUZZ_CHECK(field.offsets.size() == field.text.size(), "line " + std::to_string(row.line));
      for (std::size_t k = 0; k < field.text.size(); ++k) {
        const std::size_t at = field.offsets[k];
        FUZZ_CHECK(at < text.size() && text[at] == field.text[k], "offset " + std::to_string(at));
        FUZZ_CHECK(source.lineAt(at) >= row.line, "offset " + std::to_string(at));
      }
    }
  }
  if (source.error()) {
    FUZZ_CHECK(source.error()->line >= 1 && source.error()->line <= lines, "error line");
  }
}

// Each message is "FILE:LINE: field: ..." with a line the file has; columns count from 1.
void checkMessages(const std::string& err, int lines) {
  std::istringstream in(err);
  for (std::string m; std::getline(in, m);) {
    // No byte of the file reaches the terminal as a control character.
    for (std::size_t i = 0; i < m.size(); ++i) {
      const auto b = static_cast<unsigned char>(m[i]);
      const bool c1 =
          b == 0xC2 && i + 1 < m.size() && (static_cast<unsigned char>(m[i + 1]) & 0xE0) == 0x80;
      FUZZ_CHECK(b >= 0x20 && b != 0x7F && !c1, m);
    }
    // Only the count ends the messages: anything else from the tool itself is an exception
    // that escaped the checks.
    if (m.starts_with("quizpack: ")) {
      const bool count = m.find(" error") != std::string::npos &&
                         (m.ends_with(" warnings") || m.ends_with(" warning"));
      FUZZ_CHECK(count, m);
      continue;
    }
    FUZZ_CHECK(m.starts_with("t.csv:"), m);
    const int line = std::atoi(m.c_str() + 6);
    FUZZ_CHECK(line >= 1 && line <= lines + 1, m);
    // "FILE:LINE: field: [warning: ]column N: ..." (the message itself may quote anything).
    const auto field = m.find(": ", 6);
    const auto rest = m.find(": ", field + 2);
    FUZZ_CHECK(field != std::string::npos && rest != std::string::npos, m);
    std::string message = m.substr(rest + 2);
    if (message.starts_with("warning: ")) message.erase(0, 9);
    if (message.starts_with("column ")) FUZZ_CHECK(std::atoi(message.c_str() + 7) >= 1, m);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bq::fuzz::enterScratchFolder();
  const std::string text(bq::fuzz::bytes(data, size));
  checkSource(text);

  std::ofstream("t.csv", std::ios::binary) << text;
  std::vector<std::string> args = {"build", "t.csv", "t.dat"};
  if (size % 2) args.emplace_back("--allow-short");  // short levels build, so writing is reached
  std::ostringstream out, err;
  const int status = quizpack::run(args, out, err);
  const int lines = lineCount(text);
  checkMessages(err.str(), lines);

  std::error_code ec;
  const bool written = fs::exists("t.dat");
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    FUZZ_CHECK(name == "t.csv" || name == "t.dat", "left behind: " + name);
  }
  if (status != 0) {
    FUZZ_CHECK(status == 1 && !written, err.str());
    FUZZ_CHECK(!err.str().empty(), "refused without a message");
    return 0;
  }
  FUZZ_CHECK(written && fs::file_size("t.dat") == 160u * bq::kRecordLength, err.str());
  quizpack::Report report;
  const quizpack::Bank bank = quizpack::loadBank("t.dat", {true}, report);
  std::ostringstream problems;
  report.print(problems);
  FUZZ_CHECK(report.errors() == 0, "the built file fails its own check:\n" + problems.str());
  fs::remove("t.dat", ec);
  return 0;
}
