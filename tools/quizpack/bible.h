#pragma once
// The King James text through SWORD, where its KJV module is installed.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "references.h"

namespace quizpack {

class Bible {
 public:
  // The KJV module from SWORD's own search path, or from swordPath when it is given; nothing
  // when no such module is installed.
  static std::unique_ptr<Bible> open(const std::string& swordPath = {});
  ~Bible();
  Bible(const Bible&) = delete;
  Bible& operator=(const Bible&) = delete;

  std::string moduleName() const;

  // What lies outside the versification ("Genesis has 50 chapters"), or nothing. SWORD itself
  // would roll Genesis 50:27 over into Exodus 1:1, so the bounds are checked here.
  std::optional<std::string> outOfRange(const Reference& ref) const;

  // The plain text of one verse that exists.
  std::string verseText(int book, int chapter, int verse) const;

  // The cited verses one after another, blank-separated.
  std::string passage(const Reference& ref) const;

  // Every verse of the module in order, as verseText gives it, with its book (index into
  // books()), chapter and verse, while f returns true. Reading the whole text takes seconds.
  void eachVerse(const std::function<bool(int book, int chapter, int verse,
                                          const std::string& text)>& f) const;

 private:
  struct Impl;
  explicit Bible(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace quizpack
