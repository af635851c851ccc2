/*
 * Counts what a question bank asks about and prints the figures as tables. All files are loaded
 * first, then the questions that are not repeats are listed, each with its parsed reference where
 * it has one. The tables by book, parable, woman and answer length read that list; the table of
 * right letters goes back to the banks, since it needs the order of the questions within a file
 * and level. The list points into the banks, so these must stay in place while the tables are
 * made. Files that could not be read are reported on the error stream and set the exit status.
 */
#include "stats.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "bank.h"
#include "encoding.h"
#include "references.h"
#include "report.h"
#include "stats_lists.h"
#include "words.h"

namespace quizpack {

namespace {

// The books in groups, for the shares a reader compares: [first, last] in books().
struct Group {
  std::string_view name;
  // Places in books() counted from 0, with both ends included: 0 to 4 is five books.
  int first;
  int last;
};
// The groups follow one another from 0 to 65 without a gap, so each of the 66 books falls in
// exactly one group and the group counts add up to all the cited questions. They depend on the
// order of books(): a book moved there would silently change group here.
constexpr std::array<Group, 9> kGroups = {{{"the law (Genesis to Deuteronomy)", 0, 4},
                                           {"history (Joshua to Esther)", 5, 16},
                                           {"poetry (Job to the Song of Solomon)", 17, 21},
                                           {"the major prophets (Isaiah to Daniel)", 22, 26},
                                           {"the minor prophets (Hosea to Malachi)", 27, 38},
                                           {"the Gospels", 39, 42},
                                           {"Acts", 43, 43},
                                           {"the letters (Romans to Jude)", 44, 64},
                                           {"Revelation", 65, 65}}};

// One question to count, without a copy of it. The pointers lead into the vector of banks held by
// stats() and hold good only while that vector does not change.
struct Asked {
  const Bank* bank;
  const Question* question;
  // Empty when the reference does not parse. Such a question still counts for the women and the
  // lengths, but for no book and no parable.
  std::optional<Reference> ref;
};

// Looks for the exact name and gives its place in books(), the same number that a parsed reference
// holds as its book. An unknown name gives -1, which no reference holds, so a passage with such a
// name matches nothing.
int bookIndex(std::string_view name) {
  const auto& all = books();
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    if (all[i].name == name) return i;
  }
  return -1;
}

// Gives one decimal: 3 of 40 is 7.5%. A whole of zero gives 0.0% in place of a division by zero,
// as when no question has a reference that parses.
std::string percent(double part, double whole) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << (whole > 0 ? 100.0 * part / whole : 0.0) << "%";
  return s.str();
}

// Counts bytes and never cuts: a text as wide as its column or wider comes back as it is, with no
// blank after it, and the columns to its right move along.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Tallies the cited books in one pass, then prints the books, the groups and the books left at
// zero from that one tally. The share of the bank is taken of the questions whose reference
// parsed, not of all: 12 on Genesis with 200 cited is 6.0%, even if the bank holds 210.
void byBook(const std::vector<Asked>& asked, std::ostream& out) {
  const auto& all = books();
  const auto& verses = kjvVerses();
  // A double for the divisions below; the stream's default of six digits still prints 31102 whole.
  double totalVerses = 0;
  for (const int v : verses) totalVerses += v;
  std::vector<int> count(all.size(), 0);
  int cited = 0;
  for (const Asked& a : asked) {
    if (!a.ref) continue;
    ++count[a.ref->book];
    ++cited;
  }
  out << "Questions per book, against the book's share of the KJV's " << totalVerses
      << " verses:\n\n";
  out << "  " << padded("book", 18) << padded("questions", 11) << padded("of the bank", 13)
      << "of the verses\n";
  for (std::size_t b = 0; b < all.size(); ++b) {
    out << "  " << padded(std::string(all[b].name), 18) << padded(std::to_string(count[b]), 11)
        << padded(percent(count[b], cited), 13) << percent(verses[b], totalVerses) << "\n";
  }
  out << "\n  " << padded("group", 40) << padded("questions", 11) << padded("of the bank", 13)
      << "of the verses\n";
  for (const Group& g : kGroups) {
    int n = 0;
    double v = 0;
    // Both sides are summed before any share is taken, so a group's percentage weighs its books by
    // size and is not an average of their percentages.
    for (int b = g.first; b <= g.last; ++b) {
      n += count[b];
      v += verses[b];
    }
    out << "  " << padded(std::string(g.name), 40) << padded(std::to_string(n), 11)
        << padded(percent(n, cited), 13) << percent(v, totalVerses) << "\n";
  }
  std::string never;
  int neverCount = 0;
  for (std::size_t b = 0; b < all.size(); ++b) {
    if (count[b] != 0) continue;
    never += (never.empty() ? "" : ", ") + std::string(all[b].name);
    ++neverCount;
  }
  out << "\n  books never asked: " << neverCount << (never.empty() ? "" : " (" + never + ")")
      << "\n\n";
}

