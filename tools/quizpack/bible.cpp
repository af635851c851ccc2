#include "bible.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kjv_module.h"

namespace quizpack {

struct Bible::Impl {
  std::unique_ptr<KjvModule> module;
  // Each book's chapters in the module, in the order of books(); 0 where it lacks the book.
  std::vector<int> chapters;
};

namespace {

// The library beside quizpack, as installed (QUIZPACK_KJV_LIBRARY, relative to the program's
// folder) or as built (the same folder). Found from the program's own path, never from the
// current folder or the environment, so that no one else's library is loaded.
OpenKjvModule loadOpenKjvModule() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return nullptr;
  for (const std::filesystem::path& candidate :
       {self.parent_path() / QUIZPACK_KJV_LIBRARY, self.parent_path() / "quizpack-kjv.so"}) {
    // Never closed: SWORD's objects live until the program ends.
    if (void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      return reinterpret_cast<OpenKjvModule>(dlsym(library, kOpenKjvModuleSymbol));
    }
  }
  return nullptr;
}

// The module marks paragraphs with a pilcrow and leaves blanks and line breaks about.
std::string cleaned(const std::string& text) {
  std::string clean;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\xC2\xB6") == 0) {
      ++i;
      continue;
    }
    const char c = (text[i] == '\n' || text[i] == '\t' || text[i] == '\r') ? ' ' : text[i];
    if (c == ' ' && (clean.empty() || clean.back() == ' ')) continue;
    clean += c;
  }
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  return clean;
}

}  // namespace

Bible::Bible(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Bible::~Bible() = default;

std::unique_ptr<Bible> Bible::open(const std::string& swordPath) {
  static const OpenKjvModule openModule = loadOpenKjvModule();
  if (openModule == nullptr) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->module.reset(openModule(swordPath.c_str()));
  if (!impl->module) return nullptr;
  for (const Book& b : books())
    impl->chapters.push_back(impl->module->chapters(std::string(b.osis)));
  return std::unique_ptr<Bible>(new Bible(std::move(impl)));
}

std::string Bible::moduleName() const {
  return impl_->module->name();
}

std::optional<std::string> Bible::outOfRange(const Reference& ref) const {
  const int chapters = impl_->chapters[ref.book];
  const std::string name(books()[ref.book].name);
  if (chapters == 0) return name + " is not in " + moduleName();
  if (ref.chapter > chapters) return name + " has " + std::to_string(chapters) + " chapters";
  const int verses = impl_->module->verses(std::string(books()[ref.book].osis), ref.chapter);
  if (ref.lastVerse > verses) {
    return name + " " + std::to_string(ref.chapter) + " has " + std::to_string(verses) + " verses";
  }
  return std::nullopt;
}

std::string Bible::verseText(int book, int chapter, int verse) const {
  return cleaned(impl_->module->text(std::string(books()[book].osis), chapter, verse));
}

void Bible::eachVerse(
    const std::function<bool(int book, int chapter, int verse, const std::string& text)>& f) const {
  // The books come in order, so the last one found is almost always the next verse's.
  int book = -1;
  std::string osis;
  impl_->module->eachVerse([&](const char* name, int chapter, int verse, const std::string& text) {
    if (osis != name) {
      osis = name;
      const auto& all = books();
      const auto it =
          std::find_if(all.begin(), all.end(), [&](const Book& b) { return b.osis == osis; });
      book = it != all.end() ? static_cast<int>(it - all.begin()) : -1;
    }
    // A book the game's list lacks (an apocryphal one) is not read.
    return book < 0 || f(book, chapter, verse, cleaned(text));
  });
}

std::string Bible::passage(const Reference& ref) const {
  std::string out;
  for (int v = ref.firstVerse; v <= ref.lastVerse; ++v) {
    if (!out.empty()) out += ' ';
    out += verseText(ref.book, ref.chapter, v);
  }
  return out;
}

}  // namespace quizpack
