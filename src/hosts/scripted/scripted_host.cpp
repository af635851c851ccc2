#include "hosts/scripted/scripted_host.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/display.h"

namespace bq {

namespace {

constexpr std::int64_t kTickNumerator = 1193182;        // ticks per second, times 65536
constexpr std::int64_t kTickDenominator = 65536000000;  // 65536 x one million microseconds

std::int64_t usForTick(std::uint64_t tick) {
  const auto t = static_cast<std::int64_t>(tick);
  return (t * kTickDenominator + kTickNumerator - 1) / kTickNumerator;
}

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
    if (pos == name.size()) {
      const auto b = unicodeToCp437(u);
      if (!b) throw std::invalid_argument("no such character in code page 437: " + fullName);
      if (const auto by = pcKeyTyping(*b)) {
        k.key = by->key;
        if (by->shift) k.mods |= shift::kLeftShift;
      } else {
        k.ch = *b;
      }
      return k;
    }
  }
  k.key = pcKeyFromName(name);
  const PcKeyKind kind = pcKeyInfo(k.key).kind;
  if (k.key == PcKey::none || kind == PcKeyKind::modifier || kind == PcKeyKind::lock)
    throw std::invalid_argument("unknown key: " + fullName);
  return k;
}

KeyPress keyFromName(const std::string& name, std::uint8_t locks) {
  const NamedKey k = parseKeyName(name);
  const auto shifts = static_cast<std::uint8_t>(k.mods | locks);
  if (k.key == PcKey::none) return KeyPress{k.ch, 0, shifts, 0};
  return translateKey(k.key, shifts);
}

Script parseScript(const std::string& text) {
  std::istringstream in(text);
  return parseScript(in);
}

Script parseScript(std::istream& in) {
  Script script;
  std::string raw;
  int line = 0;
  bool sawStep = false;
  while (std::getline(in, raw)) {
    ++line;
    std::string s = trim(raw);
    if (s.empty() || s[0] == '#') continue;
    const auto sp = s.find_first_of(" \t");
    const std::string verb = s.substr(0, sp);
    const std::string arg = sp == std::string::npos ? std::string{} : trim(s.substr(sp + 1));
    auto needArg = [&] {
      if (arg.empty()) throw ScriptError(line, verb + " needs an argument");
    };
    auto checkKey = [&](const std::string& k) {
      try {
        (void)keyFromName(k, 0);
      } catch (const std::invalid_argument& e) {
        throw ScriptError(line, e.what());
      }
    };
    ScriptStep step;
    step.line = line;
    if (verb == "time") {
      if (sawStep || script.startTime) throw ScriptError(line, "time must be the first line");
      int h = 0, m = 0, sec = 0;
      char c1 = 0, c2 = 0;
      std::istringstream t(arg);
      if (!(t >> h >> c1 >> m >> c2 >> sec) || c1 != ':' || c2 != ':' || h < 0 || h > 23 || m < 0 ||
          m > 59 || sec < 0 || sec > 59 || !t.eof()) {
        throw ScriptError(line, "time wants HH:MM:SS");
      }
      script.startTime = h * 3600.0 + m * 60.0 + sec;
      continue;
    }
    sawStep = true;
    if (verb == "key") {
      needArg();
      checkKey(arg);
      step.kind = ScriptStep::Kind::key;
      step.keys = {arg};
      script.steps.push_back(step);
    } else if (verb == "type") {
      if (raw.size() <= raw.find("type") + 5) throw ScriptError(line, "type needs a text");
      // Every character after the one blank that follows the verb is a key press of its own.
      std::string t = raw.substr(raw.find("type") + 5);
      if (!t.empty() && t.back() == '\r') t.pop_back();
      std::size_t pos = 0;
      while (pos < t.size()) {
        const std::size_t start = pos;
        nextUtf8(t, pos);
        std::string ch = t.substr(start, pos - start);
        if (ch == " ") ch = "Space";
        checkKey(ch);
        step.kind = ScriptStep::Kind::key;
        step.keys = {ch};
        script.steps.push_back(step);
      }
    } else if (verb == "buffer") {
      needArg();
      step.kind = ScriptStep::Kind::buffer;
      std::istringstream k(arg);
      for (std::string name; k >> name;) {
        checkKey(name);
        step.keys.push_back(name);
      }
      script.steps.push_back(step);
    } else if (verb == "lock") {
      std::istringstream k(arg);
      std::string which, state;
      std::string extra;
      if (!(k >> which >> state) || (k >> extra) || (which != "NumLock" && which != "CapsLock") ||
          (state != "on" && state != "off")) {
        throw ScriptError(line, "lock wants NumLock|CapsLock on|off");
      }
      step.kind = ScriptStep::Kind::lock;
      step.numLock = which == "NumLock";
      step.on = state == "on";
      script.steps.push_back(step);
    } else if (verb == "wait") {
      needArg();
      char* end = nullptr;
      const double secs = std::strtod(arg.c_str(), &end);
      if (end == arg.c_str() || *end != '\0' || !(secs >= 0) || secs > 86400) {
        throw ScriptError(line, "wait wants a number of seconds");
      }
      step.kind = ScriptStep::Kind::wait;
      step.seconds = secs;
      script.steps.push_back(step);
    } else if (verb == "text" || verb == "png" || verb == "png4x3") {
      needArg();
      step.kind = verb == "text"  ? ScriptStep::Kind::text
                  : verb == "png" ? ScriptStep::Kind::png
                                  : ScriptStep::Kind::png4x3;
      step.file = arg;
      script.steps.push_back(step);
    } else if (verb == "beeps") {
      if (!arg.empty()) throw ScriptError(line, "beeps takes no argument");
      step.kind = ScriptStep::Kind::beeps;
      script.steps.push_back(step);
    } else {
      throw ScriptError(line, "unknown step: " + verb);
    }
  }
  return script;
}