// Goes through all the questions for each parable, so one question can count for several parables
// but at most once for each.
void byParable(const std::vector<Asked>& asked, std::ostream& out) {
  std::string missing;
  int found = 0;
  std::ostringstream lines;
  for (const Parable& p : parables()) {
    int n = 0;
    for (const Asked& a : asked) {
      if (!a.ref) continue;
      for (const Passage& passage : p.passages) {
        // Two ranges of verses meet when each begins no later than the other ends. A question on
        // verses 8 to 10 meets a passage of 3 to 9, as 8 <= 9 and 3 <= 10; a question on verse 10
        // alone does not, as 10 > 9.
        if (bookIndex(passage.book) == a.ref->book && passage.chapter == a.ref->chapter &&
            a.ref->firstVerse <= passage.last && passage.first <= a.ref->lastVerse) {
          ++n;
          // One passage is enough: without this, a question matching two passages of the parable
          // would count twice.
          break;
        }
      }
    }
    if (n == 0) {
      missing += (missing.empty() ? "" : ", ") + std::string(p.name);
    } else {
      ++found;
      lines << "  " << padded(std::string(p.name), 36) << n << "\n";
    }
  }
  out << "Parables asked: " << found << " of " << parables().size()
      << " (a question citing a verse of the parable asks it):\n\n"
      << lines.str() << "\n  never asked: " << (missing.empty() ? "none" : missing) << "\n\n";
}

// Counts for each woman the questions, right answers and wrong answers that name her, then puts
// her in one of three places: the table, if a question or a right answer names her, the list of
// wrong answers only, or the list of those never named. A name shared by two women counts for
// both, since only words are compared.
void byWoman(const std::vector<Asked>& asked, std::ostream& out) {
  std::ostringstream lines;
  std::string onlyWrong;
  std::string never;
  int found = 0;
  for (const Woman& w : women()) {
    int inQuestion = 0;
    int asKey = 0;
    int asWrong = 0;
    // One of her names is enough. It must equal a whole entry of wordSequence(), so a short name
    // inside a longer word does not count.
    auto names = [&](std::string_view text) {
      const auto words = wordSequence(text);
      return std::any_of(words.begin(), words.end(), [&](const std::string& t) {
        return std::find(w.words.begin(), w.words.end(), t) != w.words.end();
      });
    };
    for (const Asked& a : asked) {
      const Question& q = *a.question;
      inQuestion += names(q.question) ? 1 : 0;
      // Each answer counts by itself. Without a valid right letter correct() is negative and
      // equals no i, so every answer that names her counts as wrong.
      for (int i = 0; i < 4; ++i) {
        if (!names(q.answers[i])) continue;
        (i == q.correct() ? asKey : asWrong) += 1;
      }
    }
    if (inQuestion + asKey > 0) {
      ++found;
      lines << "  " << padded(std::string(w.name), 20) << padded(std::to_string(inQuestion), 10)
            << padded(std::to_string(asKey), 14) << asWrong << "\n";
    } else if (asWrong > 0) {
      onlyWrong += (onlyWrong.empty() ? "" : ", ") + std::string(w.name);
    } else {
      never += (never.empty() ? "" : ", ") + std::string(w.name);
    }
  }
  out << "Women asked: " << found << " of " << women().size()
      << " (named in a question or its right answer):\n\n  " << padded("woman", 20)
      << padded("question", 10) << padded("right answer", 14) << "wrong answer\n"
      << lines.str() << "\n  only a wrong answer: " << (onlyWrong.empty() ? "none" : onlyWrong)
      << "\n  never named: " << (never.empty() ? "none" : never) << "\n\n";
}

