#include "kjv_forms.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "encoding.h"
#include "references.h"
#include "report.h"
#include "words.h"

namespace quizpack {

namespace {

// Words this short differ from many others by a letter or two.
constexpr std::size_t kShortest = 5;
// Two letters may differ: cloak and cloke.
constexpr std::size_t kLetters = 2;
// A form of the same word may be this many letters longer or shorter: holies and holiest.
constexpr std::size_t kFarthest = 3;

struct Where {
  int book = 0;
  int chapter = 0;
  int verse = 0;
};

// Optimal string alignment distance, given up past limit.
std::size_t distance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  if ((n > m ? n - m : m - n) > limit) return limit + 1;
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    std::size_t best = limit + 1;
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
      best = std::min(best, d[i][j]);
    }
    if (best > limit) return limit + 1;
  }
  return d[n][m];
}

// A word without the endings that make another form of it: describes and described are both
// describe.
std::vector<std::string> roots(const std::string& w) {
  std::vector<std::string> out = {w};
  // fisherman and fishermen
  if (w.ends_with("men")) out.push_back(w.substr(0, w.size() - 2) + "an");
  for (const std::string_view end :
       {"s", "es", "d", "ed", "ing", "eth", "est", "th", "st", "n", "en", "er", "r", "ly", "y"}) {
    if (w.size() > end.size() + 2 && w.ends_with(end))
      out.push_back(w.substr(0, w.size() - end.size()));
  }
  for (const std::string_view end : {"ies", "ied", "ieth"}) {
    if (w.size() > end.size() + 2 && w.ends_with(end)) {
      out.push_back(w.substr(0, w.size() - end.size()) + "y");
    }
  }
  return out;
}

// The American Soundex code: two spellings of one word sound alike (brazen and brasen, cloak and
// cloke), two words a letter apart mostly do not (stray and stay, tenfold and twofold).
std::string soundex(std::string_view w) {
  static constexpr std::string_view kCodes = "01230120022455012623010202";
  std::string out(1, w[0]);
  char last = kCodes[w[0] - 'a'];
  for (std::size_t i = 1; i < w.size() && out.size() < 4; ++i) {
    const char c = w[i];
    const char code = kCodes[c - 'a'];
    if (c == 'h' || c == 'w') continue;
    if (code != '0' && code != last) out += code;
    last = code;
  }
  out.resize(4, '0');
  return out;
}

bool sameRoot(const std::string& a, const std::string& b) {
  const auto x = roots(a);
  const auto y = roots(b);
  return std::any_of(x.begin(), x.end(),
                     [&](const auto& r) { return std::find(y.begin(), y.end(), r) != y.end(); });
}

bool letters(const std::string& w) {
  return std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The consonants of a word, s for z and c for k: brazen and brasen are both brsn.
std::string consonants(std::string_view w) {
  std::string out;
  for (char c : w) {
    if (std::string_view("aeiouy").find(c) != std::string_view::npos) continue;
    out += c == 'z' ? 's' : c == 'k' ? 'c' : c;
  }
  return out;
}

// How far a word the KJV lacks is from a spelling of it the KJV has: the same consonants and
// sound, with a letter changed, or two vowels after the same three letters (cloak and cloke).
// Past that it is another word: stray and straw, dates and duties.
std::size_t respelt(const std::string& w, const std::string& kjv) {
  constexpr std::size_t kNo = kLetters + 1;
  if (soundex(w) != soundex(kjv) || consonants(w) != consonants(kjv)) return kNo;
  const std::size_t limit = w.compare(0, 3, kjv, 0, 3) == 0 ? kLetters : 1;
  const std::size_t d = distance(w, kjv, limit);
  return d <= limit ? d : kNo;
}

// A word of an answer that the spelling check looks up.
bool looked(const std::string& w) {
  return w.size() >= kShortest && letters(w);
}

// The words of the KJV that the spelling check needs. Its respellings, names and first uses are
// asked for only a word the KJV lacks, so while every word looked up has been found, the rest of
// the text is not read: a bank spelt as the KJV spells it costs the first chapters that hold all
// its words, where the whole text takes seconds.
class Kjv {
 public:
  Kjv(const Bible& bible, std::set<std::string> wanted) {
    bible.eachVerse([&](int book, int chapter, int verse, const std::string& text) {
      const auto words = wordSequence(text);
      const auto capitals = capitalWords(text);
      for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (i < capitals.size() && !capitals[i]) lowered_.insert(w);
        if (words_.contains(w)) continue;
        if (letters(w) && w.size() >= kShortest - 1) {
          byStart_[{w[0], w.size()}].push_back(w);
        }
        words_.emplace(w, Where{book, chapter, verse});
        wanted.erase(w);
      }
      return !wanted.empty();
    });
    for (const auto& [w, where] : words_) {
      if (!lowered_.contains(w)) names_.insert(w);
    }
  }

  bool has(const std::string& w) const { return words_.contains(w); }

  // The KJV's word that this one, which it never writes, spells otherwise; none when the KJV
  // has a form of this word (tentmaker beside tentmakers).
  const std::string* respelling(const std::string& w) const {
    const std::string* found = nullptr;
    std::size_t best = kLetters + 1;
    for (std::size_t len = w.size() - std::min<std::size_t>(w.size(), kFarthest);
         len <= w.size() + kFarthest; ++len) {
      const auto it = byStart_.find({w[0], len});
      if (it == byStart_.end()) continue;
      for (const auto& k : it->second) {
        if (sameRoot(w, k)) return nullptr;
        const std::size_t d = respelt(w, k);
        if (d < best && !names_.contains(k)) {
          best = d;
          found = &k;
        }
      }
    }
    return found;
  }

  Where firstUse(const std::string& w) const { return words_.at(w); }

 private:
  std::unordered_map<std::string, Where> words_;
  std::set<std::string> lowered_;  // written in small letters somewhere
  std::set<std::string> names_;    // never so written
  std::map<std::pair<char, std::size_t>, std::vector<std::string>> byStart_;
};

