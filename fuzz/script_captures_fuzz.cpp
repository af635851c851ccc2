// Any text as a replay script, played with its captures: a capture is written only into the
// capture folder, by a plain name of its kind, as a new file of mode 0644; a file of the user's
// there is never replaced, nothing outside the folder changes, and what a refused line held
// reaches the message spelt.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "files/spelled.h"
#include "fuzz_support.h"
#include "hosts/scripted/scripted_host.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Every file under the folder with its contents.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().string()] = e.is_regular_file()
                                 ? std::string{std::istreambuf_iterator<char>(in), {}}
                                 : std::string("(not a file)");
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bq::fuzz::enterScratchFolder();
  std::error_code ec;
  fs::remove_all("run", ec);
  fs::create_directories("run/captures");
  // What a user keeps beside the captures and beside the folder: never to be replaced.
  std::ofstream("run/captures/mine.txt") << "my notes\n";
  std::ofstream("run/captures/mine.png") << "not a picture\n";
  std::ofstream("run/outside.txt") << "outside\n";
  const auto before = contents("run");

  bq::Script script;
  try {
    script = bq::parseScript(std::string(bq::fuzz::bytes(data, size)));
  } catch (const bq::ScriptError& e) {
    FUZZ_CHECK(bq::spelled(e.message()) == e.message(), e.message());
    return 0;
  }
  for (const bq::ScriptStep& step : script.steps) {
    using K = bq::ScriptStep::Kind;
    if (step.kind != K::text && step.kind != K::png && step.kind != K::png4x3) continue;
    const std::string& name = step.file;
    FUZZ_CHECK(!name.empty() && name.find('/') == std::string::npos && name[0] != '.' &&
                   bq::spelled(name) == name,
               name);
    FUZZ_CHECK(name.ends_with(step.kind == K::text ? ".txt" : ".png"), name);
  }

  bq::CapturePlace place;
  place.folder = "run/captures";
  std::ostringstream out;
  bq::ScriptedHost host(script, out, place);
  bq::Platform pc(host);
  try {
    for (;;) (void)pc.console.readLine("> ");
  } catch (const bq::ScriptExhausted&) {
  } catch (const bq::FileError& e) {
    // A capture refused, with its name spelt.
    FUZZ_CHECK(bq::spelled(e.what()) == e.what(), e.what());
  }

  const auto after = contents("run");
  for (const auto& [path, text] : before) {
    FUZZ_CHECK(after.count(path) == 1 && after.at(path) == text, path + " changed");
  }
  for (const auto& [path, text] : after) {
    if (before.count(path) != 0) continue;
    const fs::path p(path);
    FUZZ_CHECK(p.parent_path() == "run/captures", path + " was made outside the capture folder");
    struct stat st {};
    FUZZ_CHECK(
        ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) == 0644,
        path);
  }
  return 0;
}
