#include "bible.h"

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <cstring>

namespace quizpack {

struct Bible::Impl {
  std::unique_ptr<sword::SWMgr> manager;
  sword::SWModule* module = nullptr;
  const sword::VersificationMgr::System* system = nullptr;
  std::vector<const sword::VersificationMgr::Book*> books;  // in the order of books()
};

namespace {

bool isKjv(sword::SWModule& module) {
  const char* abbreviation = module.getConfigEntry("Abbreviation");
  return std::strcmp(module.getName(), "KJV") == 0 ||
         (abbreviation != nullptr && std::strcmp(abbreviation, "KJV") == 0);
}

}  // namespace

Bible::Bible(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Bible::~Bible() = default;

std::unique_ptr<Bible> Bible::open(const std::string& swordPath) {
  auto impl = std::make_unique<Impl>();
  impl->manager = swordPath.empty() ? std::make_unique<sword::SWMgr>()
                                    : std::make_unique<sword::SWMgr>(swordPath.c_str());
  for (auto& [name, module] : impl->manager->getModules()) {
    if (std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) == 0 && isKjv(*module)) {
      impl->module = module;
      break;
    }
  }
  if (impl->module == nullptr) return nullptr;
  const char* v11n = impl->module->getConfigEntry("Versification");
  impl->system = sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
      v11n != nullptr ? v11n : "KJV");
  if (impl->system == nullptr) return nullptr;
  for (const Book& b : books()) {
    const std::string osis(b.osis);
    const sword::VersificationMgr::Book* found = nullptr;
    for (int i = 0; i < impl->system->getBookCount(); ++i) {
      const auto* candidate = impl->system->getBook(i);
      if (candidate != nullptr && osis == candidate->getOSISName()) found = candidate;
    }
    impl->books.push_back(found);
  }
  return std::unique_ptr<Bible>(new Bible(std::move(impl)));
}

std::string Bible::moduleName() const {
  return impl_->module->getName();
}

std::optional<std::string> Bible::outOfRange(const Reference& ref) const {
  const auto* book = impl_->books[ref.book];
  const std::string name(books()[ref.book].name);
  if (book == nullptr) return name + " is not in " + moduleName();
  if (ref.chapter > book->getChapterMax()) {
    return name + " has " + std::to_string(book->getChapterMax()) + " chapters";
  }
  const int verses = book->getVerseMax(ref.chapter);
  if (ref.lastVerse > verses) {
    return name + " " + std::to_string(ref.chapter) + " has " + std::to_string(verses) + " verses";
  }
  return std::nullopt;
}

std::string Bible::verseText(int book, int chapter, int verse) const {
  const std::string key =
      std::string(books()[book].osis) + " " + std::to_string(chapter) + ":" + std::to_string(verse);
  impl_->module->setKey(key.c_str());
  std::string text = impl_->module->stripText();
  // The module marks paragraphs with a pilcrow and leaves blanks and line breaks about.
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

std::string Bible::passage(const Reference& ref) const {
  std::string out;
  for (int v = ref.firstVerse; v <= ref.lastVerse; ++v) {
    if (!out.empty()) out += ' ';
    out += verseText(ref.book, ref.chapter, v);
  }
  return out;
}

}  // namespace quizpack