std::string captureText(const Display& display) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) appendUtf8(out, cp437ToUnicode(display.cell(r, c).ch));
    out += '\n';
  }
  out += '\n';
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", display.cell(r, c).attr);
      out += hex;
    }
    out += '\n';
  }
  return out;
}

RgbaImage captureImage(const Display& display) {
  RgbaImage img;
  img.width = kScreenWidth;
  img.height = kScreenHeight;
  std::vector<Rgba> frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  display.render(std::span<Rgba, kScreenWidth * kScreenHeight>(frame.data(), frame.size()), true);
  img.pixels.resize(frame.size() * 4);
  std::memcpy(img.pixels.data(), frame.data(), img.pixels.size());
  return img;
}

RgbaImage captureImage4x3(const Display& display) {
  const RgbaImage src = captureImage(display);
  RgbaImage out;
  out.width = kScreenWidth;
  out.height = kScreenWidth * 3 / 4;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  // Linear between the two source rows nearest to each output row's centre.
  for (int y = 0; y < out.height; ++y) {
    const double sy = (y + 0.5) * src.height / out.height - 0.5;
    const int y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, src.height - 1);
    const int y1 = std::min(y0 + 1, src.height - 1);
    const double f = std::clamp(sy - y0, 0.0, 1.0);
    for (int x = 0; x < out.width; ++x) {
      for (int ch = 0; ch < 4; ++ch) {
        const double a = src.pixels[(static_cast<std::size_t>(y0) * src.width + x) * 4 + ch];
        const double b = src.pixels[(static_cast<std::size_t>(y1) * src.width + x) * 4 + ch];
        out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4 + ch] =
            static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
      }
    }
  }
  return out;
}

ScriptedHost::ScriptedHost(Script script, std::ostream& out)
    : script_(std::move(script)), out_(out) {}

void ScriptedHost::attach(Display& display, Keyboard& keyboard) {
  display_ = &display;
  keyboard_ = &keyboard;
}

