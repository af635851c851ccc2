// The KJV module through SWORD, built as quizpack-kjv.so.

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <cstring>
#include <memory>

#include "kjv_module.h"

namespace quizpack {
namespace {

// Either the module's name or its Abbreviation entry may say KJV, so a copy installed under
// another name is found too. The entry can be absent, hence the null test before strcmp.
bool isKjv(sword::SWModule& module) {
  const char* abbreviation = module.getConfigEntry("Abbreviation");
  return std::strcmp(module.getName(), "KJV") == 0 ||
         (abbreviation != nullptr && std::strcmp(abbreviation, "KJV") == 0);
}

// Owns the manager, which in turn owns the module: module_ is good only while manager_ lives.
// text() and eachVerse() both move the module's one current key, so a visitor that calls text()
// would shift the walk it is called from.
class SwordKjv final : public KjvModule {
 public:
  SwordKjv(std::unique_ptr<sword::SWMgr> manager, sword::SWModule* module,
           const sword::VersificationMgr::System* system)
      : manager_(std::move(manager)), module_(module), system_(system) {}

  std::string name() const override { return module_->getName(); }

  int chapters(const std::string& osis) const override {
    const auto* b = book(osis);
    return b != nullptr ? b->getChapterMax() : 0;
  }

  int verses(const std::string& osis, int chapter) const override {
    const auto* b = book(osis);
    // getVerseMax is asked only for a chapter the book has; a chapter out of range gives 0, as an
    // unknown book does.
    return b != nullptr && chapter >= 1 && chapter <= b->getChapterMax() ? b->getVerseMax(chapter)
                                                                         : 0;
  }

  std::string text(const std::string& osis, int chapter, int verse) const override {
    // Builds a key for SWORD to parse, such as "Gen 6:14".
    const std::string key = osis + " " + std::to_string(chapter) + ":" + std::to_string(verse);
    module_->setKey(key.c_str());
    return module_->stripText();
  }

  // Stepping the module's own key spares each verse the parse of a reference that setKey does.
  void eachVerse(const Visit& f) const override {
    module_->setPosition(sword::TOP);
    // Stepping past the last verse sets the module's error, and popError reads and clears it,
    // which ends the loop.
    for (; module_->popError() == 0; module_->increment()) {
      const auto* key = dynamic_cast<const sword::VerseKey*>(module_->getKey());
      if (key == nullptr ||
          !f(key->getOSISBookName(), key->getChapter(), key->getVerse(), module_->stripText())) {
        return;
      }
    }
  }

 private:
  const sword::VersificationMgr::Book* book(const std::string& osis) const {
    for (int i = 0; i < system_->getBookCount(); ++i) {
      const auto* candidate = system_->getBook(i);
      // The match is exact, case included: "Gen" finds Genesis, "gen" finds nothing.
      if (candidate != nullptr && osis == candidate->getOSISName()) return candidate;
    }
    return nullptr;
  }

  std::unique_ptr<sword::SWMgr> manager_;
  sword::SWModule* module_;
  const sword::VersificationMgr::System* system_;
};

}  // namespace
}  // namespace quizpack

// C linkage keeps the name unmangled, so that it can be looked up as kOpenKjvModuleSymbol. The
// object comes from new and the caller takes it over.
extern "C" quizpack::KjvModule* quizpackOpenKjv(const char* swordPath) {
  try {
    auto manager = swordPath != nullptr && *swordPath != '\0'
                       ? std::make_unique<sword::SWMgr>(swordPath)
                       : std::make_unique<sword::SWMgr>();
    sword::SWModule* found = nullptr;
    for (auto& [name, module] : manager->getModules()) {
      if (std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) == 0 &&
          quizpack::isKjv(*module)) {
        found = module;
        break;
      }
    }
    if (found == nullptr) return nullptr;
    const char* v11n = found->getConfigEntry("Versification");
    // A module that names no versification is read by the KJV one.
    const auto* system =
        sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
            v11n != nullptr ? v11n : "KJV");
    if (system == nullptr) return nullptr;
    // Moving the unique_ptr hands over the manager without moving the manager itself, so found
    // still points at a live module.
    return new quizpack::SwordKjv(std::move(manager), found, system);
  } catch (...) {
    // No exception leaves the library; a failure looks to the caller like a module that is not
    // installed.
    return nullptr;
  }
}
