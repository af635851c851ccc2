/*
 * The tests run writeFileSafely and OutputSet::commit on real files in the fixture's folder, then
 * judge them by what is left there: contents, modes and the whole list of names. That list shows
 * hidden names too, so a temporary file or a set's note left behind fails a test. Refused writes
 * go through a helper that turns the FileError into its reason. Tests of stopping signals and of
 * rival writers fork child processes, since a signal ends the process it stops, and the parent
 * looks at the folder afterwards.
 */
#include "files/output_file.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "files/files_test_support.h"

namespace bq {
namespace {

using ::testing::HasSubstr;

class OutputFileTest : public testing::FilesTest {};

// Gives the reason for which a write was refused. A write that succeeds is recorded as a failure
// without ending the test, and the empty string returned then matches none of the reasons the
// callers expect.
std::string refusal(const std::string& path, const std::vector<std::string>& inputs = {}) {
  try {
    writeFileSafely(path, "new", inputs);
  } catch (const FileError& e) {
    // The error names the path as the caller gave it, even where checkTarget had followed a link
    // to another file.
    EXPECT_EQ(e.path(), path);
    return e.reason();
  }
  ADD_FAILURE() << path << " was written";
  return {};
}

TEST_F(OutputFileTest, WritesANewFileAndReplacesAnOldOneKeepingItsMode) {
  writeFileSafely(path("new"), "first");
  EXPECT_EQ(read("new"), "first");
  // mkstemp makes its file with mode 0600, so 0644 here shows that fchmod ran, and that the umask
  // had no part in it.
  EXPECT_EQ(std::filesystem::status(dir / "new").permissions(), std::filesystem::perms(0644));
  std::filesystem::permissions(dir / "new", std::filesystem::perms(0600));
  writeFileSafely(path("new"), "second");
  EXPECT_EQ(read("new"), "second");
  EXPECT_EQ(std::filesystem::status(dir / "new").permissions(), std::filesystem::perms(0600));
  EXPECT_EQ(names(), std::vector<std::string>{"new"});
}

TEST_F(OutputFileTest, RefusesTheInputAsItsOutputUnderAnyName) {
  write("s.csv", "source");
  // checkTarget compares device and inode, not names: a hard link has both in common with the
  // source, and a symbolic link has them once stat follows it. The soft link stays within its
  // folder, so it gets past the check on links and is refused as the input.
  std::filesystem::create_hard_link(dir / "s.csv", dir / "hard.csv");
  std::filesystem::create_symlink(dir / "s.csv", dir / "soft.csv");
  const std::vector<std::string> inputs = {path("s.csv")};
  for (const char* name : {"s.csv", "hard.csv", "soft.csv"}) {
    EXPECT_THAT(refusal(path(name), inputs), HasSubstr("Is the input " + path("s.csv")));
  }
  EXPECT_EQ(read("s.csv"), "source");
  EXPECT_EQ(names(), (std::vector<std::string>{"hard.csv", "s.csv", "soft.csv"}));
}

TEST_F(OutputFileTest, RefusesATargetThatIsNoRegularFileAndLeavesItAsItWas) {
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink("/dev/null", dir / "null");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  struct Case {
    std::string path;
    std::string reason;
  };
  // The last case fails later than the others: lstat finds nothing, which checkTarget takes for a
  // new file, and it is mkstemp that fails in the missing folder. Hence its "Cannot be written: "
  // prefix.
  const std::vector<Case> cases = {
      {"/dev/null", "Is a device, not a regular file"},
      {path("null"), "Is a device, not a regular file (through a symbolic link)"},
      {fifo("fifo"), "Is a fifo, not a regular file"},
      {path("folder"), "Is a directory"},
      {path("dangling"), "Is a symbolic link to nothing"},
      {path("no/such/folder"), "Cannot be written: No such file or directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.path), c.reason) << c.path;
  // A rename puts a regular file in the place of whatever has the name, so the device and the fifo
  // are checked to be what they were.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
  EXPECT_EQ(names(), (std::vector<std::string>{"dangling", "fifo", "folder", "null"}));
}

TEST_F(OutputFileTest, ALinkInItsFolderIsFollowedAndOneOutOfItOnlyWhenAllowed) {
  write("cat1.real", "old");
  // The link's text is relative and resolves in the link's own folder. The temporary file is
  // renamed over the resolved path, not over the link, so the link outlives the write.
  std::filesystem::create_symlink("cat1.real", dir / "cat1.dat");
  writeFileSafely(path("cat1.dat"), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "cat1.dat"));
  EXPECT_EQ(read("cat1.real"), "new");

  // A link planted in a folder, to a file the user owns elsewhere.
  std::filesystem::create_directory(dir / "home");
  write("home/.profile", "mine");
  std::filesystem::create_symlink(dir / "home" / ".profile", dir / "cat2.dat");
  EXPECT_THAT(refusal(path("cat2.dat")),
              HasSubstr("Is a symbolic link to " + path("home/.profile") +
                        ", outside its folder: not written through"));
  EXPECT_EQ(read("home/.profile"), "mine");
  WriteRules rules;
  rules.throughLinks = true;
  writeFileSafely(path("cat2.dat"), "new", rules);
  EXPECT_EQ(read("home/.profile"), "new");
}

TEST_F(OutputFileTest, AReadOnlyTargetIsReplacedOnlyWhenForced) {
  write("cat1.dat", "old");
  // With no write bit set at all, isReadOnly answers before it asks access(), so the refusal holds
  // for root as well.
  std::filesystem::permissions(dir / "cat1.dat", std::filesystem::perms(0444));
  EXPECT_EQ(refusal(path("cat1.dat")), "Is read-only: not replaced (--force replaces it)");
  EXPECT_EQ(read("cat1.dat"), "old");
  WriteRules rules;
  rules.force = true;
  writeFileSafely(path("cat1.dat"), "new", rules);
  EXPECT_EQ(read("cat1.dat"), "new");
  // The old mode is put on the temporary file before its data is written. That works for 0444
  // because the descriptor is already open for writing.
  EXPECT_EQ(std::filesystem::status(dir / "cat1.dat").permissions(), std::filesystem::perms(0444));
}

TEST_F(OutputFileTest, AModeGivenIsTheNewFilesWhateverTheOldOnesWas) {
  write("shot.txt", "old");
  std::filesystem::permissions(dir / "shot.txt", std::filesystem::perms(0755));
  WriteRules rules;
  rules.mode = 0644;
  writeFileSafely(path("shot.txt"), "new", rules);
  EXPECT_EQ(std::filesystem::status(dir / "shot.txt").permissions(), std::filesystem::perms(0644));
}

TEST_F(OutputFileTest, NamesUpToTheLongestAFolderTakesAreWritten) {
  // The temporary name adds 8 characters, and NAME_MAX is 255 on Linux: 247 + 8 = 255 just fits,
  // and 248 is the first length whose name is cut, back to 247.
  for (const std::size_t length : {247, 248, 250, 255}) {
    const std::string name(length, 'q');
    writeFileSafely(path(name), "data");
    EXPECT_EQ(read(name), "data") << length;
    writeFileSafely(path(name), "again");
    EXPECT_EQ(read(name), "again") << length;
    std::filesystem::remove(dir / name);
  }
  EXPECT_TRUE(names().empty());
}

TEST_F(OutputFileTest, ASetIsWrittenAllOrNothing) {
  write("blue", "old blue");
  write("green", "old green");
  std::filesystem::create_directory(dir / "red");  // the third cannot be written
  OutputSet set;
  for (const char* name : {"blue", "green", "red", "bright"}) set.add(path(name), "new");
  try {
    // The targets are checked in the order added and "red" throws before any temporary file is
    // made, so "bright", which comes after it, never appears.
    set.commit();
    ADD_FAILURE() << "committed";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), path("red"));
  }
  EXPECT_EQ(read("blue"), "old blue");
  EXPECT_EQ(read("green"), "old green");
  EXPECT_EQ(names(), (std::vector<std::string>{"blue", "green", "red"}));

