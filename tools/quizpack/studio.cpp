/*
 * Turns a teacher's files into the game's category files, with messages on what was found. Studio
 * reads the files in the order given: read() tells the kind, loads or imports the questions,
 * checks them and hands each bank to take(), which makes the category's records and CSV. A later
 * file for a category replaces an earlier one, so the search for give-aways waits until all files
 * are read. Each file first gathers its messages in a Report of its own, which decides whether
 * that file failed, before they join the shared one.
 */
#include "studio.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "bank.h"
#include "encoding.h"
#include "giveaways.h"
#include "import.h"
#include "references.h"

namespace quizpack {

namespace {

// The cast matters: std::tolower is undefined for a negative value, which a byte above 127 is
// where char is signed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string categoryWords(int category) {
  return std::string(bq::categoryName(category));
}

// One category made from one file, with its banks for the give-away search.
struct Made {
  // Place in files_, so that a later file for the same category can name the one it replaces.
  std::size_t fileIndex = 0;
  StudioCategory category;
  Bank bank;
};

// Serves for one run: reading adds to the members, and run() moves refused_ out at the end. files_
// is a reference, so the caller's files must outlive the object, as they do in runStudio().
class Studio {
 public:
  explicit Studio(const std::vector<StudioFile>& files) : files_(files) {}

  StudioResult run() {
    for (std::size_t i = 0; i < files_.size(); ++i) read(i);
    StudioResult result;
    std::vector<Bank> banks;
    std::vector<int> order;
    // Categories keep their numbers 1 to 5 as indexes. One that no file made stays empty in the
    // result.
    for (int k = 1; k <= bq::kCategoryCount; ++k) {
      if (!made_[k]) continue;
      result.categories[k] = made_[k]->category;
      banks.push_back(made_[k]->bank);
      order.push_back(k);
    }
    // Looks only at the banks that were kept, so a bank replaced by a later file gives no warning
    // here. A give-away refers to its bank and question by pointer, so banks must not change
    // during the loop.
    for (const Giveaway& g : findGiveaways(banks)) {
      report_.warn(g.bank->file, g.question->line, g.field, g.message);
    }
    // Comes after the give-aways, so that their warnings are sorted in with the rest.
    result.messages = messages();
    result.refused = std::move(refused_);
    return result;
  }

 private:
  // A file ends in one of three ways: refused, with a reason for the page; failed, with its
  // messages kept but no category made; or taken, bank by bank.
  void read(std::size_t i) {
    const StudioFile& f = files_[i];
    const auto kind = sourceKind(f.name, f.data);
    if (!kind) {
      refuse(f.name,
             "is not a file of questions: the page takes the game's .dat files, CSV (.csv), "
             "GIFT (.gift) and Aiken (.txt) files");
      return;
    }
    // The category chosen for the file goes before the one in its name. A category in the bank
    // itself goes before both, where the banks are taken below.
    const int named = f.category != 0 ? f.category : categoryOfFileName(f.name);
    Report local;
    // Errors that leave the category unmade: a GIFT or Aiken question not taken is left out,
    // as quizpack import leaves it out, and the rest are made.
    int blocking = 0;
    std::vector<Bank> banks;
    std::vector<int> questionLines;  // GIFT and Aiken: the file's line of each CSV row's question
    if (*kind == SourceKind::Dat) {
      banks = loadBanks(f.name, f.data, {true, false}, local);
      for (const Diagnostic& d : local.items()) {
        // An error about the file as a whole becomes the reason for the refusal, and the other
        // messages in local are dropped with it.
        if (d.field == "file" && !d.warning) return refuse(f.name, d.message);
      }
    } else if (*kind == SourceKind::Csv) {
      banks = loadBanks(f.name, f.data, {false, true}, local);
    } else {
      ImportLevels levels;
      levels.any = true;
      const auto format = *kind == SourceKind::Gift ? ImportFormat::Gift : ImportFormat::Aiken;
      const auto taken = importQuestions(f.name, f.data, format, levels, local);
      // Same order as the rows of the CSV made below, which fileLine() relies on.
      for (const auto& q : taken) questionLines.push_back(q.line);
      if (taken.empty()) {
        // Kept before the refusal, as its reason sends the reader to these messages.
        keep(local);
        return refuse(f.name, "holds no question the game can ask (the messages say why)");
      }
      // Separate from local, because its line numbers are those of the made CSV and must be turned
      // into the file's own first.
      Report built;
      banks = loadBanks(f.name, csvOf(taken), {false, true}, built);
      // The rows of the CSV made of it are the file's questions in order: messages and
      // questions go by the file's own lines.
      auto fileLine = [&](int csvLine) {
        return csvLine >= 2 && csvLine - 2 < static_cast<int>(questionLines.size())
                   ? questionLines[static_cast<std::size_t>(csvLine - 2)]
                   : 1;
      };
      // Takes off the import's errors, so that the sum below counts only later ones. With 2
      // questions left out this is -2: a clean CSV gives -2 + 2 = 0 and the category is made,
      // while one error in it gives -2 + 3 = 1 and it is not. It must stand before the loop that
      // adds the CSV's errors to local.
      blocking -= local.errors();
      for (const Diagnostic& d : built.items()) {
        const int line = d.line == 0 ? 0 : fileLine(d.line);
        if (d.warning) {
          local.warn(d.file, line, d.field, d.message);
        } else {
          local.error(d.file, line, d.field, d.message);
        }
      }
      for (Bank& b : banks) {
        // Must be done before questionAt_ is filled, since messages look up their question by the
        // file's own line.
        for (Question& q : b.questions) q.line = fileLine(q.line);
      }
    }
    for (const Bank& b : banks) {
      // Filled before the check for failure, so that the messages of a failed file can show their
      // question too.
      for (const Question& q : b.questions) questionAt_[{b.file, q.line}] = q.question;
    }
    // Adds warnings only, so it cannot make the file fail.
    checkReferences(banks, local);
    const bool failed = blocking + local.errors() > 0;
    // Before the return below, or a failed file would vanish without a word.
    keep(local);
    if (failed) return;
    for (Bank& bank : banks) {
      const int category = bank.category != 0 ? bank.category : named;
      if (category == 0) {
        return refuse(f.name, "gives no category: name it cat1 to cat5 (cat1.csv for " +
                                  categoryWords(1) +
                                  "), choose one, or give it a category "
                                  "column");
      }
      take(i, category, *kind, std::move(bank));
    }
  }

