/*
 * Splits GIFT text into blocks at blank lines and turns a block into an imported question, or
 * reports why it was not taken. A block passes from read() through flush() to question(), which
 * cuts off name, format marker, answers and general feedback in that order and hands the answers
 * to choicesOf(). Two kinds of state are shared: the category stays in force for later blocks
 * until another replaces it, while the format and the list of changed parts start afresh with a
 * question and must be set before shown() is called. A refusal is reported where it is found, and
 * reading goes on with the next block.
 */
#include "gift_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <sstream>

#include "gift_text.h"
#include "import_text.h"
#include "text.h"

namespace quizpack {

namespace {

using gift::categoryLevel;
using gift::formatMarker;
using gift::GiftText;
using gift::oneLine;
using gift::TextFormat;
using gift::withoutEmphasis;
using gift::withoutTags;
using gift::withReferencesRead;
using import_text::fits;
using import_text::kLetters;
using import_text::Line;
using import_text::linesOf;
using import_text::trimmed;
using text::lower;

// Meant for one text: read() moves the taken questions out at its end, and the category would
// carry over into a second text.
class GiftReader {
 public:
  GiftReader(const std::string& file, const ImportLevels& levels, Report& report)
      : file_(file), levels_(levels), report_(report) {}

  std::vector<ImportedQuestion> read(std::string_view text) {
    std::vector<Line> block;
    for (const Line& line : linesOf(text)) {
      // Skipped before the test for a blank line, so a comment line between two lines of a
      // question does not split it into two blocks.
      if (trimmed(line.text).starts_with("//")) continue;
      if (trimmed(line.text).empty()) {
        flush(block);
      } else {
        block.push_back(line);
      }
    }
    // The last block may have no blank line after it.
    flush(block);
    return std::move(taken_);
  }

 private:
  void flush(std::vector<Line>& block) {
    if (block.empty()) return;
    const std::string first = trimmed(block.front().text);
    // Recognised only as a block's first line. Lines that follow it without a blank line between
    // are still read as a question, which then has the new category.
    if (first.starts_with("$CATEGORY:")) {
      category_ = trimmed(first.substr(10));
      block.erase(block.begin());
    }
    if (!block.empty()) question(block);
    block.clear();
  }

  // Only reports: the caller must itself return without adding the question.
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
    // Tags go before references are read: "&lt;b&gt;" is text that shows as "<b>", and read first
    // it would be dropped as a tag.
    if (format == TextFormat::Html) s = withoutTags(s);
    if (format == TextFormat::Markdown) s = withoutEmphasis(s);
    s = oneLine(withReferencesRead(s));
    // A marker is the text's format, not its text: only what it changes in the text is listed.
    if (s != oneLine(withReferencesRead(piece.text()))) {
      // Plain text never gets here, since nothing but references and line joins touched it, so
      // index 1 is Markdown alone.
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
        // A name of one character is an answer's letter. Letters are gathered until another part
        // or the end closes the group: question, a, b, general feedback gives "the question",
        // "answers a, b", "the general feedback".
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
    // Lines are joined before escapes are read, so the searches below see the whole block and pass
    // over escaped characters: a "\{" in the question does not open the answers.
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
    // Asked while the general feedback is still attached, because answers that start with "####"
    // are how an essay question with feedback is known.
    if (const auto kind = otherKind(answers)) return refuse(line, *kind);

    std::optional<GiftText> feedback;
    // Must be cut off before choicesOf(): a "=" or "~" in the feedback would start another answer
    // there, and the rest would be dropped as the last answer's own feedback.
    if (const std::size_t at = answers.rfind("####"); at != GiftText::kNotFound) {
      feedback = answers.sub(at + 4);
      answers = answers.sub(0, at).trimmed();
    }
    const auto read = choicesOf(line, answers);
    // choicesOf() has already reported the reason.
    if (!read) return;
    const auto& choices = *read;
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
    // The checks above guarantee four choices with exactly one right, so the indexing is in range
    // and q.right is set once.
    for (int i = 0; i < 4; ++i) {
      q.answers[i] = choices[i].second;
      if (choices[i].first) q.right = i;
    }
    // Read after the answers, so that listedChanges() names the parts in the order they stand in
    // the file.
    if (feedback) q.reference = shown(*feedback, "general feedback");
    if (!takeLevel(line, q)) return;
    if (!fits(q, file_, report_)) return;
    // The two warnings wait until the level and the fit are settled, so a question refused there
    // does not get them as well.
    if (const std::string changes = listedChanges(); !changes.empty()) {
      report_.warn(file_, line, "question", "taken as Moodle shows it: " + changes);
    }
    if (q.reference.empty()) {
      report_.warn(file_, line, "reference",
                   "no general feedback to take its reference from: left empty, to be filled in");
    }
    taken_.push_back(std::move(q));
  }