  std::filesystem::remove(dir / "red");
  OutputSet good;
  // Each file holds its own name, so data renamed onto the wrong target would show.
  for (const char* name : {"blue", "green", "red", "bright"}) good.add(path(name), name);
  good.commit();
  EXPECT_EQ(read("red"), "red");
  EXPECT_EQ(read("blue"), "blue");
  EXPECT_EQ(names(), (std::vector<std::string>{"blue", "bright", "green", "red"}));
}

// Runs body in a child process and gives the signal that stopped it, or 0.
template <typename Body>
int stoppedBy(Body body) {
  // The child works on the same folder but leaves by _exit, which skips the exit handlers and
  // static destructors it got from the parent.
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A body that runs to its end gives 0, so a signal that came too late fails the caller's
  // comparison.
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Temporary names start with a dot, and the directory iterator leaves out "." and "..". This holds
// only while the test puts no hidden file of its own in the folder.
bool hasTemporaryFile(const std::filesystem::path& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with(".")) return true;
  }
  return false;
}

TEST_F(OutputFileTest, AStoppingSignalPartWayRemovesTheTemporaryFile) {
  // 64 MiB keeps the writer busy long enough for the signal to arrive before the rename.
  const std::string big(std::size_t{64} << 20, 'x');
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // The signal comes while the data is being written, once the temporary file is there.
    const int got = stoppedBy([&] {
      // Detached because the signal ends the whole child: nothing would join the thread, and
      // destroying a joinable std::thread calls std::terminate.
      std::thread([&] {
        // Kept from this thread, the signal reaches the writer as a tool's signal reaches its
        // one thread: the writer holds it until its temporary file is listed for removal.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
        while (!hasTemporaryFile(dir)) std::this_thread::sleep_for(std::chrono::microseconds(50));
        ::kill(::getpid(), signal);
      }).detach();
      writeFileSafely(path("cat1.dat"), big);
    });
    // The handler removes the file and raises the signal again with its default action restored,
    // so the parent still sees a death by that signal.
    EXPECT_EQ(got, signal);
    EXPECT_TRUE(names().empty()) << signal;
  }
  // Past the file size limit: SIGXFSZ from the write itself.
  write("blue", "old");
  const int got = stoppedBy([&] {
    // Each file is 8192 bytes against a limit of 4096, so the first temporary file already hits
    // it, before the note or any rename. Set in the child, the limit leaves the test process
    // alone.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    OutputSet set;
    for (const char* name : {"blue", "green"}) set.add(path(name), std::string(8192, 'n'));
    set.commit();
  });
  EXPECT_EQ(got, SIGXFSZ);
  EXPECT_EQ(names(), std::vector<std::string>{"blue"});
  EXPECT_EQ(read("blue"), "old");
}

