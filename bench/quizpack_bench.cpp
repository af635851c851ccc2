// quizpack check on banks of 800, 8,000 and 60,000 questions: the shipped bank, and copies of
// it whose names and chapters differ, so that each copy tells stories of its own while all of
// them share the language. The give-away search alone, and the whole check command on CSV
// files (without the KJV, whose verse lookups are SWORD's cost). 60,000 questions should check
// in under 10 s, and the time should grow with the questions, not with their pairs.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "bank.h"
#include "csv_source.h"
#include "giveaways.h"
#include "references.h"
#include "report.h"

namespace quizpack {
namespace {

namespace fs = std::filesystem;

constexpr int kQuestionsPerFile = 160;

const std::vector<Bank>& shippedBank() {
  static const std::vector<Bank> banks = [] {
    std::vector<Bank> out;
    Report report;
    for (int k = 1; k <= 5; ++k) {
      out.push_back(loadBank(std::string(BQ_QUESTIONS_DIR) + "/cat" + std::to_string(k) + ".csv",
                             {}, report));
    }
    return out;
  }();
  return banks;
}

// Copy k's mark: two letters, "ab" for the second copy.
std::string mark(int copy) {
  return {static_cast<char>('a' + copy / 26 % 26), static_cast<char>('a' + copy % 26)};
}

// Every word of three letters or more that starts with a capital (a name, mostly) ends in the
// copy's mark: Moses becomes Mosesab.
std::string renamed(const std::string& text, int copy) {
  if (copy == 0) return text;
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isalpha(c) == 0) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])) != 0) ++end;
    out.append(text, i, end - i);
    if (std::isupper(c) != 0 && end - i >= 3) out += mark(copy);
    i = end;
  }
  return out;
}

// The same verses in another book, and past the book's chapters for the later copies: the
// reference is read, not looked up, without the KJV.
std::string moved(const std::string& reference, int copy) {
  const auto parsed = parseReference(reference);
  const auto* ref = std::get_if<Reference>(&parsed);
  if (ref == nullptr || copy == 0) return reference;
  const int bookCount = static_cast<int>(books().size());
  const Book& book = books()[(ref->book + copy) % bookCount];
  std::string out = std::string(book.bankForm) + " " +
                    std::to_string(ref->chapter + 150 * (copy / bookCount)) + ":" +
                    std::to_string(ref->firstVerse);
  if (ref->lastVerse != ref->firstVerse) out += "-" + std::to_string(ref->lastVerse);
  return out;
}

// A bank of the given number of questions, in files of 160.
std::vector<Bank> bankOf(int questions) {
  std::vector<Bank> out;
  const auto& shipped = shippedBank();
  for (int file = 0; static_cast<int>(out.size()) * kQuestionsPerFile < questions; ++file) {
    const int copy = file / static_cast<int>(shipped.size());
    Bank bank = shipped[file % shipped.size()];
    bank.file = "cat" + std::to_string(file % shipped.size() + 1) + "-" + mark(copy) + ".csv";
    for (Question& q : bank.questions) {
      q.question = renamed(q.question, copy);
      for (auto& a : q.answers) a = renamed(a, copy);
      q.reference = moved(q.reference, copy);
    }
    out.push_back(std::move(bank));
  }
  return out;
}

void giveaways(benchmark::State& state) {
  const std::vector<Bank> banks = bankOf(static_cast<int>(state.range(0)));
  std::size_t found = 0;
  for (auto _ : state) {
    found = findGiveaways(banks).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["questions"] = static_cast<double>(state.range(0));
  state.counters["giveaways"] = static_cast<double>(found);
}

// The banks as CSV files in a folder of the run's own, with an empty SWORD library.
std::vector<std::string> filesOf(const fs::path& dir, int questions) {
  fs::create_directories(dir / "nosword" / "mods.d");
  std::vector<std::string> names;
  for (const Bank& bank : bankOf(questions)) {
    std::ofstream csv(dir / bank.file, std::ios::binary);
    csv << "level,question,a,b,c,d,answer,reference\n";
    for (const Question& q : bank.questions) {
      csv << q.level << ',' << csvField(q.question);
      for (const auto& a : q.answers) csv << ',' << csvField(a);
      csv << ',' << q.letter << ',' << csvField(q.reference) << '\n';
    }
    names.push_back((dir / bank.file).string());
  }
  return names;
}

void checkCommand(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() /
      ("bq-quizpack-bench-" + std::to_string(getpid()) + "-" + std::to_string(state.range(0)));
  std::vector<std::string> args = {"check", "--sword-path", (dir / "nosword").string()};
  for (auto& f : filesOf(dir, static_cast<int>(state.range(0)))) args.push_back(std::move(f));
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    benchmark::DoNotOptimize(run(args, out, err));
  }
  fs::remove_all(dir);
  state.counters["questions"] = static_cast<double>(state.range(0));
}

BENCHMARK(giveaways)->Arg(800)->Arg(8000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(checkCommand)->Arg(800)->Arg(8000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quizpack