  // The answers in their order, each with whether it is right; nothing when one is refused.
  std::optional<std::vector<std::pair<bool, std::string>>> choicesOf(int line,
                                                                     const GiftText& answers) {
    std::vector<std::pair<bool, std::string>> choices;  // right, text
    std::size_t at = 0;
    if (answers.size() > 0 && !answers.startsWith("=") && !answers.startsWith("~")) {
      refuse(line, "its answers do not start with = or ~");
      return std::nullopt;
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
        // For "%50%" the closing sign is at 3 and the number is "50". Without a closing sign the
        // number is empty, std::stod throws, and the answer is refused like any other bad weight.
        const std::string number = end == GiftText::kNotFound ? "" : body.text().substr(1, end - 1);
        try {
          std::size_t used = 0;
          weight = std::stod(number, &used);
          // std::stod stops at the first character it can't use: "50x" gives 50 with 2 of 3
          // characters used, which is no weight.
          if (used != number.size()) weight.reset();
        } catch (const std::exception&) {
          weight.reset();
        }
        if (!weight) {
          refuse(line, "an answer's weight is not %N%");
          return std::nullopt;
        }
        body = body.sub(end + 1);
      }
      // An answer's own feedback, from its first unescaped "#", is dropped: "Moses#Yes" leaves
      // "Moses".
      if (const std::size_t fb = body.find("#"); fb != GiftText::kNotFound) body = body.sub(0, fb);
      // A written weight overrides the mark: "~%100%" is a right answer and "=%0%" a wrong one.
      // Negative weights count as wrong, and only those strictly between 0 and 100 are refused as
      // part marks.
      const double fraction = weight.value_or(marked ? 100.0 : 0.0);
      if (fraction > 0 && fraction < 100) {
        std::ostringstream part;
        part << fraction;
        refuse(line, "an answer gives part marks (%" + part.str() +
                         "%): the game knows one right answer");
        return std::nullopt;
      }
      // Answers past the fourth have no letter; they are counted, to say how many there are.
      const std::string name = choices.size() < kLetters.size()
                                   ? std::string(1, kLetters[choices.size()])
                                   : std::to_string(choices.size() + 1);
      choices.emplace_back(fraction >= 100, shown(body, name));
    }
    return choices;
  }

  // The question's level, from the command line, its category or --levels any; false (with
  // the reason reported) when none gives one.
  bool takeLevel(int line, ImportedQuestion& q) {
    // The command line's level wins even over a category that names one; --levels any serves only
    // questions whose category names none, and is kept as level 0.
    if (levels_.level) {
      q.level = *levels_.level;
    } else if (const auto level = categoryLevel(category_)) {
      q.level = *level;
    } else if (levels_.any) {
      q.level = 0;
    } else {
      refuse(line, "no level: " +
                       (category_.empty() ? std::string("it has no category")
                                          : "its category " + quote(category_)) +
                       " ends in no \"Level 1\" to \"Level 4\" (--level gives one, "
                       "--levels any puts it at every level)");
      return false;
    }
    return true;
  }

  // What kind of question answers other than multiple choice make, or nothing.
  static std::optional<std::string> otherKind(const GiftText& answers) {
    const std::string& s = answers.text();
    // "####" is tested before "#", which it also starts with; the other way round an essay's
    // feedback would pass for a numerical answer.
    if (s.empty() || answers.startsWith("####")) return "an essay question";
    if (answers.startsWith("#")) return "a numerical question";
    // Only the text before the first "#" is compared, so "T#Well done" is still true-false. With
    // no "#", std::min turns npos into the whole length.
    const std::string word = lower(trimmed(s.substr(0, std::min(s.find('#'), s.size()))));
    if (word == "t" || word == "f" || word == "true" || word == "false") {
      return "a true-false question";
    }
    if (answers.find("->") != GiftText::kNotFound) return "a matching question";
    // Without a "~" there is no wrong answer to choose against, only accepted ones.
    if (answers.find("~") == GiftText::kNotFound) return "a short-answer question";
    return std::nullopt;
  }

  // A reference, not a copy: the caller's string must outlive the reader.
  const std::string& file_;
  ImportLevels levels_;
  Report& report_;
  // Empty until the first $CATEGORY line; takeLevel() words its refusal by that.
  std::string category_;
  TextFormat format_ = TextFormat::Html;
  // The parts of the question whose text was changed: by HTML, by Markdown.
  std::array<std::vector<std::string>, 2> changes_;
  std::vector<ImportedQuestion> taken_;
};

}  // namespace

std::vector<ImportedQuestion> readGift(const std::string& file, std::string_view text,
                                       const ImportLevels& levels, Report& report) {
  // A new reader for each call keeps one file's category from giving levels to another's
  // questions.
  return GiftReader(file, levels, report).read(text);
}

}  // namespace quizpack