std::string at(const Where& w) {
  Reference ref;
  ref.book = w.book;
  ref.chapter = w.chapter;
  ref.firstVerse = ref.lastVerse = w.verse;
  return describe(ref);
}

class Forms {
 public:
  Forms(const Bible& bible, const std::vector<Bank>& banks)
      : bible_(bible), kjv_(bible, lookedUp(banks)) {}

  std::vector<Giveaway> find(const std::vector<Bank>& banks) {
    for (const Bank& bank : banks) {
      for (const Question& q : bank.questions) {
        if (q.repeatOf != 0) continue;
        const auto parsed = parseReference(withAsciiFallbacks(q.reference));
        const auto* ref = std::get_if<Reference>(&parsed);
        if (ref != nullptr && bible_.outOfRange(*ref)) ref = nullptr;
        const std::string passage = ref != nullptr ? bible_.passage(*ref) : std::string();
        if (ref != nullptr && q.correct() >= 0) digits(bank, q, *ref, passage);
        for (int i = 0; i < 4; ++i) spelling(bank, q, i, passage);
      }
    }
    return std::move(found_);
  }

 private:
  void digits(const Bank& bank, const Question& q, const Reference& ref,
              const std::string& passage) {
    const std::string& key = q.answers[q.correct()];
    const auto keyWords = wordSequence(key);
    const auto verseWords = wordSequence(passage);
    const auto verseNumbers = namedNumbers(verseWords);
    for (const NamedNumber& n : namedNumbers(keyWords)) {
      if (std::isdigit(static_cast<unsigned char>(keyWords[n.first][0])) == 0) continue;
      const NamedNumber* other = nullptr;
      bool plain = false;
      for (const NamedNumber& v : verseNumbers) {
        if (v.value != n.value || v.ordinal) continue;
        if (!v.score && !v.onesFirst) plain = true;
        if (other == nullptr) other = &v;
      }
      if (plain || other == nullptr) continue;
      std::string said;
      for (std::size_t k = other->first; k < other->last; ++k) {
        said += (said.empty() ? "" : " ") + verseWords[k];
      }
      found_.push_back({&bank, &q, kFieldNames[2 + q.correct()],
                        "the right answer has " + keyWords[n.first] + " in digits where " +
                            describe(ref) + " says \"" + said + "\": write the verse's words"});
    }
  }

  static std::set<std::string> lookedUp(const std::vector<Bank>& banks) {
    std::set<std::string> words;
    for (const Bank& bank : banks) {
      for (const Question& q : bank.questions) {
        if (q.repeatOf != 0) continue;
        for (const std::string& answer : q.answers) {
          for (auto& w : wordSequence(answer)) {
            if (looked(w)) words.insert(std::move(w));
          }
        }
      }
    }
    return words;
  }

  // A question's own words are today's English; its answers should be the KJV's. A name is
  // compared with the cited verses only: Raphael is no misspelt Rephael.
  void spelling(const Bank& bank, const Question& q, int answer, const std::string& passage) {
    const std::string& text = q.answers[answer];
    const auto cited = wordSequence(passage);
    for (const auto& w : wordSequence(text)) {
      if (!looked(w) || kjv_.has(w)) continue;
      // A spelling of the cited verses' own word first, then of any word of the KJV but its
      // names: Raphael is not Rephael.
      const std::string* kjv = nullptr;
      std::size_t best = kLetters + 1;
      for (const auto& c : cited) {
        const std::size_t d = respelt(w, c);
        if (d < best && !sameRoot(w, c)) {
          best = d;
          kjv = &c;
        }
      }
      const bool inVerses = kjv != nullptr;
      if (kjv == nullptr) kjv = kjv_.respelling(w);
      if (kjv == nullptr) continue;
      found_.push_back({&bank, &q, kFieldNames[2 + answer],
                        "spells \"" + w + "\", which the KJV never writes: it spells it \"" + *kjv +
                            "\" (" + (inVerses ? "in the cited verses" : at(kjv_.firstUse(*kjv))) +
                            ")"});
    }
  }

  const Bible& bible_;
  Kjv kjv_;
  std::vector<Giveaway> found_;
};

}  // namespace

std::vector<Giveaway> findKjvForms(const std::vector<Bank>& banks, const Bible& bible) {
  return Forms(bible, banks).find(banks);
}

}  // namespace quizpack