  // Makes the category and puts it in its slot, over whatever was there. The bank is moved away
  // near the end, so everything that reads it must come before that.
  void take(std::size_t fileIndex, int category, SourceKind kind, Bank bank) {
    const StudioFile& f = files_[fileIndex];
    if (made_[category]) {
      report_.warn(f.name, 0, "file",
                   "taken for " + categoryWords(category) + ", in place of " +
                       quote(files_[made_[category]->fileIndex].name));
    }
    Made m;
    m.fileIndex = fileIndex;
    m.category.file = f.name;
    m.category.kind = kind;
    std::array<int, bq::kLevelCount + 1> own{};
    int any = 0;
    for (const Question& q : bank.questions) {
      if (q.repeatOf != 0) continue;
      ++m.category.questions;
      any += q.anyLevel ? 1 : 0;
      ++own[q.level];
    }
    // A .dat file goes through byte for byte, so no levels are filled and none are listed.
    if (kind == SourceKind::Dat) {
      m.category.dat = f.data;
    } else {
      for (const auto& r : layoutRecords(bank, true)) m.category.dat.append(r.begin(), r.end());
      for (int level = 1; level <= bq::kLevelCount; ++level) {
        // A level can draw on its own questions and on those of any level. With 12 of its own and
        // 10 of any it has 22 of 40 and is listed with 22; with 35 and 10 the sum is cut to 40 and
        // the level is full.
        const int n = std::min(own[level] + any, bq::kQuestionsPerLevel);
        if (n < bq::kQuestionsPerLevel) m.category.filled.emplace_back(level, n);
      }
    }
    m.category.csv = csvOfBank(bank);
    m.bank = std::move(bank);
    made_[category] = std::move(m);
  }

  // A reference the game shows as written but no Bible has: worth a word, not a refusal.
  static void checkReferences(const std::vector<Bank>& banks, Report& report) {
    for (const Bank& b : banks) {
      for (const Question& q : b.questions) {
        // A repeat would only give the warning of its first question again, and an empty reference
        // has nothing to parse.
        if (q.repeatOf != 0 || q.reference.empty()) continue;
        const auto parsed = parseReference(withAsciiFallbacks(q.reference));
        if (const auto* why = std::get_if<std::string>(&parsed)) {
          report.warn(b.file, q.line, "reference", quote(q.reference) + ": " + *why);
        }
      }
    }
  }

  // Goes through error() and warn() again, so that the shared report's count of errors stays
  // right.
  void keep(const Report& local) {
    for (const Diagnostic& d : local.items()) {
      if (d.warning) {
        report_.warn(d.file, d.line, d.field, d.message);
      } else {
        report_.error(d.file, d.line, d.field, d.message);
      }
    }
  }

  void refuse(const std::string& file, const std::string& why) { refused_.emplace_back(file, why); }

