#include "gift_text.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "records/cp437.h"
#include "text.h"

namespace quizpack::gift {

using import_text::trimmed;
using text::lower;

// HTML's character references, as Moodle shows a text: &amp; &lt; &#91; &#x2019; and the like.
// A reference not known stays as written.
std::string withReferencesRead(std::string_view text) {
  static const std::array<std::pair<std::string_view, std::string_view>, 6> kNamed = {{
      {"amp", "&"},
      {"lt", "<"},
      {"gt", ">"},
      {"quot", "\""},
      {"apos", "'"},
      {"nbsp", " "},
  }};
  // No reference is longer than 10 characters: only so far is looked for its ';', so that a
  // text of many '&' is read in one pass.
  constexpr std::size_t kLongestReference = 10;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t semicolon =
        text[i] == '&' ? text.substr(i, kLongestReference + 1).find(';') : std::string_view::npos;
    const std::size_t end = semicolon == std::string_view::npos ? semicolon : i + semicolon;
    if (end == std::string_view::npos) {
      out += text[i];
      continue;
    }
    const std::string_view name = text.substr(i + 1, end - i - 1);
    bool read = false;
    if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      const bool valid = !digits.empty() && std::all_of(digits.begin(), digits.end(), [&](char c) {
        return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                   : std::isdigit(static_cast<unsigned char>(c)) != 0;
      });
      if (valid) {
        const unsigned long ch = std::stoul(std::string(digits), nullptr, hex ? 16 : 10);
        if (ch > 0 && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF)) {
          bq::appendUtf8(out, static_cast<char32_t>(ch));
          read = true;
        }
      }
    } else {
      for (const auto& [entity, ch] : kNamed) {
        if (name == entity) {
          out += ch;
          read = true;
        }
      }
    }
    if (read) {
      i = end;
    } else {
      out += text[i];
    }
  }
  return out;
}

// HTML tags dropped, a line break <br> read as a blank.
std::string withoutTags(std::string_view text) {
  // Past the last '>' no tag can close: a text of many '<' is not searched again at each.
  const std::size_t lastClose = text.rfind('>');
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool tag = text[i] == '<' && i + 1 < text.size() && lastClose != std::string_view::npos &&
                     lastClose > i &&
                     (std::isalpha(static_cast<unsigned char>(text[i + 1])) != 0 ||
                      text[i + 1] == '/' || text[i + 1] == '!');
    const std::size_t end = tag ? text.find('>', i) : std::string_view::npos;
    if (end == std::string_view::npos) {
      out += text[i];
      continue;
    }
    if (lower(std::string(text.substr(i + 1, 2))) == "br") out += ' ';
    i = end;
  }
  return out;
}

// Lines joined by one blank each, as a browser shows them.
std::string oneLine(std::string_view html) {
  // Every kind of blank HTML has, a CR or a tab (from &#13; or &#9;) among them, is shown as one.
  std::string text(html);
  for (char& c : text) {
    if (c == '\r' || c == '\t' || c == '\f' || c == '\v') c = '\n';
  }
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    const std::string piece = trimmed(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!piece.empty()) out += (out.empty() ? "" : " ") + piece;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return trimmed(out);
}

// The level a GIFT category names: the "Level N" of its last part, as the export writes
// "Bible Quiz/Old Testament/Level 2".
std::optional<int> categoryLevel(const std::string& category) {
  // A "/" inside a name is written twice.
  std::string last;
  for (std::size_t i = 0; i < category.size(); ++i) {
    if (category[i] == '/' && i + 1 < category.size() && category[i + 1] == '/') {
      last += '/';
      ++i;
    } else if (category[i] == '/') {
      last.clear();
    } else {
      last += category[i];
    }
  }
  last = lower(trimmed(last));
  if (last.size() == 7 && last.starts_with("level ") && last[6] >= '1' && last[6] <= '4') {
    return last[6] - '0';
  }
  return std::nullopt;
}

// A GIFT text's format marker ([html], [moodle], [markdown], [plain]) at its start: the format
// and the marker's length.
std::optional<std::pair<TextFormat, std::size_t>> formatMarker(const GiftText& t) {
  static const std::array<std::pair<std::string_view, TextFormat>, 4> kMarkers = {{
      {"[html]", TextFormat::Html},
      {"[moodle]", TextFormat::Html},
      {"[markdown]", TextFormat::Markdown},
      {"[plain]", TextFormat::Plain},
  }};
  for (const auto& [marker, format] : kMarkers) {
    if (t.startsWith(marker)) return std::pair{format, marker.size()};
  }
  return std::nullopt;
}

// Markdown's emphasis (*word*, **word**, _word_, __word__) dropped, as it shows the words.
std::string withoutEmphasis(std::string_view text) {
  auto word = [&](std::size_t at) {
    return at < text.size() && std::isalnum(static_cast<unsigned char>(text[at])) != 0;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != '*' && c != '_') {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] == c) ++end;
    // A run that opens or closes emphasis touches a word on one side only; inside a word
    // (a_b) or alone between blanks it is a character like any other.
    if ((i > 0 && word(i - 1)) == word(end)) out += text.substr(i, end - i);
    i = end;
  }
  return out;
}

}  // namespace quizpack::gift
