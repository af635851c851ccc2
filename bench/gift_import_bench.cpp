// quizpack import of GIFT files up to the 16 MB a file may have: a bank of ordinary questions,
// and single questions whose answers or text are one long run ({=a=a=a...}, ~a repeated, many
// '&' or '<'), the shapes that once took minutes. The time should grow with the bytes alone.

#include <benchmark/benchmark.h>

#include <string>

#include "import.h"
#include "report.h"

namespace quizpack {
namespace {

constexpr std::size_t kMostBytes = std::size_t{16} << 20;

// A Moodle export of ordinary questions, `bytes` long.
std::string bankOf(std::size_t bytes) {
  std::string out = "$CATEGORY: $course$/top/Bible Quiz/Old Testament/Level 1\n\n";
  for (int n = 0; out.size() < bytes; ++n) {
    out += "::Q" + std::to_string(n) +
           "::[html]Who built the <b>ark</b> &amp; sailed in it? {\n\t=Noah#Right\n\t~Moses\n"
           "\t~Abraham\n\t~David\n\t####Gen. 6:22\n}\n\n";
  }
  out.resize(bytes);
  return out;
}

// One question whose answers are `unit` repeated to `bytes`.
std::string runOf(const std::string& unit, std::size_t bytes) {
  std::string out = "::q::Which? {";
  while (out.size() + unit.size() + 2 < bytes) out += unit;
  return out + "}\n";
}

void importText(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    Report report;
    ImportLevels levels;
    levels.level = 1;
    benchmark::DoNotOptimize(importQuestions("b.gift", text, ImportFormat::Gift, levels, report));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}

void giftBank(benchmark::State& state) {
  importText(state, bankOf(static_cast<std::size_t>(state.range(0))));
}
void giftRightAnswers(benchmark::State& state) {
  importText(state, runOf("=a", static_cast<std::size_t>(state.range(0))));
}
void giftWrongAnswers(benchmark::State& state) {
  importText(state, runOf("~a", static_cast<std::size_t>(state.range(0))));
}
void giftAmpersandsAndTags(benchmark::State& state) {
  importText(state, runOf("~&<b", static_cast<std::size_t>(state.range(0))));
}

BENCHMARK(giftBank)->Arg(kMostBytes / 16)->Arg(kMostBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(giftRightAnswers)->Arg(400 << 10)->Arg(kMostBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(giftWrongAnswers)->Arg(400 << 10)->Arg(kMostBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(giftAmpersandsAndTags)->Arg(400 << 10)->Arg(kMostBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quizpack
