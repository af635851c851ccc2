#include "import.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

#include "csv_source.h"
#include "encoding.h"
#include "records/cp437.h"
#include "records/question_record.h"
#include "text.h"

namespace quizpack {

namespace {

constexpr std::array<char, 4> kLetters = {'a', 'b', 'c', 'd'};

struct Line {
  int number = 0;
  std::string text;
};

std::vector<Line> linesOf(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Line> lines;
  int number = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    std::string_view line = text.substr(start, i - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (i < text.size() || !line.empty()) lines.push_back({number, std::string(line)});
    ++number;
    start = i + 1;
  }
  return lines;
}

constexpr std::string_view kBlanks = " \t\r\n";

using text::lower;

// A piece of a GIFT or Aiken file loses the line ends around it as well as the blanks.
std::string trimmed(std::string_view s) {
  return text::trimmed(s, kBlanks);
}

// Why a text cannot stand in a field of the given width, or nothing when it can.
std::optional<std::string> unfit(const std::string& text, std::size_t width,
                                 const std::string& what) {
  if (text.empty()) return what + " is empty";
  const Encoded e = encodeCp437(text);
  for (const EncodeIssue& issue : e.issues) {
    if (!issue.warning) return what + ": " + issue.message;
  }
  if (e.bytes.size() > width) {
    return what + " is " + std::to_string(e.bytes.size()) + " characters, " +
           std::to_string(width) + " at most";
  }
  return std::nullopt;
}

// Checks the texts of a question read whole; false (with the reason reported) when it does not fit.
bool fits(const ImportedQuestion& q, const std::string& file, Report& report) {
  std::optional<std::string> why = unfit(q.question, bq::kQuestionWidth, "the question");
  for (int i = 0; i < 4 && !why; ++i) {
    why = unfit(q.answers[i], bq::kAnswerWidth, std::string("answer ") + kLetters[i]);
  }
  if (!why && !q.reference.empty()) {
    why = unfit(q.reference, bq::kReferenceWidth, "the reference");
  }
  if (why) report.error(file, q.line, "question", "not taken: " + *why);
  return !why;
}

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
std::string oneLine(std::string_view text) {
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
    const auto first = chars_.find_first_not_of(kBlanks);
    if (first == kNotFound) return {};
    return sub(first, chars_.find_last_not_of(kBlanks) - first + 1);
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

enum class TextFormat { Html, Markdown, Plain };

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

class GiftReader {
 public:
  GiftReader(const std::string& file, const ImportLevels& levels, Report& report)
      : file_(file), levels_(levels), report_(report) {}

  std::vector<ImportedQuestion> read(std::string_view text) {
    std::vector<Line> block;
    for (const Line& line : linesOf(text)) {
      if (trimmed(line.text).starts_with("//")) continue;
      if (trimmed(line.text).empty()) {
        flush(block);
      } else {
        block.push_back(line);
      }
    }
    flush(block);
    return std::move(taken_);
  }

 private:
  void flush(std::vector<Line>& block) {
    if (block.empty()) return;
    const std::string first = trimmed(block.front().text);
    if (first.starts_with("$CATEGORY:")) {
      category_ = trimmed(first.substr(10));
      block.erase(block.begin());
    }
    if (!block.empty()) question(block);
    block.clear();
  }

  void refuse(int line, const std::string& why) {
    report_.error(file_, line, "question", "not taken: " + why);
  }

  // A GIFT text as Moodle shows it: a text of its own format (an answer's "[html]...") by
  // that, any other by the question's. What that changes beyond reading character references
  // and joining lines is noted, to be listed with the question.
  std::string shown(const GiftText& t, const std::string& what) {
    GiftText piece = t.trimmed();
    TextFormat format = format_;
    if (const auto marked = formatMarker(piece)) {
      format = marked->first;
      piece = piece.sub(marked->second);
    }
    std::string s = piece.text();
    if (format == TextFormat::Html) s = withoutTags(s);
    if (format == TextFormat::Markdown) s = withoutEmphasis(s);
    s = oneLine(withReferencesRead(s));
    // A marker is the text's format, not its text: only what it changes in the text is listed.
    if (s != oneLine(withReferencesRead(piece.text()))) {
      changes_[format == TextFormat::Html ? 0 : 1].push_back(what);
    }
    return s;
  }

  // "HTML reduced to its text in the question, answers a, b and the general feedback; ..."
  std::string listedChanges() const {
    static const std::array<const char*, 2> kHow = {"HTML reduced to its text",
                                                    "Markdown's emphasis dropped"};
    std::string out;
    for (std::size_t k = 0; k < changes_.size(); ++k) {
      std::vector<std::string> items;
      std::string answers;
      int answerCount = 0;
      for (const std::string& part : changes_[k]) {
        if (part.size() == 1) {
          answers += (answers.empty() ? "" : ", ") + part;
          ++answerCount;
        } else {
          if (!answers.empty())
            items.push_back((answerCount > 1 ? "answers " : "answer ") + answers);
          answers.clear();
          answerCount = 0;
          items.push_back("the " + part);
        }
      }
      if (!answers.empty()) items.push_back((answerCount > 1 ? "answers " : "answer ") + answers);
      if (items.empty()) continue;
      out += (out.empty() ? "" : "; ") + std::string(kHow[k]) + " in ";
      for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
      }
    }
    return out;
  }

  void question(const std::vector<Line>& block) {
    const int line = block.front().number;
    std::string raw;
    for (const Line& l : block) raw += (raw.empty() ? "" : "\n") + l.text;
    GiftText t = GiftText(raw).trimmed();
    if (t.startsWith("::")) {
      const std::size_t end = t.find("::", 2);
      if (end == GiftText::kNotFound) return refuse(line, "its name is not closed with ::");
      t = t.sub(end + 2).trimmed();
    }
    // The question's own format marker is its text's and, unless they have their own, its
    // answers' and feedback's.
    format_ = TextFormat::Html;
    changes_ = {};
    if (const auto marked = formatMarker(t)) {
      format_ = marked->first;
      t = t.sub(marked->second);
    }
    const std::size_t open = t.find("{");
    if (open == GiftText::kNotFound) return refuse(line, "it has no answers in { }: a description");
    const std::size_t close = t.find("}", open + 1);
    if (close == GiftText::kNotFound) return refuse(line, "its answers are not closed with }");
    if (!t.sub(close + 1).trimmed().text().empty()) {
      return refuse(line, "it has text after its answers: a missing-word question");
    }
    ImportedQuestion q;
    q.line = line;
    q.question = shown(t.sub(0, open), "question");
    GiftText answers = t.sub(open + 1, close - open - 1).trimmed();
    if (const auto kind = otherKind(answers)) return refuse(line, *kind);

    std::optional<GiftText> feedback;
    if (const std::size_t at = answers.rfind("####"); at != GiftText::kNotFound) {
      feedback = answers.sub(at + 4);
      answers = answers.sub(0, at).trimmed();
    }
    std::vector<std::pair<bool, std::string>> choices;  // right, text
    std::size_t at = 0;
    if (answers.size() > 0 && !answers.startsWith("=") && !answers.startsWith("~")) {
      return refuse(line, "its answers do not start with = or ~");
    }
    while (at < answers.size()) {
      // The next answer's mark, looked for once: every answer is read in a single pass.
      const std::size_t next = answers.findAnyOf("=~", at + 1);
      const bool marked = answers.text()[at] == '=';
      GiftText body =
          answers.sub(at + 1, next == GiftText::kNotFound ? GiftText::kNotFound : next - at - 1);
      at = next == GiftText::kNotFound ? answers.size() : next;
      body = body.trimmed();
      std::optional<double> weight;
      if (body.startsWith("%")) {
        const std::size_t end = body.find("%", 1);
        const std::string number = end == GiftText::kNotFound ? "" : body.text().substr(1, end - 1);
        try {
          std::size_t used = 0;
          weight = std::stod(number, &used);
          if (used != number.size()) weight.reset();
        } catch (const std::exception&) {
          weight.reset();
        }
        if (!weight) return refuse(line, "an answer's weight is not %N%");
        body = body.sub(end + 1);
      }
      if (const std::size_t fb = body.find("#"); fb != GiftText::kNotFound) body = body.sub(0, fb);
      const double fraction = weight.value_or(marked ? 100.0 : 0.0);
      if (fraction > 0 && fraction < 100) {
        std::ostringstream part;
        part << fraction;
        return refuse(line, "an answer gives part marks (%" + part.str() +
                                "%): the game knows one right answer");
      }
      // Answers past the fourth have no letter; they are counted, to say how many there are.
      const std::string name = choices.size() < kLetters.size()
                                   ? std::string(1, kLetters[choices.size()])
                                   : std::to_string(choices.size() + 1);
      choices.emplace_back(fraction >= 100, shown(body, name));
    }
    if (choices.size() != 4) {
      return refuse(line, "it has " + std::to_string(choices.size()) +
                              (choices.size() == 1 ? " answer" : " answers") +
                              ": the game asks four");
    }
    const auto rights =
        std::count_if(choices.begin(), choices.end(), [](const auto& c) { return c.first; });
    if (rights != 1) {
      return refuse(line, rights == 0 ? std::string("it has no right answer")
                                      : "it has " + std::to_string(rights) +
                                            " right answers: the game knows one");
    }
    for (int i = 0; i < 4; ++i) {
      q.answers[i] = choices[i].second;
      if (choices[i].first) q.right = i;
    }
    if (feedback) q.reference = shown(*feedback, "general feedback");
    if (levels_.level) {
      q.level = *levels_.level;
    } else if (const auto level = categoryLevel(category_)) {
      q.level = *level;
    } else if (levels_.any) {
      q.level = 0;
    } else {
      return refuse(line, "no level: " +
                              (category_.empty() ? std::string("it has no category")
                                                 : "its category " + quote(category_)) +
                              " ends in no \"Level 1\" to \"Level 4\" (--level gives one, "
                              "--levels any puts it at every level)");
    }
    if (!fits(q, file_, report_)) return;
    if (const std::string changes = listedChanges(); !changes.empty()) {
      report_.warn(file_, line, "question", "taken as Moodle shows it: " + changes);
    }
    if (q.reference.empty()) {
      report_.warn(file_, line, "reference",
                   "no general feedback to take its reference from: left empty, to be filled in");
    }
    taken_.push_back(std::move(q));
  }

  // What kind of question answers other than multiple choice make, or nothing.
  static std::optional<std::string> otherKind(const GiftText& answers) {
    const std::string& s = answers.text();
    if (s.empty() || answers.startsWith("####")) return "an essay question";
    if (answers.startsWith("#")) return "a numerical question";
    const std::string word = lower(trimmed(s.substr(0, std::min(s.find('#'), s.size()))));
    if (word == "t" || word == "f" || word == "true" || word == "false") {
      return "a true-false question";
    }
    if (answers.find("->") != GiftText::kNotFound) return "a matching question";
    if (answers.find("~") == GiftText::kNotFound) return "a short-answer question";
    return std::nullopt;
  }

  const std::string& file_;
  ImportLevels levels_;
  Report& report_;
  std::string category_;
  TextFormat format_ = TextFormat::Html;
  // The parts of the question whose text was changed: by HTML, by Markdown.
  std::array<std::vector<std::string>, 2> changes_;
  std::vector<ImportedQuestion> taken_;
};

bool isAikenAnswer(const std::string& line) {
  return line.size() >= 3 && line[0] >= 'A' && line[0] <= 'Z' &&
         (line[1] == '.' || line[1] == ')') && (line[2] == ' ' || line[2] == '\t');
}

// Aiken, as Moodle reads it: a question line (or several), its answers "A. " or "A) ", then
// "ANSWER: X".
std::vector<ImportedQuestion> readAiken(const std::string& file, std::string_view text, int level,
                                        Report& report) {
  std::vector<ImportedQuestion> taken;
  struct Pending {
    int line = 0;
    std::string question;
    std::vector<std::string> answers;
  };
  std::optional<Pending> pending;
  auto refuse = [&](int line, const std::string& why) {
    report.error(file, line, "question", "not taken: " + why);
  };
  for (const Line& l : linesOf(text)) {
    const std::string line = trimmed(l.text);
    if (line.size() < 2) continue;
    if (isAikenAnswer(line)) {
      if (!pending) {
        refuse(l.number, "an answer with no question before it");
      } else {
        pending->answers.push_back(trimmed(line.substr(2)));
      }
    } else if (line.starts_with("ANSWER:")) {
      if (!pending) {
        refuse(l.number, "an ANSWER line with no question before it");
        continue;
      }
      const Pending p = *pending;
      pending.reset();
      const std::string letter = trimmed(line.substr(7));
      const int right = letter.empty() ? -1 : letter[0] - 'A';
      if (p.answers.size() != 4) {
        refuse(p.line, "it has " + std::to_string(p.answers.size()) +
                           (p.answers.size() == 1 ? " answer" : " answers") +
                           ": the game asks four");
        continue;
      }
      if (right < 0 || right > 3) {
        refuse(p.line, "its ANSWER line names none of A to D");
        continue;
      }
      ImportedQuestion q;
      q.line = p.line;
      q.level = level;
      q.question = p.question;
      std::copy(p.answers.begin(), p.answers.end(), q.answers.begin());
      q.right = right;
      if (fits(q, file, report)) taken.push_back(std::move(q));
    } else if (pending && pending->answers.empty()) {
      pending->question += " " + line;
    } else {
      if (pending) refuse(pending->line, "it has no ANSWER line");
      pending = Pending{l.number, line, {}};
    }
  }
  if (pending) refuse(pending->line, "it has no ANSWER line");
  if (!taken.empty()) {
    report.warn(file, 1, "reference",
                "Aiken has no place for references: each is left empty, to be filled in");
  }
  return taken;
}

}  // namespace

std::vector<ImportedQuestion> importQuestions(const std::string& file, std::string_view text,
                                              ImportFormat format, const ImportLevels& levels,
                                              Report& report) {
  if (format == ImportFormat::Aiken) return readAiken(file, text, levels.level.value_or(0), report);
  return GiftReader(file, levels, report).read(text);
}

ImportFormat guessFormat(std::string_view text) {
  for (const Line& line : linesOf(text)) {
    if (trimmed(line.text).starts_with("ANSWER:")) return ImportFormat::Aiken;
  }
  return ImportFormat::Gift;
}

std::string csvOf(const std::vector<ImportedQuestion>& questions) {
  std::string out = std::string(kCsvHeader) + '\n';
  for (const ImportedQuestion& q : questions) {
    out += csvRow(q.level == 0 ? std::string("any") : std::to_string(q.level), q.question,
                  q.answers, std::string_view(&kLetters[q.right], 1), q.reference);
  }
  return out;
}

}  // namespace quizpack
