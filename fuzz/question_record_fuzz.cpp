// Any 214 bytes as a question record, asked in a real question turn and answered with a key
// taken from the byte after the record. Every byte must stand on the screen as its own glyph
// where its field goes (never acted on as a control code), and the answer must be judged right
// exactly when the lower-cased key equals the stored letter.

#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/font.h"
#include "questions/question_turn.h"
#include "support/game_fixture.h"

namespace {

using bq::kRecordLength;

struct Field {
  std::size_t at, width;
  int row, col;
};
constexpr Field kQuestion{0, 80, 7, 1};
constexpr Field kAnswers[] = {
    {80, 30, 12, 15}, {110, 30, 14, 15}, {140, 30, 16, 15}, {170, 30, 18, 15}};
constexpr std::size_t kLetter = 200;
constexpr Field kReference{201, 13, 23, 18};

// The field's bytes in their cells, each drawn as its glyph in the given attribute.
void checkField(const bq::Display& d, const std::uint8_t* record, Field f, int attr) {
  for (std::size_t i = 0; i < f.width; ++i) {
    const int col = f.col + static_cast<int>(i);
    const bq::Cell cell = d.cell(f.row, col);
    const std::string where = "row " + std::to_string(f.row) + " column " + std::to_string(col);
    FUZZ_CHECK(cell.ch == record[f.at + i], where);
    FUZZ_CHECK((cell.attr & 0x0F) == attr, where);
    const auto& glyph = bq::cp437Font()[cell.ch];
    for (int r = 0; r < bq::kCellHeight; ++r) {
      for (int x = 0; x < bq::kCellWidth; ++x) {
        const int lit = (glyph[r] >> (7 - x)) & 1;
        FUZZ_CHECK(d.pixel((col - 1) * bq::kCellWidth + x, (f.row - 1) * bq::kCellHeight + r) ==
                       (lit ? attr : 0),
                   where);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < static_cast<std::size_t>(kRecordLength)) return -1;  // not a record: not kept
  bq::fuzz::enterScratchFolder();
  std::ofstream(bq::categoryFileName(1), std::ios::binary)
      .write(reinterpret_cast<const char*>(data), kRecordLength);

  const std::uint8_t choice = size > static_cast<std::size_t>(kRecordLength) ? data[214] : 0;
  const char key = "abcdABCD"[choice % 8];
  // A high choice first presses a key that is no answer, which brings up the reminder.
  const std::string script =
      std::string(choice >= 128 ? "key x\n" : "") + "key " + key + "\nkey Space\n";
  bq::testing::GameRun run(script);
  bq::GameState& s = run.game.state;
  s.playerCount = 1;
  s.players[1].name = "Fuzz";
  s.currentPlayerName = "Fuzz";
  s.gameType = bq::GameType::automatic;
  s.category = 1;
  s.recordNumber = 1;
  const char stored = static_cast<char>(data[kLetter]);
  const bool expectRight = stored == static_cast<char>(key | 0x20);
  const int correct = stored >= 'a' && stored <= 'd' ? stored - 'a' : -1;

  int waits = 0;
  bool feedback = false;
  run.host.onKeyWait = [&] {
    const bq::Display& d = run.pc.display;
    FUZZ_CHECK(d.mode() == bq::ScreenMode::graphics, "the turn left the graphics mode");
    if (waits++ == 0) {
      checkField(d, data, kQuestion, 11);
      for (const Field& f : kAnswers) checkField(d, data, f, 12);
      return;
    }
    if (run.row(24).substr(26, 26) != "Press any key to continue.") return;  // the reminder
    feedback = true;
    checkField(d, data, kReference, 9);
    for (int i = 0; i < 4; ++i) checkField(d, data, kAnswers[i], i == correct ? 13 : 12);
    const std::string wrong = std::string(1, static_cast<char>(key | 0x20)) + " is wrong";
    FUZZ_CHECK((run.row(22).substr(34, wrong.size()) == wrong) == !expectRight, run.row(22));
  };
  bq::openCategoryFiles(run.game.con);
  try {
    bq::askQuestion(run.game);
  } catch (const bq::ProgramEnd&) {
    FUZZ_CHECK(false, "the turn ended the program");
  } catch (const bq::ScriptExhausted&) {
    FUZZ_CHECK(false, "the turn wanted more keys");
  }
  FUZZ_CHECK(feedback && run.host.scriptDone(), "the turn did not take every key");
  FUZZ_CHECK(s.players[1].points == (expectRight ? 100 : 0), std::to_string(s.players[1].points));
  FUZZ_CHECK(s.players[1].rightCount == (expectRight ? 1 : 0), "right answers");
  FUZZ_CHECK(s.players[1].askedCount == 1, "questions asked");
  FUZZ_CHECK(run.pc.display.mode() == bq::ScreenMode::text, "the turn did not return to text");
  return 0;
}
