#pragma once
// A whole game on the scripted host, in a folder of its own that holds plain title planes and
// five small question files whose texts say where they come from.

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/plane_picture.h"
#include "game/game.h"
#include "hosts/scripted/scripted_host.h"
#include "questions/category_file.h"
#include "support/temp_folder.h"

namespace bq::testing {

// Question r of category c reads "Question c.r"; its right answer is given by `letter`.
inline void writeQuestionFiles(const std::function<char(int, int)>& letter) {
  for (int c = 1; c <= kCategoryCount; ++c) {
    std::ofstream out(categoryFileName(c), std::ios::binary);
    for (int r = 1; r <= kRecordsPerCategory; ++r) {
      QuestionRecord q;
      q.question = "Question " + std::to_string(c) + "." + std::to_string(r);
      q.answerA = "Alpha " + std::to_string(r);
      q.answerB = "Beta " + std::to_string(r);
      q.answerC = "Gamma " + std::to_string(r);
      q.answerD = "Delta " + std::to_string(r);
      q.correctLetter = std::string(1, letter(c, r));
      q.reference = "John " + std::to_string(c) + ":" + std::to_string(r);
      const RecordBytes bytes = formatRecord(q);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
  }
}

inline void writeTitlePlanes() {
  for (const char* name : {"blue", "green", "red", "bright"}) {
    const auto file = encodePlanePicture(std::vector<std::uint8_t>(kPlaneSize, 0));
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }
}

// The scripted host, also noting the screen each time the game waits for a key, so a test can
// see every question asked.
class WatchingHost : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  void waitEvent(std::optional<std::uint64_t> untilTick) override {
    if (!untilTick && onKeyWait) onKeyWait();
    ScriptedHost::waitEvent(untilTick);
  }
  std::function<void()> onKeyWait;
};

struct GameRun {
  explicit GameRun(const std::string& script)
      : host(parseScript(script), out), pc(host), game(pc) {}
  // Plays from the title; true when the program ended (rather than the script running out).
  bool play() { return run(playGame); }
  template <class F>
  bool run(F routine) {
    try {
      routine(game);
    } catch (const ProgramEnd&) {
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
    return false;
  }
  std::string row(int r) const {
    std::string s;
    for (int c = 1; c <= kColumns; ++c) s += static_cast<char>(pc.display.cell(r, c).ch);
    return s;
  }
  std::uint8_t attr(int r, int c) const { return pc.display.cell(r, c).attr; }

  std::ostringstream out;
  WatchingHost host;
  Platform pc;
  Game game;
};

// Keys that bring a game from the title to its first question or board.
inline std::string startScript(const std::vector<std::string>& names, int gameType) {
  std::string s = "time 10:00:00\nkey Space\nkey " + std::to_string(names.size()) + "\n";
  for (const auto& n : names) s += "type " + n + "\nkey Enter\n";
  s += "key " + std::to_string(gameType) + "\n";
  return s;
}

}  // namespace bq::testing
