// A whole automatic game, 450 questions from the title to the summary, on the scripted host:
// the game's own work without a window, in virtual time. It should take under 0.5 s.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/game_fixture.h"

namespace bq {
namespace {

namespace fs = std::filesystem;

std::string wholeGameScript(char answer) {
  std::string script = testing::startScript({"Ann"}, 2);
  for (int i = 0; i < kQuestionsPerGame; ++i)
    script += std::string("key ") + answer + "\nkey Space\n";
  return script + "key Enter\n";  // the summary's key
}

void runGames(benchmark::State& state, const std::string& script) {
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<testing::GameRun>(script);
    state.ResumeTiming();
    const bool ended = run->play();
    state.PauseTiming();
    if (!ended || run->game.state.players[1].askedCount != kQuestionsPerGame)
      state.SkipWithError("the game did not run to its end");
    run.reset();
    state.ResumeTiming();
  }
}

// The shipped question bank, always answering "a": right about a quarter of the time.
void automaticGameShippedBank(benchmark::State& state) {
  testing::TempFolder folder;
  testing::writeTitlePlanes();
  for (int c = 1; c <= kCategoryCount; ++c)
    fs::copy_file(fs::path(BQ_GAMEDATA_DIR) / categoryFileName(c), categoryFileName(c));
  runGames(state, wholeGameScript('a'));
}
BENCHMARK(automaticGameShippedBank)->Unit(benchmark::kMillisecond);

// Every answer right: every feedback draws and fills the face, the dearest screen.
void automaticGameEveryAnswerRight(benchmark::State& state) {
  testing::TempFolder folder;
  testing::writeTitlePlanes();
  testing::writeQuestionFiles([](int, int) { return 'a'; });
  runGames(state, wholeGameScript('a'));
}
BENCHMARK(automaticGameEveryAnswerRight)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bq