TEST_F(OutputFileTest, TwoWritersOfOneSetNeverMixIt) {
  const std::array<const char*, 4> planes = {"blue", "green", "red", "bright"};
  for (int round = 0; round < 10; ++round) {
    std::vector<pid_t> writers;
    for (const char* who : {"first", "second"}) {
      const pid_t child = ::fork();
      if (child == 0) {
        for (int i = 0; i < 3; ++i) {
          OutputSet set;
          for (const char* p : planes) set.add(path(p), who);
          set.commit();
        }
        ::_exit(0);
      }
      writers.push_back(child);
    }
    for (const pid_t w : writers) ::waitpid(w, nullptr, 0);
    // Either writer may come last, so the planes are compared with each other and not with a fixed
    // value. Renames of two sets interleaved would leave, say, blue from one and red from the
    // other.
    for (const char* p : planes) ASSERT_EQ(read(p), read("blue")) << p << ", round " << round;
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"blue", "bright", "green", "red"}));
}

TEST_F(OutputFileTest, ASetKilledBetweenItsRenamesIsFinishedByTheNext) {
  // As a set killed after two of its four renames leaves the folder: two new, two old, the
  // other two new ones still temporary, and the note of its renames.
  write("blue", "killed");
  write("green", "killed");
  write("red", "old");
  write("bright", "old");
  write(".red.AbC123", "killed");
  write(".bright.XyZ789", "killed");
  // A planted pair that is none of the set's is not followed.
  write(".stolen.AbC123", "planted");
  // The same layout as pendingNote writes: each name ended by a zero byte.
  const auto pair = [](const std::string& temp, const std::string& target) {
    return temp + '\0' + target + '\0';
  };
  // A pair is followed only if its temporary name matches ".red.XXXXXX" in length and in all but
  // the last six characters. ".red.AbC123" does; ".stolen.AbC123" is 14 characters against 11,
  // though its target is one of the set's.
  write(kPendingSetName, pair(".red.AbC123", "red") + pair(".bright.XyZ789", "bright") +
                             pair(".stolen.AbC123", "red"));
  std::filesystem::create_directory(dir / "sub");
  OutputSet set;
  for (const char* name : {"blue", "green", "red", "bright"}) set.add(path(name), "next");
  set.commit();
  for (const char* name : {"blue", "green", "red", "bright"}) EXPECT_EQ(read(name), "next");
  // The contents can't show that the old set was finished, as the new one overwrites them. The
  // names can: both old temporary files are gone, renamed into place, while the planted one stays.
  EXPECT_EQ(names(),
            (std::vector<std::string>{".stolen.AbC123", "blue", "bright", "green", "red", "sub"}));
}

}  // namespace
}  // namespace bq
