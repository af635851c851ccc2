#pragma once
// The game's words for each screen read aloud in the window, through speech-dispatcher's
// spd-say (espeak-ng on Debian), in English. Each new text cuts off what is still being said.
// Without spd-say the game says so once on stderr and plays on silently.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bq {

class SpokenWords {
 public:
  // on: reading aloud from the start (the launcher's --speak).
  explicit SpokenWords(bool on);
  ~SpokenWords();
  SpokenWords(const SpokenWords&) = delete;
  SpokenWords& operator=(const SpokenWords&) = delete;

  bool on() const { return on_; }
  // The player's key: on says the words of the screen at hand, off silences them.
  void toggle();
  // The words for what the screen now shows (UTF-8); the same words again say nothing, and
  // empty words silence what is still being said.
  void show(std::string_view words);

  // spd-say commands run one at a time, so that they reach the speech service in order; only
  // the newest waits. The host tends them while it runs, at the time nextCheck asks for.
  void tend();
  std::optional<std::chrono::steady_clock::time_point> nextCheck(
      std::chrono::steady_clock::time_point now) const;
  // Waits until every command given has run.
  void flush();

 private:
  bool available();
  void say(const std::string& words);
  void cancel();
  void run(std::vector<std::string> args);
  void spawn(const std::vector<std::string>& args);
  void reap(bool wait);

  bool on_ = false;
  bool told_ = false;   // the notice that speech is unavailable was given
  int available_ = -1;  // -1: not looked for yet
  std::string words_;   // of the screen at hand
  std::string said_;    // last handed to spd-say
  pid_t child_ = -1;
  std::optional<std::vector<std::string>> waiting_;
};

}  // namespace bq
