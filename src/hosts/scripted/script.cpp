/*
 * Turns script text into a list of steps, and key names into key presses. parseScript cuts each
 * line into a verb and its argument and passes them to a LineParser, which checks them and appends
 * the steps. Steps keep key names, not presses: every name is tried while parsing, so a bad one is
 * reported with its line before anything runs, and the host parses it again when the step is due.
 */
#include "hosts/scripted/script.h"

#include <cstdlib>
#include <istream>
#include <sstream>
#include <string_view>

#include "files/spelled.h"
#include "records/cp437.h"

namespace bq {

namespace {

// The carriage return counts as a blank, so lines ending in CR LF read like the others. A line of
// blanks alone gives an empty string.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

NamedKey parseKeyName(const std::string& fullName) {
  std::string_view name = fullName;
  NamedKey k;
  for (;;) {
    // Prefixes come off the front in any order, and a repeated one changes nothing. The size test
    // leaves at least one character: "Ctrl++" becomes Ctrl with "+", while a bare "Ctrl+" stays
    // whole and is looked up as a name.
    if (name.size() > 6 && name.starts_with("Shift+")) {
      k.mods |= shift::kLeftShift;
      name.remove_prefix(6);
    } else if (name.size() > 5 && name.starts_with("Ctrl+")) {
      k.mods |= shift::kCtrl;
      name.remove_prefix(5);
    } else if (name.size() > 4 && name.starts_with("Alt+")) {
      k.mods |= shift::kAlt;
      name.remove_prefix(4);
    } else {
      break;
    }
  }
  // A single character, given as UTF-8: the key that types it on the US board, with Shift if
  // it needs it; a character no key types arrives as it is, with no key.
  std::size_t pos = 0;
  if (!name.empty() && name != " ") {
    const char32_t u = nextUtf8(name, pos);
    // True only if the first character is the whole name: "a" ends at 1 of 1, but "F10" stops at 1
    // of 3 and goes on to the key names below.
    if (pos == name.size()) {
      const auto b = unicodeToCp437(u);
      if (!b)
        throw std::invalid_argument("no such character in code page 437: " + spelled(fullName));
      if (const auto by = pcKeyTyping(*b)) {
        k.key = by->key;
        if (by->shift) k.mods |= shift::kLeftShift;
      } else {
        // key stays none, which tells keyFromName and the scripted host to send this code page 437
        // byte itself.
        k.ch = *b;
      }
      return k;
    }
  }
  k.key = pcKeyFromName(name);
  const PcKeyKind kind = pcKeyInfo(k.key).kind;
  // Modifiers are written as prefixes and locks have a step of their own, so neither is a key to
  // press here. The kind is fetched before none is ruled out, so pcKeyInfo has to accept
  // PcKey::none.
  if (k.key == PcKey::none || kind == PcKeyKind::modifier || kind == PcKeyKind::lock)
    throw std::invalid_argument("unknown key: " + spelled(fullName));
  return k;
}

KeyPress keyFromName(const std::string& name, std::uint8_t locks) {
  const NamedKey k = parseKeyName(name);
  const auto shifts = static_cast<std::uint8_t>(k.mods | locks);
  if (k.key == PcKey::none) return KeyPress{k.ch, 0, shifts, 0};
  return translateKey(k.key, shifts);
}

std::optional<std::string> captureNameProblem(ScriptStep::Kind kind, const std::string& name) {
  const std::string shown = quoted(name);
  if (name.find('/') != std::string::npos) {
    return "a capture is written only into the capture folder, by a name without /: " + shown;
  }
  if (name.starts_with('.')) return "a capture's name does not start with a dot: " + shown;
  // A name that spelled would have to rewrite is not plain text.
  if (spelled(name) != name) return "a capture's name is plain text: " + shown;
  const char* ending = kind == ScriptStep::Kind::text ? ".txt" : ".png";
  if (!name.ends_with(ending) || name.size() == 4) {
    return std::string(kind == ScriptStep::Kind::text ? "a text" : "a PNG") +
           " capture's name ends in " + ending + ": " + shown;
  }
  return std::nullopt;
}

Script parseScript(const std::string& text) {
  std::istringstream in(text);
  return parseScript(in);
}

namespace {

// The checks and the steps of one line, apart from the time line.
class LineParser {
 public:
  LineParser(int line, const std::string& verb, const std::string& arg)
      : line_(line), verb_(verb), arg_(arg) {}

  double time() const {
    int h = 0, m = 0, sec = 0;
    char c1 = 0, c2 = 0;
    std::istringstream t(arg_);
    // eof holds only if the seconds ran to the end of the argument, so "12:30:00x" is refused.
    // Single digits pass: "8:5:0" is 08:05:00.
    if (!(t >> h >> c1 >> m >> c2 >> sec) || c1 != ':' || c2 != ':' || h < 0 || h > 23 || m < 0 ||
        m > 59 || sec < 0 || sec > 59 || !t.eof()) {
      throw ScriptError(line_, "time wants HH:MM:SS");
    }
    return h * 3600.0 + m * 60.0 + sec;
  }

