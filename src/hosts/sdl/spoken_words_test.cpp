// Reading aloud in the window, against an spd-say stubbed on PATH that writes down what it
// was asked.
#include "hosts/sdl/spoken_words.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace bq {
namespace {

namespace fs = std::filesystem;

// PATH belongs to the whole process, so each test saves it and puts it back. dir is initialised
// from folder and must stay declared after it.
class SpokenWordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logFile = dir / "said";
    oldPath = getenv("PATH") ? getenv("PATH") : "";
  }
  void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }
  // An spd-say that writes each call's arguments on a line, separated by '|'.
  void stubSpdSay() {
    const fs::path stub = dir / "spd-say";
    // Each call appends one line, so a cancel is logged as kCancel spells it. The shell is named
    // by its full path and printf and echo are built into it, so the stub runs with nothing else
    // on PATH.
    std::ofstream(stub) << "#!/bin/sh\nfor a; do printf '%s|' \"$a\"; done >> '" << logFile.string()
                        << "'\necho >> '" << logFile.string() << "'\n";
    fs::permissions(stub, fs::perms::owner_all);
    setenv("PATH", dir.c_str(), 1);
  }
  // A log that was never created reads as an empty string, which is how a test sees that nothing
  // was said.
  std::string said() const {
    std::ifstream in(logFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  testing::TempFolder folder{testing::TempFolder::Mode::stayOutside, "bq-speech"};
  fs::path dir = folder.path();
  fs::path logFile;
  std::string oldPath;
};

// The words, a last '|' and the newline are added by each expectation; kCancel is a whole line.
constexpr const char* kSay = "--application-name|bible-quiz|--language|en|--cancel|--|";
constexpr const char* kCancel = "--application-name|bible-quiz|--cancel|\n";

TEST_F(SpokenWordsTest, SaysEachNewTextOnceInOrderAndCancelsWhenTheWordsGo) {
  stubSpdSay();
  {
    // Each at the pace of a player's keys: a newer text waiting replaces an older one.
    SpokenWords speech(true);
    for (const char* words : {"Bible Quiz. Press any key to continue.",
                              "Bible Quiz. Press any key to continue.",  // drawn again
                              "How many players are there (1-3)?", "Please press 1,2, or 3.", ""}) {
      speech.show(words);
      // Waiting after each text keeps a later one from replacing it. The five calls then leave
      // four lines: the repeated text adds none, and the empty one adds the cancel.
      speech.flush();
    }
  }
  EXPECT_EQ(said(), std::string(kSay) + "Bible Quiz. Press any key to continue.|\n" + kSay +
                        "How many players are there (1-3)?|\n" + kSay +
                        "Please press 1,2, or 3.|\n" + kCancel);
}

TEST_F(SpokenWordsTest, OffSaysNothingAndTheKeyBringsTheWordsOfTheScreenAtHand) {
  stubSpdSay();
  SpokenWords speech(false);
  speech.show("Player one: what is your first name?");
  speech.flush();
  EXPECT_EQ(said(), "");
  // The words given while reading was off come out now, without another show.
  speech.toggle();
  speech.flush();
  EXPECT_EQ(said(), std::string(kSay) + "Player one: what is your first name?|\n");
  speech.toggle();
  // Reading is off again, so the log gains only the cancel from the toggle before.
  speech.show("The gameboard.");
  speech.flush();
  EXPECT_EQ(said(), std::string(kSay) + "Player one: what is your first name?|\n" + kCancel);
}

TEST_F(SpokenWordsTest, WithoutSpeechDispatcherItSaysSoOnceAndPlaysOn) {
  setenv("PATH", dir.c_str(), 1);  // no spd-say there
  ::testing::internal::CaptureStderr();
  {
    // The constructor already gives the notice, so stderr must be captured before it. The calls
    // that follow find told_ set, and the exact comparison below would catch a second notice.
    SpokenWords speech(true);
    speech.show("The gameboard.");
    speech.toggle();
    speech.toggle();
    speech.show("The journey board.");
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "bible-quiz: speech is unavailable (spd-say, from speech-dispatcher, is not "
            "installed); playing on without it\n");
}

}  // namespace
}  // namespace bq
