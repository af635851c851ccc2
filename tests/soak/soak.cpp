// Thousands of whole games on random keys, each checked at every key wait: the players, the
// counters, the marks of questions asked and the points must agree, no record may be asked
// twice, and every game must end through its results. Built with the sanitizers, it also
// catches any write outside the game's memory.
//
//   bq-soak [--games N] [--seed S] [--game I] [--jobs J]
//
// --game I plays only game I of the run, to look at a failure again; BQ_SOAK_TRACE=1 in the
// environment lists every key wait's screen and the key pressed there. Games run on J threads
// (all the processor's by default).

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "hosts/scripted/scripted_host.h"
#include "support/game_fixture.h"
#include "support/screens.h"

namespace bq {
namespace {

using testing::Screen;
using testing::whichScreen;

// Found wrong: the message says what, the caller says which game.
struct Broken {
  std::string what;
};

#define SOAK_CHECK(cond, detail)                                                \
  do {                                                                          \
    if (!(cond)) throw Broken{std::string(#cond) + ": " + std::string(detail)}; \
  } while (false)

// What one game aims for; the keys may still choose otherwise (a stray digit at the menu).
struct Plan {
  int gameType = 2;
  int players = 1;
  double quitChance = 0;  // of F10 among the keys, and of "y" at the prompt: 0 plays to the end
  bool oneCell = false;   // on the board mostly F2 and Insert: the first cell, until it is used up
};

// Keys on demand, weighted to what the screen showing takes, with every other key mixed in.
class KeySource {
 public:
  KeySource(std::uint64_t seed, Plan plan) : rng_(seed), plan_(plan) {}

  double chance() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // The next keys to press at a key wait on this screen (more than one: a flood).
  void pressAt(Screen screen, Keyboard& keyboard) {
    if (chance() < 0.01) {
      const int n = 16 + pick(30);
      for (int i = 0; i < n; ++i) press(keyboard, anyKey());
      return;
    }
    if (chance() < 0.02) {
      keyboard.setLocks(chance() < 0.5, chance() < 0.5);
      return;
    }
    press(keyboard, chance() < 0.3 ? anyKey() : usefulKey(screen));
  }
  // Now and then a key while the game is busy: typed ahead, or F10 in the middle of a delay.
  void maybePressWhileBusy(Keyboard& keyboard, double odds) {
    if (chance() < odds) press(keyboard, chance() < 0.5 ? anyKey() : answerKey());
  }
  const std::deque<std::string>& recent() const { return recent_; }
  long pressed() const { return pressed_; }

 private:
  std::string answerKey() { return std::string(1, "abcdABCD"[pick(8)]); }

  std::string usefulKey(Screen screen) {
    switch (screen) {
      case Screen::playerCount:
        return chance() < 0.8 ? std::to_string(plan_.players) : std::to_string(pick(10));
      case Screen::name: {
        const double r = chance();
        if (r < 0.08) return "Enter";
        if (r < 0.11) return std::array{"Backspace", "Left", "Esc"}[pick(3)];
        return "char";
      }
      case Screen::menu:
        return chance() < 0.8 ? std::to_string(plan_.gameType) : std::to_string(pick(10));
      case Screen::question:
        if (chance() < plan_.quitChance) return "F10";
        return chance() < 0.85 ? answerKey() : anyKey();
      case Screen::board: {
        if (chance() < plan_.quitChance) return "F10";
        if (plan_.oneCell && chance() < 0.9) return chance() < 0.5 ? "Insert" : "F2";
        const double r = chance();
        if (r < 0.35) return "Insert";
        if (r < 0.40) return std::array{"KP0", "Shift+Insert"}[pick(2)];
        if (r < 0.42) return "F2";
        if (r < 0.85) return std::array{"Up", "Down", "Left", "Right"}[pick(4)];
        return std::array{"KP8", "KP2", "KP4", "KP6"}[pick(4)];
      }
      case Screen::quitPrompt:
        if (plan_.quitChance > 0 && chance() < 0.4) return std::array{"y", "Y"}[pick(2)];
        return chance() < 0.5 ? "n" : anyKey();
      default:
        if (chance() < plan_.quitChance) return "F10";
        return std::array{"Space", "Enter", "Esc", "a"}[pick(4)];
    }
  }

  std::string anyKey() {
    static const std::array<const char*, 30> kNamed = {
        "Enter", "Esc",    "Backspace", "Tab",  "Space",     "Up",    "Down",   "Left",
        "Right", "Insert", "Delete",    "Home", "End",       "PgUp",  "PgDn",   "F1",
        "F2",    "F3",     "F9",        "F10",  "Shift+F10", "Alt+x", "Ctrl+c", "KP0",
        "KP5",   "KP8",    "y",         "n",    "1",         "2"};
    const double r = chance();
    if (r < 0.5) return kNamed[static_cast<std::size_t>(pick(static_cast<int>(kNamed.size())))];
    if (r < 0.7) return answerKey();
    return "char";
  }

  void press(Keyboard& keyboard, const std::string& name) {
    KeyPress k;
    if (name == "char") {
      // Any character of the code page, control characters included.
      k = {static_cast<std::uint8_t>(1 + pick(255)), 0, keyboard.lockState()};
    } else {
      k = keyFromName(name, keyboard.lockState());
    }
    keyboard.press(k);
    ++pressed_;
    recent_.push_back(name == "char" ? "char " + std::to_string(k.ch) : name);
    if (recent_.size() > 40) recent_.pop_front();
  }

  std::mt19937_64 rng_;
  Plan plan_;
  std::deque<std::string> recent_;
  long pressed_ = 0;
};

// The scripted host with no script: keys come from the source whenever the game waits for one.
class SoakHost : public ScriptedHost {
 public:
  SoakHost(double startTime, KeySource& keys)
      : ScriptedHost(Script{startTime, {}}, out_), keys_(keys) {}
  void attach(Display& display, Keyboard& keyboard) override {
    display_ = &display;
    keyboard_ = &keyboard;
    ScriptedHost::attach(display, keyboard);
  }
  void pollEvents() override {
    if (onPoll) onPoll();
    keys_.maybePressWhileBusy(*keyboard_, 0.0005);
  }
  void waitEvent(std::optional<std::uint64_t> untilTick) override {
    if (untilTick) {
      keys_.maybePressWhileBusy(*keyboard_, 0.02);
      ScriptedHost::waitEvent(untilTick);  // moves the virtual clock on
      return;
    }
    const Screen screen = whichScreen(*display_);
    if (onKeyWait) onKeyWait(screen);
    keys_.pressAt(screen, *keyboard_);
  }
  std::function<void()> onPoll;
  std::function<void(Screen)> onKeyWait;

 private:
  std::ostringstream out_;
  KeySource& keys_;
  Display* display_ = nullptr;
  Keyboard* keyboard_ = nullptr;
};

// The invariants of the game state. Each question is followed from its draw to its count at
// the host's polls (keys typed ahead can carry the game through a whole question without a key
// wait); the whole state is checked after every question and at every key wait.
class Checker {
 public:
  explicit Checker(const Game& game) : g_(game) {}

  void atPoll() {
    const GameState& s = g_.state;
    if (!resultsShown_ && resultsOnScreen()) {
      resultsShown_ = true;
      results();
    }
    if (s.totalQuestions != drawn_) {
      SOAK_CHECK(s.totalQuestions == drawn_ + 1, "two draws at once");
      SOAK_CHECK(turn_.counted, "a draw before the last question was counted");
      drawn_ = s.totalQuestions;
      const auto [it, added] = asked_.insert({s.category, s.recordNumber});
      SOAK_CHECK(added, "category " + std::to_string(s.category) + " record " +
                            std::to_string(s.recordNumber) + " drawn again");
      turn_ = {s.currentPlayer, s.difficultyIndex + 1, s.category, s.recordNumber, -1, false};
      ++questions;
    }
    int asked = 0;
    for (int p = 1; p <= kMaxPlayers; ++p) asked += s.players[p].askedCount;
    if (asked != counted_) {
      SOAK_CHECK(asked == counted_ + 1 && !turn_.counted, "a count without its question");
      counted_ = asked;
      const int p = s.playerCount == 1 ? 1 : turn_.player;
      const int rightNow = s.players[p].rightCount - right_[p];
      SOAK_CHECK(rightNow == 0 || rightNow == 1, std::to_string(rightNow));
      if (turn_.judged >= 0) SOAK_CHECK(rightNow == turn_.judged, "counted against what was shown");
      right_[p] = s.players[p].rightCount;
      points_[p] += 100 * turn_.level * rightNow;
      turn_.counted = true;
      state();
    }
    // Points are 100 x level for each right answer; the question being answered may be scored
    // a moment before it is counted.
    for (int p = 1; p <= kMaxPlayers; ++p) {
      const std::int32_t extra = s.players[p].points - points_[p];
      const bool pending = !turn_.counted && p == turn_.player && extra == 100 * turn_.level;
      SOAK_CHECK(extra == 0 || pending, "player " + std::to_string(p) + " has " +
                                            std::to_string(s.players[p].points) + " points for " +
                                            std::to_string(points_[p]));
    }
  }

  void atKeyWait(Screen screen) {
    last_ = screen;
    atPoll();
    if (screen == Screen::question) {
      const std::string shown = testing::screenRow(g_.pc.display, 7);
      const std::string expected =
          "Question " + std::to_string(turn_.category) + "." + std::to_string(turn_.record);
      // The short file's missing records show blank.
      SOAK_CHECK(shown.starts_with(expected + " ") || shown == std::string(80, '\0'), shown);
    }
    if (screen == Screen::feedback && turn_.judged < 0) {
      turn_.judged = testing::screenRow(g_.pc.display, 22).substr(35, 9) == " is wrong" ? 0 : 1;
    }
    state();
  }

  // The program ended: its results were shown (a key typed ahead may end them at once).
  void atEnd() const {
    SOAK_CHECK(resultsShown_, std::string("ended at the ") + testing::screenName(last_));
  }

  int questions = 0;
  // A band's fortieth draw ends the game, before the question is counted.
  bool depleted() const {
    for (int c = 1; c <= kCategoryCount; ++c) {
      for (int level = 1; level <= kLevelCount; ++level)
        if (g_.state.bandDrawCount[level][c] == kQuestionsPerLevel) return true;
    }
    return false;
  }

 private:
  // "Press any key to end." is the last line the results print: they stand complete.
  bool resultsOnScreen() const {
    const Display& d = g_.pc.display;
    if (d.mode() != ScreenMode::text) return false;
    for (int r = 1; r <= kRows; ++r) {
      if (d.cell(r, 1).ch == 'P' && d.cell(r, 21).ch == '.' && d.cell(r, 18).ch == 'e' &&
          testing::screenRow(d, r).starts_with("Press any key to end."))
        return true;
    }
    return false;
  }

  // Each player's line of the results says what the state holds.
  void results() const {
    const GameState& s = g_.state;
    for (int p = 1; p <= s.playerCount; ++p) {
      const PlayerRecord& pl = s.players[p];
      if (s.gameType == GameType::automatic) {
        const std::string row = testing::screenRow(g_.pc.display, 4 + 4 * p);
        const std::string expected = pl.name + ", you had" + (p == 1 ? " " : "") + " " +
                                     std::to_string(pl.rightCount) + " right out of  " +
                                     std::to_string(pl.askedCount) + " questions.";
        SOAK_CHECK(row.starts_with(expected), row);
      } else {
        const std::string row = testing::screenRow(g_.pc.display, 4 + 2 * p);
        SOAK_CHECK(row.substr(2, pl.name.size()) == pl.name, row);
        SOAK_CHECK(row.substr(24, 2 + std::to_string(pl.points).size()) ==
                       " " + std::to_string(pl.points) + " ",
                   row);
      }
    }
  }

  // The whole state, whenever no routine is half way through changing it.
  void state() {
    const GameState& s = g_.state;
    SOAK_CHECK(s.totalQuestions >= 0 && s.totalQuestions <= kQuestionsPerGame,
               std::to_string(s.totalQuestions));
    if (s.gameType == GameType::unchosen) return;  // still registering

    SOAK_CHECK(s.playerCount >= 1 && s.playerCount <= kMaxPlayers, std::to_string(s.playerCount));
    SOAK_CHECK(s.currentPlayer >= 1 && s.currentPlayer <= s.playerCount,
               std::to_string(s.currentPlayer));
    SOAK_CHECK(s.currentPlayerName == s.players[s.currentPlayer].name, s.currentPlayerName);
    for (int p = 1; p <= s.playerCount; ++p) {
      SOAK_CHECK(!s.players[p].name.empty() && s.players[p].name.size() <= kNameLength,
                 s.players[p].name);
      SOAK_CHECK(s.players[p].journeySquare >= 1 && s.players[p].journeySquare <= kJourneySquares,
                 std::to_string(s.players[p].journeySquare));
    }

    int cells = 0;
    for (int c = 1; c <= kBoardCells; ++c) cells += s.cellUsed[c] != 0;
    SOAK_CHECK(s.roundQuestionCount == cells,
               std::to_string(s.roundQuestionCount) + " for " + std::to_string(cells) + " cells");

    // One mark for each question drawn; the draw that empties a band marks its record but ends
    // the game before it is counted.
    int marks = 0;
    for (int c = 1; c <= kCategoryCount; ++c) {
      for (int level = 1; level <= kLevelCount; ++level) {
        int band = 0;
        for (int r = (level - 1) * kQuestionsPerLevel + 1; r <= level * kQuestionsPerLevel; ++r)
          band += s.questionUsed[r][c] != 0;
        marks += band;
        const int drawn = s.gameType == GameType::gameboard ? band : 0;
        SOAK_CHECK(s.bandDrawCount[level][c] == drawn,
                   "category " + std::to_string(c) + " level " + std::to_string(level) + ": " +
                       std::to_string(s.bandDrawCount[level][c]) + " for " + std::to_string(band) +
                       " marks");
      }
    }
    SOAK_CHECK(marks == s.totalQuestions + (depleted() ? 1 : 0),
               std::to_string(marks) + " marks for " + std::to_string(s.totalQuestions));
    for (const auto& [c, r] : asked_) SOAK_CHECK(s.questionUsed[r][c], "a mark went away");
  }

  struct Turn {
    int player = 1;
    int level = 1;
    int category = 0;
    int record = 0;
    int judged = -1;  // 1 right, 0 wrong, -1 not shown
    bool counted = true;
  };
  const Game& g_;
  Screen last_ = Screen::other;
  int drawn_ = 0;
  int counted_ = 0;
  std::set<std::pair<int, int>> asked_;
  Turn turn_;
  std::array<int, kMaxPlayers + 1> right_{};
  std::array<std::int32_t, kMaxPlayers + 1> points_{};
  bool resultsShown_ = false;
};

// Question files with every answer letter, some that no key answers, and a short file whose
// last questions are blank.
void writeSoakFiles() {
  testing::writeTitlePlanes();
  testing::writeQuestionFiles([](int c, int r) { return "abcdabcdA"[(7 * c + r) % 9]; });
  std::filesystem::resize_file(categoryFileName(5), 100 * kRecordLength);
}

struct Tally {
  long games = 0;
  long questions = 0;
  long keys = 0;
  std::map<std::string, long> endings;
  std::map<std::string, long> kinds;
};

std::uint64_t gameSeed(std::uint64_t seed, long game) {
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                    static_cast<std::uint32_t>(game)};
  std::array<std::uint32_t, 2> out{};
  seq.generate(out.begin(), out.end());
  return (static_cast<std::uint64_t>(out[0]) << 32) | out[1];
}

// Plays one game; false (with the reason on stderr) when it broke an invariant or never ended.
bool playOne(std::uint64_t seed, long index, Tally& tally) {
  std::mt19937_64 rng(gameSeed(seed, index));
  Plan plan;
  plan.gameType = 1 + static_cast<int>(rng() % 2);
  plan.players = 1 + static_cast<int>(rng() % 3);
  plan.quitChance = std::array{0.0, 0.0, 0.001, 0.01, 0.05}[rng() % 5];
  plan.oneCell = plan.gameType == 1 && rng() % 3 == 0;
  const double startTime = static_cast<double>(rng() % 86400);
  KeySource keys(rng(), plan);
  SoakHost host(startTime, keys);
  Platform pc(host);
  Game game(pc);
  Checker checker(game);
  constexpr long kMostKeys = 200000;  // far more than the longest game takes
  host.onPoll = [&] { checker.atPoll(); };
  host.onKeyWait = [&](Screen screen) {
    if (std::getenv("BQ_SOAK_TRACE")) {
      std::fprintf(stderr, "%s after [%s]\n", testing::screenName(screen),
                   keys.recent().empty() ? "" : keys.recent().back().c_str());
    }
    checker.atKeyWait(screen);
    if (keys.pressed() > kMostKeys)
      throw Broken{"no end after " + std::to_string(kMostKeys) + " keys"};
  };
  std::string failure;
  try {
    playGame(game);
    failure = "playGame returned";
  } catch (const ProgramEnd&) {
    try {
      checker.atEnd();
    } catch (const Broken& b) {
      failure = b.what;
    }
  } catch (const Broken& b) {
    failure = b.what;
  } catch (const std::exception& e) {
    failure = std::string("exception: ") + e.what();
  }
  if (!failure.empty()) {
    std::string report = "soak: game " + std::to_string(index) + " of seed " +
                         std::to_string(seed) + " broke: " + failure + "\n  last keys:";
    for (const auto& k : keys.recent()) report += " [" + k + "]";
    report += "\n  again: bq-soak --seed " + std::to_string(seed) + " --game " +
              std::to_string(index) + "\n";
    std::fputs(report.c_str(), stderr);
    return false;
  }
  const GameState& s = game.state;
  ++tally.games;
  tally.questions += checker.questions;
  tally.keys += keys.pressed();
  tally.endings[s.totalQuestions == kQuestionsPerGame ? "450 questions"
                : checker.depleted()                  ? "a level used up"
                                                      : "quit"]++;
  tally.kinds[std::string(s.gameType == GameType::gameboard ? "gameboard" : "automatic") + ", " +
              std::to_string(s.playerCount) + (s.playerCount == 1 ? " player" : " players")]++;
  return true;
}

int soak(int argc, char** argv) {
  long games = 1000;
  std::uint64_t seed = 1;
  long only = -1;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--games") {
      games = std::atol(argv[i + 1]);
    } else if (flag == "--seed") {
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (flag == "--game") {
      only = std::atol(argv[i + 1]);
    } else if (flag == "--jobs") {
      jobs = std::max(1, std::atoi(argv[i + 1]));
    } else {
      std::fprintf(stderr, "usage: bq-soak [--games N] [--seed S] [--game I] [--jobs J]\n");
      return 2;
    }
  }
  // The games only read the folder's files, so they can share it, one game to a thread.
  testing::TempFolder folder;
  writeSoakFiles();
  const long first = only >= 0 ? only : 0;
  const long last = only >= 0 ? only + 1 : games;
  std::atomic<long> next{first};
  std::atomic<bool> failed{false};
  std::vector<Tally> tallies(static_cast<std::size_t>(jobs));
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  workers.reserve(tallies.size());
  for (auto& tally : tallies) {
    workers.emplace_back([&] {
      for (long i = next++; i < last && !failed; i = next++) {
        if (!playOne(seed, i, tally)) failed = true;
      }
    });
  }
  for (auto& w : workers) w.join();
  if (failed) return 1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Tally total;
  for (const auto& t : tallies) {
    total.games += t.games;
    total.questions += t.questions;
    total.keys += t.keys;
    for (const auto& [k, n] : t.kinds) total.kinds[k] += n;
    for (const auto& [k, n] : t.endings) total.endings[k] += n;
  }
  std::printf(
      "soak: %ld games, %ld questions, %ld keys in %.1f s on %d threads: %.1f games/s, %.0f "
      "questions/s\n",
      total.games, total.questions, total.keys, seconds, jobs, total.games / seconds,
      total.questions / seconds);
  for (const auto& [kind, n] : total.kinds) std::printf("  %-24s %ld\n", kind.c_str(), n);
  for (const auto& [ending, n] : total.endings)
    std::printf("  ended: %-16s %ld\n", ending.c_str(), n);
  return 0;
}

}  // namespace
}  // namespace bq

int main(int argc, char** argv) {
  // A folder that cannot be made, or a thread that cannot start, ends the run with its reason.
  try {
    return bq::soak(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bq-soak: %s\n", e.what());
    return 1;
  }
}