  std::vector<StudioMessage> messages() const {
    std::map<std::string, std::size_t> fileOrder;
    for (const StudioFile& f : files_) fileOrder.emplace(f.name, fileOrder.size());
    std::vector<StudioMessage> out;
    for (const Diagnostic& d : report_.items()) {
      const auto q = questionAt_.find({d.file, d.line});
      out.push_back({d, q == questionAt_.end() ? std::string() : q->second});
    }
    std::stable_sort(out.begin(), out.end(), [&](const StudioMessage& a, const StudioMessage& b) {
      const auto fa = fileOrder[a.where.file];
      const auto fb = fileOrder[b.where.file];
      return fa != fb ? fa < fb : a.where.line < b.where.line;
    });
    return out;
  }

  const std::vector<StudioFile>& files_;
  Report report_;
  std::array<std::optional<Made>, bq::kCategoryCount + 1> made_;
  std::vector<std::pair<std::string, std::string>> refused_;
  std::map<std::pair<std::string, int>, std::string> questionAt_;
};

void appendJson(std::string& out, std::string_view text) {
  constexpr const char* kHex = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    // As a signed char, a byte of UTF-8 would be negative and so count as below 0x20.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      out += {'\\', 'u', '0', '0', kHex[b >> 4], kHex[b & 15]};
    } else {
      out += c;
    }
  }
  out += '"';
}

// studioJson() puts these names between quotes without escaping them, so they must stay plain.
const char* kindName(SourceKind kind) {
  switch (kind) {
    case SourceKind::Dat:
      return "dat";
    case SourceKind::Gift:
      return "gift";
    case SourceKind::Aiken:
      return "aiken";
    default:
      return "csv";
  }
}

}  // namespace

// Goes by the ending, in capitals or not. Only a .txt file needs a look at its text, and whatever
// is not found to be Aiken there is read as GIFT.
std::optional<SourceKind> sourceKind(const std::string& name, const std::string& data) {
  const std::string n = lower(name);
  if (n.ends_with(".dat")) return SourceKind::Dat;
  if (n.ends_with(".csv") || n.ends_with(".tsv")) return SourceKind::Csv;
  if (n.ends_with(".gift")) return SourceKind::Gift;
  if (n.ends_with(".txt")) {
    return guessFormat(data) == ImportFormat::Aiken ? SourceKind::Aiken : SourceKind::Gift;
  }
  return std::nullopt;
}

StudioResult runStudio(const std::vector<StudioFile>& files) {
  return Studio(files).run();
}

// Leaves out the records and the CSV themselves, which studioRun() writes as files of their own.
// Names and texts from the files go through appendJson(); numbers and fixed words are written
// directly.
std::string studioJson(const StudioResult& result) {
  std::string out = "{\"categories\":[";
  for (int k = 1; k <= bq::kCategoryCount; ++k) {
    out += k > 1 ? "," : "";
    const auto& c = result.categories[k];
    if (!c) {
      // Holds the place of a category not made, so that entry k - 1 of the array is always
      // category k.
      out += "null";
      continue;
    }
    out += "{\"file\":";
    appendJson(out, c->file);
    out += ",\"kind\":\"" + std::string(kindName(c->kind)) +
           "\",\"questions\":" + std::to_string(c->questions) + ",\"filled\":[";
    // Each entry is a pair, the level and its number of questions: [2,22] for level 2 with 22.
    for (std::size_t i = 0; i < c->filled.size(); ++i) {
      out += (i ? "," : "") + std::string("[") + std::to_string(c->filled[i].first) + "," +
             std::to_string(c->filled[i].second) + "]";
    }
    out += "]}";
  }
  out += "],\"messages\":[";
  for (std::size_t i = 0; i < result.messages.size(); ++i) {
    const StudioMessage& m = result.messages[i];
    out += i ? ",{\"file\":" : "{\"file\":";
    appendJson(out, m.where.file);
    out += ",\"line\":" + std::to_string(m.where.line) + ",\"field\":";
    appendJson(out, m.where.field);
    out += ",\"message\":";
    appendJson(out, m.where.message);
    out += std::string(",\"warning\":") + (m.where.warning ? "true" : "false") + ",\"question\":";
    appendJson(out, m.question);
    out += "}";
  }
  out += "],\"refused\":[";
  for (std::size_t i = 0; i < result.refused.size(); ++i) {
    out += i ? ",{\"file\":" : "{\"file\":";
    appendJson(out, result.refused[i].first);
    out += ",\"reason\":";
    appendJson(out, result.refused[i].second);
    out += "}";
  }
  return out + "]}";
}

}  // namespace quizpack
