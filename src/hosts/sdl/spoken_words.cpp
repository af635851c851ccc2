/*
 * Reads text aloud by starting spd-say as a child process for each command. show and toggle decide
 * between say and cancel, and both hand their arguments to run. run starts the command, or holds
 * it in waiting_ while child_ still runs, replacing one held there. tend and flush reap the child
 * and start the held command; the destructor flushes, so it can block until spd-say ends.
 */
#include "hosts/sdl/spoken_words.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace bq {

namespace {

constexpr const char* kCommand = "spd-say";

// Whether a program of that name can be run from PATH.
bool onPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (true) {
    const auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    // An empty PATH entry means the current folder: "/a::/b" is searched as /a, then ".", then /b.
    // An unset PATH is one empty entry.
    if (dir.empty()) dir = ".";
    const std::string file = dir + "/" + name;
    if (access(file.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

SpokenWords::SpokenWords(bool on) : on_(on) {
  // Looking now gives the notice at the start rather than at the first words.
  if (on_) available();
}

SpokenWords::~SpokenWords() {
  flush();
}

bool SpokenWords::available() {
  // PATH is searched once and the answer kept, so an spd-say installed during the game is not
  // noticed.
  if (available_ < 0) available_ = onPath(kCommand) ? 1 : 0;
  if (!available_ && !told_) {
    told_ = true;
    std::fputs(
        "bible-quiz: speech is unavailable (spd-say, from speech-dispatcher, is not installed); "
        "playing on without it\n",
        stderr);
  }
  return available_ != 0;
}

void SpokenWords::toggle() {
  on_ = !on_;
  if (!available()) return;
  if (on_) {
    // Speaks without comparing with said_, so switching on repeats the screen's words even if they
    // were said before.
    say(words_.empty() ? "Read aloud is on." : words_);
  } else {
    cancel();
  }
}

void SpokenWords::show(std::string_view words) {
  // Stored before the checks, so that toggle can say the words of a screen that came up while
  // reading was off.
  words_ = words;
  if (!on_ || !available() || words_ == said_) return;
  if (words_.empty()) {
    cancel();
  } else {
    say(words_);
  }
}

// Cancelling and speaking in one command, so that the two cannot cross.
void SpokenWords::say(const std::string& words) {
  // "--" ends the options, so words that begin with a dash are still spoken as text.
  said_ = words;
  run({kCommand, "--application-name", "bible-quiz", "--language", "en", "--cancel", "--", words});
}

void SpokenWords::cancel() {
  said_.clear();
  run({kCommand, "--application-name", "bible-quiz", "--cancel"});
}

void SpokenWords::run(std::vector<std::string> args) {
  reap(false);
  if (child_ > 0) {
    waiting_ = std::move(args);
  } else {
    spawn(args);
  }
}

void SpokenWords::tend() {
  if (child_ <= 0) return;
  reap(false);
  if (child_ <= 0 && waiting_) {
    // The slot is emptied before spawning, so a command that fails to start is dropped and not
    // tried again.
    const std::vector<std::string> next = std::move(*waiting_);
    waiting_.reset();
    spawn(next);
  }
}

std::optional<std::chrono::steady_clock::time_point> SpokenWords::nextCheck(
    std::chrono::steady_clock::time_point now) const {
  // spd-say hands its text over in a few milliseconds.
  if (waiting_) return now + std::chrono::milliseconds(5);
  return std::nullopt;
}

void SpokenWords::flush() {
  // This ends even when a start fails: reap clears child_, and spawn sets it again only on
  // success.
  while (child_ > 0) {
    reap(true);
    if (waiting_) {
      const std::vector<std::string> next = std::move(*waiting_);
      waiting_.reset();
      spawn(next);
    }
  }
}

void SpokenWords::spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers borrow from args, which must outlive the call; posix_spawnp takes char* but
  // leaves the strings unchanged.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // spd-say has nothing to read, and what it prints is not the game's.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // The error comes back as the return value, not through errno.
  const int err = posix_spawnp(&pid, kCommand, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err == 0) {
    child_ = pid;
  } else if (!told_) {
    told_ = true;
    std::fprintf(stderr, "bible-quiz: speech is unavailable (%s cannot be started)\n", kCommand);
  }
}

void SpokenWords::reap(bool wait) {
  if (child_ <= 0) return;
  int status = 0;
  pid_t r = 0;
  do {
    r = waitpid(child_, &status, wait ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  // With WNOHANG, 0 means the child still runs and is kept. Its pid, or an error such as no such
  // child, both mean there is nothing left to wait for.
  if (r != 0) child_ = -1;
}

}  // namespace bq
