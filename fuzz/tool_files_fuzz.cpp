// The tools' files of every kind and size: a fuzz input picks what stands at the input's name
// (a file with the rest of the input, a fifo, a folder, a link to /dev/zero, nothing, a file of a
// huge size), what stands at the output's name (nothing, the input itself, a file, a fifo, a
// folder, a link to a fifo) and a command. Whatever they are, nothing hangs or grows without
// bound, a refusal names the file, an output that is no regular file or is the input is left as
// it was, and no temporary file is left behind.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app.h"
#include "files/input_file.h"
#include "fuzz_support.h"
#include "hosts/scripted/script.h"
#include "planepic.h"

namespace {

namespace fs = std::filesystem;

enum class Input { file, fifo, folder, zeroLink, missing, huge };
enum class Output { none, input, file, fifo, folder, fifoLink };
enum class Command { build, check, dump, join, script };

void writeFile(const std::string& name, std::string_view content) {
  std::ofstream(name, std::ios::binary)
      .write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What stands at a name, as a word to compare before and after.
std::string kindOf(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return "none";
  if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(name).string();
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISDIR(st.st_mode)) return "folder";
  return S_ISREG(st.st_mode) ? "file" : "other";
}

void make(Input kind, const std::string& name, std::string_view content, std::uint32_t hugeSize) {
  switch (kind) {
    case Input::file:
      writeFile(name, content);
      break;
    case Input::fifo:
      FUZZ_CHECK(::mkfifo(name.c_str(), 0600) == 0, name);
      break;
    case Input::folder:
      fs::create_directory(name);
      break;
    case Input::zeroLink:
      fs::create_symlink("/dev/zero", name);
      break;
    case Input::missing:
      break;
    case Input::huge:
      writeFile(name, content);
      fs::resize_file(name, std::max<std::uintmax_t>(hugeSize, content.size()));
      break;
  }
}

void make(Output kind, const std::string& name) {
  switch (kind) {
    case Output::none:
    case Output::input:  // the output is named as the input
      break;
    case Output::file:
      writeFile(name, "old output");
      break;
    case Output::fifo:
      FUZZ_CHECK(::mkfifo(name.c_str(), 0600) == 0, name);
      break;
    case Output::folder:
      fs::create_directory(name);
      break;
    case Output::fifoLink:
      FUZZ_CHECK(::mkfifo("target-fifo", 0600) == 0, "target-fifo");
      fs::create_symlink("target-fifo", name);
      break;
  }
}

std::set<std::string> names() {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator("."))
    out.insert(e.path().lexically_normal().string());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  bq::fuzz::enterScratchFolder();
  for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());

  const auto input = static_cast<Input>(data[0] % 6);
  const auto output = static_cast<Output>(data[1] % 6);
  const auto command = static_cast<Command>(data[2] % 5);
  // Up to 4 GB, taking no room: the readers must refuse it from its size.
  const std::uint32_t hugeSize = data[3] << 24 | data[4] << 16 | data[5] << 8;
  const std::string_view content = bq::fuzz::bytes(data + 6, size - 6);

  const bool dat = command == Command::dump;
  std::string in = command == Command::join ? "planes/blue" : dat ? "in.dat" : "in.csv";
  if (command == Command::join) {
    fs::create_directory("planes");
    const std::string plane(7 + 28000, '\0');
    for (const char* p : {"green", "red", "bright"})
      writeFile("planes/" + std::string(p), "\xFD" + plane.substr(1));
  }
  make(input, in, content, hugeSize);
  const std::string out = output == Output::input    ? in
                          : command == Command::join ? "out.png"
                                                     : "out.dat";
  make(output, out);

  const std::string inKind = kindOf(in);
  const std::string outKind = kindOf(out);
  // A huge input is compared by its size: reading it here would be what the tools must not do.
  const bool small = input == Input::file;
  const std::string inBefore = small ? readFile(in) : "";
  const std::uintmax_t inSize = inKind == "file" ? fs::file_size(in) : 0;
  const std::set<std::string> before = names();
  const bool regularIn = input == Input::file || input == Input::huge;

  std::ostringstream o, e;
  int status = 0;
  std::string refusal;
  switch (command) {
    case Command::build:
      status = quizpack::run({"build", "--allow-short", in, out}, o, e);
      break;
    case Command::check:
      status = quizpack::run({"check", "--sword-path", "none", in}, o, e);
      break;
    case Command::dump:
      status = quizpack::run({"dump", in}, o, e);
      break;
    case Command::join:
      try {
        bq::planepic::joinDir("planes", out);
      } catch (const std::exception& x) {
        status = 1;
        refusal = x.what();
      }
      break;
    case Command::script:
      try {
        (void)bq::parseScript(bq::readWholeFile(in, 1 << 20, "a key script"));
      } catch (const bq::FileError& x) {
        status = 1;
        refusal = x.what();
        FUZZ_CHECK(x.path() == in, refusal);
      } catch (const bq::ScriptError&) {
        FUZZ_CHECK(regularIn, "a script was read from a " + inKind);
      }
      break;
  }
  if (command != Command::join && command != Command::script) {
    FUZZ_CHECK(status == 0 || status == 1, "status " + std::to_string(status));
    refusal = e.str();
  }
  if (!regularIn) {
    FUZZ_CHECK(status == 1, "a " + inKind + " was taken as input");
    FUZZ_CHECK(refusal.find(in) != std::string::npos, refusal);
  }
  // Nothing written but the output, and that only as a regular file that is not the input.
  const bool writes = command == Command::build || command == Command::join;
  if (writes && status == 0) {
    FUZZ_CHECK(output == Output::none || output == Output::file, "wrote over a " + outKind);
    FUZZ_CHECK(kindOf(out) == "file", out);
  } else {
    FUZZ_CHECK(kindOf(out) == outKind, out + " was a " + outKind + ", now " + kindOf(out));
  }
  FUZZ_CHECK(kindOf(in) == inKind, in);
  if (inKind == "file") {
    FUZZ_CHECK(fs::file_size(in) == inSize, "the input changed");
    if (small) FUZZ_CHECK(readFile(in) == inBefore, "the input changed");
  }
  std::set<std::string> after = names();
  after.erase(fs::path(out).lexically_normal().string());
  std::set<std::string> expected = before;
  expected.erase(fs::path(out).lexically_normal().string());
  FUZZ_CHECK(after == expected, "files were left behind");
  return 0;
}