  // Appends one step for the line, except that "type" appends one for each character and returns
  // early. Only "type" needs the raw line, since trimming would lose blanks that are to be typed.
  void addSteps(const std::string& raw, std::vector<ScriptStep>& steps) const {
    ScriptStep step;
    step.line = line_;
    if (verb_ == "key") {
      needArg();
      checkKey(arg_);
      step.keys = {arg_};
    } else if (verb_ == "type") {
      addTyped(raw, step, steps);
      return;
    } else if (verb_ == "buffer") {
      needArg();
      step.kind = ScriptStep::Kind::buffer;
      std::istringstream k(arg_);
      for (std::string name; k >> name;) {
        checkKey(name);
        step.keys.push_back(name);
      }
    } else if (verb_ == "lock") {
      lock(step);
    } else if (verb_ == "wait") {
      wait(step);
    } else if (verb_ == "text" || verb_ == "png" || verb_ == "png4x3") {
      needArg();
      step.kind = verb_ == "text"  ? ScriptStep::Kind::text
                  : verb_ == "png" ? ScriptStep::Kind::png
                                   : ScriptStep::Kind::png4x3;
      if (const auto why = captureNameProblem(step.kind, arg_)) throw ScriptError(line_, *why);
      step.file = arg_;
    } else if (verb_ == "beeps") {
      if (!arg_.empty()) throw ScriptError(line_, "beeps takes no argument");
      step.kind = ScriptStep::Kind::beeps;
    } else {
      throw ScriptError(line_, "unknown step: " + spelled(verb_));
    }
    steps.push_back(step);
  }

 private:
  void needArg() const {
    if (arg_.empty()) throw ScriptError(line_, verb_ + " needs an argument");
  }
  // Called for its exception alone, which gets the line number here; the press itself is dropped.
  void checkKey(const std::string& k) const {
    try {
      (void)keyFromName(k, 0);
    } catch (const std::invalid_argument& e) {
      throw ScriptError(line_, e.what());
    }
  }
  // Every character after the one blank that follows the verb is a key press of its own.
  void addTyped(const std::string& raw, ScriptStep step, std::vector<ScriptStep>& steps) const {
    // The verb is the line's first word, so the first "type" found is the verb even after an
    // indent. Adding 5 skips it and one blank: "type  x" types a space and then x.
    if (raw.size() <= raw.find("type") + 5) throw ScriptError(line_, "type needs a text");
    std::string t = raw.substr(raw.find("type") + 5);
    if (!t.empty() && t.back() == '\r') t.pop_back();
    std::size_t pos = 0;
    while (pos < t.size()) {
      const std::size_t start = pos;
      // Moves pos past one character, whose bytes are then cut out. The loop ends only because pos
      // advances each time, on malformed bytes too.
      nextUtf8(t, pos);
      std::string ch = t.substr(start, pos - start);
      // parseKeyName does not take a lone blank as a character, so it goes by its key's name.
      if (ch == " ") ch = "Space";
      checkKey(ch);
      step.keys = {ch};
      steps.push_back(step);
    }
  }
  void lock(ScriptStep& step) const {
    std::istringstream k(arg_);
    std::string which, state;
    std::string extra;
    // Reading a third word must fail, so anything after on or off is an error.
    if (!(k >> which >> state) || (k >> extra) || (which != "NumLock" && which != "CapsLock") ||
        (state != "on" && state != "off")) {
      throw ScriptError(line_, "lock wants NumLock|CapsLock on|off");
    }
    step.kind = ScriptStep::Kind::lock;
    step.numLock = which == "NumLock";
    step.on = state == "on";
  }
  void wait(ScriptStep& step) const {
    needArg();
    char* end = nullptr;
    const double secs = std::strtod(arg_.c_str(), &end);
    // Written as !(secs >= 0) so that NaN is refused too, as it fails every comparison. The upper
    // limit of one day stops infinity and keeps the host's count of microseconds far inside 64
    // bits.
    if (end == arg_.c_str() || *end != '\0' || !(secs >= 0) || secs > 86400) {
      throw ScriptError(line_, "wait wants a number of seconds");
    }
    step.kind = ScriptStep::Kind::wait;
    step.seconds = secs;
  }

  int line_;
  // References, not copies: the strings given to the constructor must outlive the parser, as
  // parseScript's locals do.
  const std::string& verb_;
  const std::string& arg_;
};

}  // namespace

Script parseScript(std::istream& in) {
  Script script;
  std::string raw;
  int line = 0;
  bool sawStep = false;
  while (std::getline(in, raw)) {
    ++line;
    // Done before the line is split, or the mark would become part of the first verb.
    if (line == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.erase(0, 3);
    if (raw.size() > kMostScriptLineBytes) {
      throw ScriptError(line, "is longer than " + std::to_string(kMostScriptLineBytes) + " bytes");
    }
    std::string s = trim(raw);
    // Skipped lines still count in the line number. "#" starts a comment only as the first
    // character, so "key #" is a step.
    if (s.empty() || s[0] == '#') continue;
    const auto sp = s.find_first_of(" \t");
    const std::string verb = s.substr(0, sp);
    const std::string arg = sp == std::string::npos ? std::string{} : trim(s.substr(sp + 1));
    const LineParser parser(line, verb, arg);
    if (verb == "time") {
      // Blank lines and comments may come before the time, but no step and no second time.
      if (sawStep || script.startTime) throw ScriptError(line, "time must be the first line");
      script.startTime = parser.time();
      continue;
    }
    sawStep = true;
    parser.addSteps(raw, script.steps);
  }
  // A failed read is no end of the script.
  if (in.bad()) throw ScriptError(line + 1, "cannot be read");
  return script;
}

}  // namespace bq