std::uint64_t ScriptedHost::ticks() {
  return static_cast<std::uint64_t>(nowUs_ * kTickNumerator / kTickDenominator);
}

double ScriptedHost::timeOfDay() {
  const double t = script_.startTime.value_or(0) + seconds();
  return std::fmod(t, 86400.0);
}

void ScriptedHost::pollEvents() {
  runSteps(Moment::poll);
}

void ScriptedHost::waitEvent(std::optional<std::uint64_t> untilTick) {
  if (untilTick) {
    const std::int64_t target = usForTick(*untilTick);
    if (waitEndUs_ && *waitEndUs_ <= target) {
      nowUs_ = std::max(nowUs_, *waitEndUs_);
      waitEndUs_.reset();
      runNextAtOnce_ = true;
    } else {
      nowUs_ = std::max(nowUs_, target);
    }
    runSteps(Moment::poll);
    return;
  }
  // Waiting for input: a running wait passes at once, since nothing else can happen.
  if (waitEndUs_) {
    nowUs_ = std::max(nowUs_, *waitEndUs_);
    waitEndUs_.reset();
    runNextAtOnce_ = true;
  }
  runSteps(Moment::keyWait);
}

void ScriptedHost::runSteps(Moment moment) {
  while (next_ < script_.steps.size()) {
    if (waitEndUs_) return;  // the step after a wait waits for its time
    const ScriptStep& step = script_.steps[next_];
    const bool atOnce = step.kind == ScriptStep::Kind::buffer ||
                        step.kind == ScriptStep::Kind::lock || step.kind == ScriptStep::Kind::wait;
    if (!atOnce && moment != Moment::keyWait && !runNextAtOnce_) return;
    runNextAtOnce_ = false;
    ++next_;
    execute(step);
    if (step.kind == ScriptStep::Kind::key) return;  // the game takes it before the next step
  }
  if (moment == Moment::keyWait && !waitEndUs_) throw ScriptExhausted{};
}

// A key pressed and let go with its modifiers held, as a player does it.
void ScriptedHost::press(const std::string& name) {
  const NamedKey k = parseKeyName(name);
  const auto shifts = static_cast<std::uint8_t>(k.mods | keyboard_->lockState());
  if (k.key == PcKey::none) {
    keyboard_->press(KeyPress{k.ch, 0, shifts, 0});
    return;
  }
  input_.keyDown(*keyboard_, k.key, shifts);
  if (k.mods & shift::kAlt) input_.altReleased(*keyboard_, shifts);
}

void ScriptedHost::execute(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::key:
      press(step.keys.front());
      break;
    case ScriptStep::Kind::buffer:
      for (const auto& k : step.keys) press(k);
      break;
    case ScriptStep::Kind::lock: {
      const std::uint8_t locks = keyboard_->lockState();
      bool num = locks & shift::kNumLock;
      bool caps = locks & shift::kCapsLock;
      (step.numLock ? num : caps) = step.on;
      keyboard_->setLocks(num, caps);
      break;
    }
    case ScriptStep::Kind::wait:
      waitEndUs_ = nowUs_ + static_cast<std::int64_t>(std::llround(step.seconds * 1e6));
      break;
    case ScriptStep::Kind::text: {
      std::FILE* f = std::fopen(step.file.c_str(), "wb");
      if (f == nullptr) throw std::runtime_error(step.file + ": cannot be written");
      const std::string t = captureText(*display_);
      const bool ok = std::fwrite(t.data(), 1, t.size(), f) == t.size();
      if (std::fclose(f) != 0 || !ok) throw std::runtime_error(step.file + ": cannot be written");
      break;
    }
    case ScriptStep::Kind::png:
      writePng(step.file, captureImage(*display_));
      break;
    case ScriptStep::Kind::png4x3:
      writePng(step.file, captureImage4x3(*display_));
      break;
    case ScriptStep::Kind::beeps:
      out_ << beeps_ << '\n';
      out_.flush();
      break;
  }
}

}  // namespace bq
