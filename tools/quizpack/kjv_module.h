#pragma once
// What quizpack asks of SWORD's King James module, answered by a library of its own
// (quizpack-kjv.so, the only code that links SWORD). quizpack loads it only for the commands
// that read the Bible, so the others start without SWORD's forty-odd libraries.

#include <functional>
#include <string>

namespace quizpack {

class KjvModule {
 public:
  KjvModule() = default;
  virtual ~KjvModule() = default;
  KjvModule(const KjvModule&) = delete;
  KjvModule& operator=(const KjvModule&) = delete;

  virtual std::string name() const = 0;
  // The chapters of a book, by its OSIS name; 0 when the module's versification lacks it.
  virtual int chapters(const std::string& osis) const = 0;
  virtual int verses(const std::string& osis, int chapter) const = 0;
  // One verse's text as SWORD strips it of markup.
  virtual std::string text(const std::string& osis, int chapter, int verse) const = 0;
  // Every verse in the module's order, its text as text() gives it, while f returns true.
  using Visit =
      std::function<bool(const char* osis, int chapter, int verse, const std::string& text)>;
  virtual void eachVerse(const Visit& f) const = 0;
};

// The library's one entry point: the KJV module from SWORD's search path, or from swordPath when
// it is not empty; null when no such module is installed.
using OpenKjvModule = KjvModule* (*)(const char* swordPath);
inline constexpr const char* kOpenKjvModuleSymbol = "quizpackOpenKjv";

}  // namespace quizpack
