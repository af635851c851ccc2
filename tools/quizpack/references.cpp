/*
 * Turns written Bible references into book, chapter and verse numbers, and those back into text.
 * parseReference cuts the text into book and place, reads the numbers, and looks the book up last,
 * in bookIndex. The keys there are the forms listed in books(), passed through the same bookKey as
 * the text being looked up, so case, full stops and Roman numerals make no difference. Both tables
 * are built on first use and only read afterwards. Whether the book really has that chapter or
 * verse is not checked here.
 */
#include "references.h"

#include <cctype>
#include <map>

#include "report.h"

namespace quizpack {

namespace {

// Lower case, no full stops, one blank between words and none after a leading number, with
// I, II and III read as 1, 2 and 3: "1 Sam." and "I Sam" both become "1sam".
std::string bookKey(std::string_view form) {
  std::string words;
  for (char c : form) {
    if (c == '.') c = ' ';
    // Skips leading blanks and shrinks a run to one. Full stops are blanks by now, so "1 Sam."
    // ends in one, which the loop below takes off.
    if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
    words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  // The blank in each prefix protects names that merely begin with I: "isaiah" does not start with
  // "i ". It is dropped with the numeral, so "ii samuel" becomes "2samuel".
  for (const auto& [roman, digit] : {std::pair{"iii ", "3"}, {"ii ", "2"}, {"i ", "1"}}) {
    if (words.starts_with(roman)) {
      words = digit + words.substr(std::string_view(roman).size());
      break;
    }
  }
  // A number written as a digit still has its blank here: "1 sam" becomes "1sam", the same key
  // that "I Sam" got from the loop above.
  if (words.size() > 2 && std::isdigit(static_cast<unsigned char>(words[0])) && words[1] == ' ') {
    words.erase(1, 1);
  }
  return words;
}

// Gives the position in books() for a key. emplace keeps the first entry, so a form repeated
// within a book, such as "Gen", does no harm, but a key shared by two books would go to the
// earlier one.
const std::map<std::string, int>& bookIndex() {
  static const std::map<std::string, int> index = [] {
    std::map<std::string, int> m;
    const auto& all = books();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
      const Book& b = all[i];
      m.emplace(bookKey(b.name), i);
      m.emplace(bookKey(b.bankForm), i);
      m.emplace(bookKey(b.osis), i);
      for (auto a : b.abbreviations) m.emplace(bookKey(a), i);
    }
    return m;
  }();
  return index;
}

// Digits only, and a value a verse number can have.
bool readNumber(std::string_view text, int& value) {
  // Three digits are enough for the 176 verses of Psalm 119, and they keep value at 999 or less,
  // far from overflow.
  if (text.empty() || text.size() > 3) return false;
  // On failure value may hold the digits read so far: "1a" leaves 1. Callers must go by the
  // result.
  value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// The order of the rows is the numbering that Reference::book uses, so moving a row renumbers
// books. Before adding an abbreviation, see that bookKey does not turn it into a key another book
// has. The views point at string literals and stay good for the whole run.
const std::vector<Book>& books() {
  static const std::vector<Book> all = {
      {"Genesis", "Genesis", "Gen", {"Gen", "Ge", "Gn"}},
      {"Exodus", "Exodus", "Exod", {"Ex", "Exo"}},
      {"Leviticus", "Lev.", "Lev", {"Le", "Lv"}},
      {"Numbers", "Num.", "Num", {"Nu", "Nm", "Numb"}},
      {"Deuteronomy", "Deut.", "Deut", {"Dt", "De"}},
      {"Joshua", "Josh.", "Josh", {"Jos"}},
      {"Judges", "Judg.", "Judg", {"Jdg", "Jg"}},
      {"Ruth", "Ruth", "Ruth", {"Ru", "Rth"}},
      {"1 Samuel", "1 Sam.", "1Sam", {"1 Sa"}},
      {"2 Samuel", "2 Sam.", "2Sam", {"2 Sa"}},
      {"1 Kings", "1 Kings", "1Kgs", {"1 Ki", "1 Kin"}},
      {"2 Kings", "2 Kings", "2Kgs", {"2 Ki", "2 Kin"}},
      {"1 Chronicles", "1 Chron.", "1Chr", {"1 Ch"}},
      {"2 Chronicles", "2 Chron.", "2Chr", {"2 Ch"}},
      {"Ezra", "Ezra", "Ezra", {"Ezr"}},
      {"Nehemiah", "Neh.", "Neh", {"Ne"}},
      {"Esther", "Esther", "Esth", {"Est"}},
      {"Job", "Job", "Job", {"Jb"}},
      {"Psalms", "Ps.", "Ps", {"Psalm", "Psa", "Pss"}},
      {"Proverbs", "Prov.", "Prov", {"Pr", "Prv"}},
      {"Ecclesiastes", "Eccl.", "Eccl", {"Eccles", "Ecc", "Qoh"}},
      {"Song of Solomon", "Song", "Song", {"Song of Songs", "SS", "Cant"}},
      {"Isaiah", "Isa.", "Isa", {"Is"}},
      {"Jeremiah", "Jer.", "Jer", {"Je"}},
      {"Lamentations", "Lam.", "Lam", {"La"}},
      {"Ezekiel", "Ezek.", "Ezek", {"Eze", "Ezk"}},
      {"Daniel", "Dan.", "Dan", {"Da", "Dn"}},
      {"Hosea", "Hosea", "Hos", {"Ho"}},
      {"Joel", "Joel", "Joel", {"Jl"}},
      {"Amos", "Amos", "Amos", {"Am"}},
      {"Obadiah", "Obad.", "Obad", {"Ob"}},
      {"Jonah", "Jonah", "Jonah", {"Jon", "Jnh"}},
      {"Micah", "Micah", "Mic", {"Mi"}},
      {"Nahum", "Nahum", "Nah", {"Na"}},
      {"Habakkuk", "Hab.", "Hab", {"Hb"}},
      {"Zephaniah", "Zeph.", "Zeph", {"Zep", "Zp"}},
      {"Haggai", "Hag.", "Hag", {"Hg"}},
      {"Zechariah", "Zech.", "Zech", {"Zec", "Zc"}},
      {"Malachi", "Mal.", "Mal", {"Ml"}},
      {"Matthew", "Matt.", "Matt", {"Mt", "Mat"}},
      {"Mark", "Mark", "Mark", {"Mk", "Mrk", "Mar"}},
      {"Luke", "Luke", "Luke", {"Lk", "Luk"}},
      {"John", "John", "John", {"Jn", "Jhn"}},
      {"Acts", "Acts", "Acts", {"Ac", "Acts of the Apostles"}},
      {"Romans", "Rom.", "Rom", {"Ro", "Rm"}},
      {"1 Corinthians", "1 Cor.", "1Cor", {"1 Co"}},
      {"2 Corinthians", "2 Cor.", "2Cor", {"2 Co"}},
      {"Galatians", "Gal.", "Gal", {"Ga"}},
      {"Ephesians", "Eph.", "Eph", {"Ephes"}},
      {"Philippians", "Phil.", "Phil", {"Php", "Pp"}},
      {"Colossians", "Col.", "Col", {}},
      {"1 Thessalonians", "1 Thess.", "1Thess", {"1 Th", "1 Thes"}},
      {"2 Thessalonians", "2 Thess.", "2Thess", {"2 Th", "2 Thes"}},
      {"1 Timothy", "1 Tim.", "1Tim", {"1 Ti"}},
      {"2 Timothy", "2 Tim.", "2Tim", {"2 Ti"}},
      {"Titus", "Titus", "Titus", {"Tit"}},
      {"Philemon", "Philem.", "Phlm", {"Phm"}},
      {"Hebrews", "Heb.", "Heb", {"He"}},
      {"James", "James", "Jas", {"Jm"}},
      {"1 Peter", "1 Pet.", "1Pet", {"1 Pe", "1 Pt"}},
      {"2 Peter", "2 Pet.", "2Pet", {"2 Pe", "2 Pt"}},
      {"1 John", "1 John", "1John", {"1 Jn", "1 Jo"}},
      {"2 John", "2 John", "2John", {"2 Jn", "2 Jo"}},
      {"3 John", "3 John", "3John", {"3 Jn", "3 Jo"}},
      {"Jude", "Jude", "Jude", {"Jud"}},
      {"Revelation", "Rev.", "Rev", {"Re", "Rv"}},
  };
  return all;
}

// For "1 Sam. 17:4-7" the book form is "1 Sam." and the place "17:4-7", which gives book 8,
// chapter 17 and verses 4 to 7. A string in the result is the complaint, worded to follow the
// quoted reference or to stand alone.
std::variant<Reference, std::string> parseReference(std::string_view text) {
  const std::string_view expected = "is not \"Book C:V\" or \"Book C:V-W\"";
  // The last blank, because book names hold blanks too: "Song of Solomon 2:1". The place itself
  // can therefore hold none: "Gen 6:14- 16" leaves only "16", which has no colon and is refused.
  const auto lastBlank = text.rfind(' ');
  if (lastBlank == std::string_view::npos || lastBlank == 0) return std::string(expected);
  Reference ref;
  ref.bookForm = std::string(text.substr(0, lastBlank));
  const std::string_view place = text.substr(lastBlank + 1);
  const auto colon = place.find(':');
  if (colon == std::string_view::npos) return std::string(expected);
  const auto dash = place.find('-', colon);
  // In "17:4-7" the colon is at 2 and the dash at 4, so 4 - 2 - 1 = 1 character is taken. Without
  // a dash the verse runs to the end.
  const std::string_view verses = place.substr(
      colon + 1, dash == std::string_view::npos ? std::string_view::npos : dash - colon - 1);
  if (!readNumber(place.substr(0, colon), ref.chapter) || !readNumber(verses, ref.firstVerse)) {
    return std::string(expected);
  }
  // A single verse is kept as a range that ends where it starts; describe relies on this to leave
  // the end out.
  ref.lastVerse = ref.firstVerse;
  if (dash != std::string_view::npos && !readNumber(place.substr(dash + 1), ref.lastVerse)) {
    return std::string(expected);
  }
  // readNumber accepts 0, so it is refused here. A range ending in 0 falls to the next test, as
  // firstVerse is at least 1 by then.
  if (ref.chapter == 0 || ref.firstVerse == 0) return "chapters and verses count from 1";
  // Equal ends are refused as well, so "6:14-14" is an error. The test for a dash lets a single
  // verse through, whose ends are equal by the line above.
  if (ref.lastVerse <= ref.firstVerse && dash != std::string_view::npos) {
    return "the verse range " + std::to_string(ref.firstVerse) + "-" +
           std::to_string(ref.lastVerse) + " does not go forward";
  }
  const auto& index = bookIndex();
  const auto it = index.find(bookKey(ref.bookForm));
  // Reached only when the numbers are good, so a reference with both a bad place and an unknown
  // book is reported for its place.
  if (it == index.end()) return quote(ref.bookForm) + " is not a book of the Bible";
  ref.book = it->second;
  return ref;
}

// Writes the full name whatever form was read: "1 Sam. 17:4" comes back as "1 Samuel 17:4".
// ref.book is used as an index unchecked, so it must come from parseReference or lie within
// books().
std::string describe(const Reference& ref) {
  std::string out = std::string(books()[ref.book].name) + " " + std::to_string(ref.chapter) + ":" +
                    std::to_string(ref.firstVerse);
  if (ref.lastVerse != ref.firstVerse) out += "-" + std::to_string(ref.lastVerse);
  return out;
}

}  // namespace quizpack