void byLength(const std::vector<Asked>& asked, std::ostream& out) {
  // [level][rank]: rank 0 the longest of the four, 3 the shortest; ties share the higher rank.
  std::array<std::array<int, 4>, 5> ranks{};
  for (const Asked& a : asked) {
    const Question& q = *a.question;
    const int right = q.correct();
    // Without a right letter there is nothing to rank, and a level outside 1 to 4 has no row in
    // the printed table.
    if (right < 0 || q.level < 1 || q.level > 4) continue;
    const std::size_t key = characters(q.answers[right]);
    // The number of answers strictly longer is the rank. With lengths 12, 9, 9 and 4 and a right
    // answer of 9, one is longer, so it stands second. The right answer is not longer than itself,
    // which keeps the rank within 0 to 3.
    int longer = 0;
    for (int i = 0; i < 4; ++i) longer += characters(q.answers[i]) > key ? 1 : 0;
    ++ranks[q.level][longer];
  }
  out << "Where the right answer stands by length among the four (ties count as the longer):\n\n"
      << "  level  longest  second  third  shortest\n";
  for (int level = 1; level <= 4; ++level) {
    const auto& r = ranks[level];
    out << "  " << padded(std::to_string(level), 7) << padded(std::to_string(r[0]), 9)
        << padded(std::to_string(r[1]), 8) << padded(std::to_string(r[2]), 7) << r[3] << "\n";
  }
  out << "\n";
}

// Walks the questions of one level in file order, since repeats and runs depend on the letter
// before. The letters a, b, b, b, a give 2 repeats of 4 and a longest run of 3.
void byLetter(const std::vector<Bank>& banks, std::ostream& out) {
  out << "The right letters, in each file and level: how many of each, how often one repeats the\n"
         "letter before it (a quarter of the time by chance), and the longest run of one "
         "letter:\n\n"
      << "  " << padded("file", 24) << "level  a   b   c   d   repeats   longest run\n";
  for (const Bank& bank : banks) {
    for (int level = 1; level <= 4; ++level) {
      std::array<int, 4> letters{};
      int repeats = 0;
      int run = 0;
      int longest = 0;
      // Equals no letter, so the first question starts a run of 1 and is not counted as a repeat.
      int last = -1;
      int n = 0;
      for (const Question& q : bank.questions) {
        // A question skipped here does not break a run: the letters on either side of it count as
        // neighbours.
        if (q.level != level || q.repeatOf != 0 || q.correct() < 0) continue;
        const int c = q.correct();
        ++letters[c];
        ++n;
        run = c == last ? run + 1 : 1;
        repeats += c == last ? 1 : 0;
        longest = std::max(longest, run);
        last = c;
      }
      // Leaves out an empty level; below, n letters have n - 1 neighbours, which needs at least
      // one letter.
      if (n == 0) continue;
      // A file of several categories, by its category column.
      const std::string name =
          spelled(bank.file) + (bank.category != 0 ? " " + std::to_string(bank.category) : "");
      out << "  " << padded(name, 24) << padded(std::to_string(level), 7);
      for (const int k : letters) out << padded(std::to_string(k), 4);
      out << padded(std::to_string(repeats) + " of " + std::to_string(n - 1), 10) << longest
          << "\n";
    }
  }
}

}  // namespace

int stats(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  Report report;
  std::vector<Bank> banks;
  banks.reserve(files.size());
  for (const auto& f : files) {
    // A file may give several banks, so the vector can outgrow what was reserved and move its
    // elements. Pointers into it are therefore taken only after this loop.
    for (Bank& b : loadBanksFrom(f, {true, false}, report)) banks.push_back(std::move(b));
  }
  std::vector<Asked> asked;
  for (const Bank& bank : banks) {
    for (const Question& q : bank.questions) {
      if (q.repeatOf != 0) continue;
      Asked a{&bank, &q, std::nullopt};
      // The result holds either a Reference or the text of why there is none. The text is dropped
      // here and the question goes on without a reference.
      const auto parsed = parseReference(withAsciiFallbacks(q.reference));
      if (const auto* ref = std::get_if<Reference>(&parsed)) a.ref = *ref;
      asked.push_back(a);
    }
  }
  out << asked.size() << " questions in " << files.size()
      << (files.size() == 1 ? " file" : " files") << ".\n\n";
  byBook(asked, out);
  byParable(asked, out);
  byWoman(asked, out);
  byLength(asked, out);
  byLetter(banks, out);
  // Only a file that cannot be read stops the figures: check is the place for the rest.
  Report unreadable;
  // Picks out the messages filed under "file". One of them is enough for status 1, though the
  // tables made from what did load have gone out by then.
  for (const Diagnostic& d : report.items()) {
    if (d.field == "file") unreadable.error(d.file, d.line, d.field, d.message);
  }
  unreadable.printWithCounts(err);
  return unreadable.errors() == 0 ? 0 : 1;
}

}  // namespace quizpack
