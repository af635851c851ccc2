/*
 * Works out each question's words once and builds the counts and lookup tables that the give-away
 * checks query. The constructor runs in passes that depend on one another: it counts words over
 * all items, sets the threshold for a common word from the number of items, picks each item's
 * story words by it, and then fills the postings. Postings and chapters hold positions in items,
 * so items must keep its order and size afterwards.
 */
#include "giveaway_index.h"

#include <algorithm>

#include "encoding.h"
#include "words.h"

namespace quizpack {

namespace {

// A word in more than this share of the questions (and in more than a handful) is too common to
// tie two questions together: "Jesus", "LORD", "house".
constexpr int kCommonPercent = 3;
constexpr int kHandful = 4;
// Past this many questions a word is common in a bank of any size: a name that ties a story
// together comes in a few questions, not in hundreds.
constexpr int kCommonMost = 40;
// Matthew and John among the books.
constexpr int kMatthew = 39;
constexpr int kJohn = 42;

}  // namespace

std::vector<Item> itemsOf(const std::vector<Bank>& banks) {
  std::vector<Item> items;
  for (const Bank& bank : banks) {
    for (const Question& q : bank.questions) {
      if (q.repeatOf != 0) continue;
      Item item;
      // Items point into the caller's banks, which must outlive them and stay unmoved.
      item.bank = &bank;
      item.question = &q;
      item.where = bank.file + ":" + std::to_string(q.line);
      item.right = q.correct();
      item.text = wordsOf(q.question);
      item.textTelling = telling(item.text);
      for (int i = 0; i < 4; ++i) item.answers[i] = answerPhrase(q.answers[i]);
      // With no right answer the key stays empty, so the question gets no entry in inKey.
      if (item.right >= 0) item.key = telling(item.answers[item.right]);
      const auto parsed = parseReference(withAsciiFallbacks(q.reference));
      if (const auto* ref = std::get_if<Reference>(&parsed)) item.ref = *ref;
      items.push_back(std::move(item));
    }
  }
  return items;
}

BankIndex::BankIndex(std::vector<Item> all) : items(std::move(all)) {
  for (const Item& item : items) {
    for (const auto& w : item.textTelling) ++uses[w];
    // The set counts a question once for a word, however many of its four answers hold it.
    std::set<std::string> inAnswers;
    for (const auto& a : item.answers) {
      for (const auto& w : telling(a)) inAnswers.insert(w);
    }
    for (const auto& w : inAnswers) ++answerUses[w];
    std::vector<std::string_view> fields = {item.question->question};
    for (const auto& a : item.question->answers) fields.emplace_back(a);
    for (const auto field : fields) {
      const Words words = wordSequence(field);
      const std::vector<bool> capitals = capitalWords(field);
      for (std::size_t k = 0; k < words.size() && k < capitals.size(); ++k) {
        if (!capitals[k]) lowered.insert(words[k]);
      }
    }
  }
  // A name is a word never written in small letters.
  for (const auto& [w, n] : answerUses) {
    if (!lowered.contains(w)) names.insert(w);
  }
  // With 1000 items the share is 30, so a word counted 31 times is common; 100 items give 3,
  // raised to 4, and 2000 give 60, cut to 40.
  const int share = static_cast<int>(items.size()) * kCommonPercent / 100;
  commonAbove = std::max(kHandful, std::min(share, kCommonMost));
  // This needs a second pass, because common() reads the finished counts and commonAbove.
  for (Item& item : items) {
    for (const auto& w : item.textTelling) {
      if (!common(w)) item.story.push_back(w);
    }
  }
  index();
}

void BankIndex::index() {
  for (const Item& item : items) {
    for (const auto& w : item.textTelling) vocabulary.id(w);
    for (const auto& a : item.answers) {
      for (const auto& w : telling(a)) vocabulary.id(w);
    }
  }
  // Every word has its id before the words are linked and the postings sized; the lookups below
  // rely on that, as find() gives a negative id for an unknown word.
  vocabulary.link();
  inText.assign(vocabulary.size(), {});
  inKey.assign(vocabulary.size(), {});
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const Item& item = items[i];
    for (const auto& w : item.textTelling) inText[vocabulary.find(w)].push_back(i);
    for (const auto& w : item.key) {
      auto& list = inKey[vocabulary.find(w)];
      // Items are visited in rising order, so looking at the last entry is enough to list a
      // question once.
      if (list.empty() || list.back() != i) list.push_back(i);
    }
    if (item.ref) chapters[{item.ref->book, item.ref->chapter}].push_back(i);
  }
  // No entry matches a stamp yet: eachWith raises stamp from 0 before it compares.
  seen.assign(items.size(), -1);
}

// Adds up the list sizes of all linked forms, so a question listed under two forms counts twice. A
// result above limit means only "more than limit": lists of 40, 30 and 50 with limit 64 give 70.
std::size_t BankIndex::countWith(const Postings& postings, const std::string& word,
                                 std::size_t limit) const {
  const int id = vocabulary.find(word);
  if (id < 0) return 0;
  std::size_t n = 0;
  for (const int same : vocabulary.same(id)) {
    n += postings[same].size();
    if (n > limit) break;
  }
  return n;
}

bool BankIndex::common(const std::string& w) const {
  const auto it = uses.find(w);
  return it != uses.end() && it->second > commonAbove;
}

Words BankIndex::storyWords(const Item& item, const Words& key) {
  Words out;
  for (const auto& w : item.story) {
    if (!std::any_of(key.begin(), key.end(), [&](const auto& k) { return sameWord(w, k); })) {
      out.push_back(w);
    }
  }
  return out;
}

bool BankIndex::sameChapter(const Item& a, const Item& b) {
  return a.ref && b.ref && a.ref->book == b.ref->book && a.ref->chapter == b.ref->chapter;
}

bool BankIndex::sameStory(const Item& a, const Item& b) {
  if (!a.ref || !b.ref) return false;
  auto gospel = [](int book) { return book >= kMatthew && book <= kJohn; };
  return a.ref->book == b.ref->book || (gospel(a.ref->book) && gospel(b.ref->book));
}

std::vector<int> BankIndex::storyMates(int i, const Words& story) {
  std::vector<int> out;
  const Item& item = items[i];
  // The item's own chapter was entered by index(), so this lookup adds no empty entry.
  if (item.ref) out = chapters[{item.ref->book, item.ref->chapter}];
  for (const auto& w : story) eachWith(inText, w, [&](int j) { out.push_back(j); });
  // eachWith drops repeats within one word only; a question found by chapter and by two words is
  // here three times until the sort brings its copies together for unique.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  out.erase(std::remove(out.begin(), out.end(), i), out.end());
  return out;
}

}  // namespace quizpack
