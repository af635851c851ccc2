#pragma once
// GIFT's text: its escapes, its format markers and what Moodle shows of HTML and Markdown.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import_text.h"

namespace quizpack::gift {

// GIFT text with its escapes read: each character, and whether a backslash made it stand for
// itself rather than for GIFT's syntax.
class GiftText {
 public:
  static constexpr std::size_t kNotFound = std::string::npos;

  explicit GiftText(std::string_view raw) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) {
        const char next = raw[i + 1];
        if (next == 'n') {
          add('\n', true);
          ++i;
          continue;
        }
        if (std::string_view("~=#{}:\\").find(next) != std::string_view::npos) {
          add(next, true);
          ++i;
          continue;
        }
      }
      add(raw[i], false);
    }
  }

  std::size_t size() const { return chars_.size(); }
  // The first place from `from` where s stands unescaped.
  std::size_t find(std::string_view s, std::size_t from = 0) const {
    for (std::size_t at = from; at + s.size() <= chars_.size(); ++at) {
      if (standsAt(at, s)) return at;
    }
    return kNotFound;
  }
  std::size_t rfind(std::string_view s) const {
    for (std::size_t at = chars_.size() + 1; at-- > 0;) {
      if (at + s.size() <= chars_.size() && standsAt(at, s)) return at;
    }
    return kNotFound;
  }
  // The first place from `from` where any one of the characters stands unescaped.
  std::size_t findAnyOf(std::string_view set, std::size_t from = 0) const {
    for (std::size_t at = from; at < chars_.size(); ++at) {
      if (!escaped_[at] && set.find(chars_[at]) != std::string_view::npos) return at;
    }
    return kNotFound;
  }
  bool startsWith(std::string_view s) const { return standsAt(0, s); }
  GiftText sub(std::size_t pos, std::size_t n = kNotFound) const {
    GiftText t;
    const std::size_t end = n == kNotFound ? chars_.size() : std::min(chars_.size(), pos + n);
    for (std::size_t i = pos; i < end; ++i) t.add(chars_[i], escaped_[i]);
    return t;
  }
  GiftText trimmed() const {
    const auto first = chars_.find_first_not_of(import_text::kBlanks);
    if (first == kNotFound) return {};
    return sub(first, chars_.find_last_not_of(import_text::kBlanks) - first + 1);
  }
  const std::string& text() const { return chars_; }

 private:
  GiftText() = default;
  void add(char c, bool escaped) {
    chars_ += c;
    escaped_.push_back(escaped);
  }
  bool standsAt(std::size_t at, std::string_view s) const {
    if (at + s.size() > chars_.size()) return false;
    for (std::size_t k = 0; k < s.size(); ++k) {
      if (escaped_[at + k] || chars_[at + k] != s[k]) return false;
    }
    return true;
  }

  std::string chars_;
  std::vector<bool> escaped_;
};

enum class TextFormat { Html, Markdown, Plain };

// HTML's character references, as Moodle shows a text: &amp; &lt; &#91; &#x2019; and the like.
// A reference not known stays as written.
std::string withReferencesRead(std::string_view text);
// HTML tags dropped, a line break <br> read as a blank.
std::string withoutTags(std::string_view text);
// Lines joined by one blank each, as a browser shows them.
std::string oneLine(std::string_view text);
// The level a GIFT category names: the "Level N" of its last part, as the export writes
// "Bible Quiz/Old Testament/Level 2".
std::optional<int> categoryLevel(const std::string& category);
// A GIFT text's format marker ([html], [moodle], [markdown], [plain]) at its start: the format
// and the marker's length.
std::optional<std::pair<TextFormat, std::size_t>> formatMarker(const GiftText& t);
// Markdown's emphasis (*word*, **word**, _word_, __word__) dropped, as it shows the words.
std::string withoutEmphasis(std::string_view text);

}  // namespace quizpack::gift
