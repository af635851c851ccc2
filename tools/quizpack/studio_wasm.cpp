// The question studio's entry for the web page (built to WebAssembly only): the page puts the
// teacher's files in the module's file system, lists them, and reads back what was made.
#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "studio.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spill(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

}  // namespace

// list: one line for each file, "CATEGORY<tab>PATH<tab>NAME" (category 0 where the name or the
// file says it). Writes /out/result.json, and /out/catK.dat and /out/catK.csv for each category
// made; gives 0, or 1 when it could not run.
extern "C" EMSCRIPTEN_KEEPALIVE int studioRun(const char* list) {
  try {
    std::vector<quizpack::StudioFile> files;
    std::istringstream lines(slurp(list));
    for (std::string line; std::getline(lines, line);) {
      const auto tab1 = line.find('\t');
      const auto tab2 = line.find('\t', tab1 + 1);
      if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
      quizpack::StudioFile f;
      f.category = std::stoi(line.substr(0, tab1));
      f.data = slurp(line.substr(tab1 + 1, tab2 - tab1 - 1));
      f.name = line.substr(tab2 + 1);
      files.push_back(std::move(f));
    }
    const quizpack::StudioResult result = quizpack::runStudio(files);
    std::filesystem::create_directories("/out");
    for (int k = 1; k <= bq::kCategoryCount; ++k) {
      if (const auto& c = result.categories[k]) {
        spill("/out/" + bq::categoryFileName(k), c->dat);
        spill("/out/cat" + std::to_string(k) + ".csv", c->csv);
      }
    }
    spill("/out/result.json", quizpack::studioJson(result));
    return 0;
  } catch (const std::exception& e) {
    spill("/out/result.json", std::string("{\"failed\":\"") + "the studio stopped" + "\"}");
    return 1;
  }
}
