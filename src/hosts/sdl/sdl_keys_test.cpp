// The window and the replay tool must make the same PC key press of every key: each key of the
// board, under every mix of modifiers and locks, goes through the window's translation (SDL
// events as an X server with a US layout sends them, on SDL's dummy video driver) and through
// the scripted host's (a key script), with the traps of F1-F10 and the arrows off and on.
#include "hosts/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "records/cp437.h"

// SDL's start may leave a D-Bus connection's buffers behind, in a thread of the system's D-Bus
// library (more often on a busy machine); under LeakSanitizer that is not ours to report.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming): the sanitizer's hook
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace bq {
namespace {

struct Stroke {
  SDL_Scancode scancode;
  PcKey key;
  Uint16 mods;   // KMOD_ bits of Shift, Ctrl and Alt
  Uint16 locks;  // KMOD_NUM, KMOD_CAPS
};

std::string scriptName(const Stroke& s) {
  std::string name;
  if (s.mods & KMOD_SHIFT) name += "Shift+";
  if (s.mods & KMOD_CTRL) name += "Ctrl+";
  if (s.mods & KMOD_ALT) name += "Alt+";
  return name + std::string(pcKeyInfo(s.key).name);
}

std::string describe(const Stroke& s) {
  return scriptName(s) + ((s.locks & KMOD_NUM) ? " NumLock" : "") +
         ((s.locks & KMOD_CAPS) ? " CapsLock" : "");
}

// The key list: every key of the PC's board that has a character or code of its own, by its
// script name and SDL's scancode of the same place.
std::vector<std::pair<std::string, SDL_Scancode>> keyList() {
  std::vector<std::pair<std::string, SDL_Scancode>> keys;
  keys.reserve(104);
  auto at = [](int first, int n) { return static_cast<SDL_Scancode>(first + n); };
  for (int i = 0; i < 26; ++i) keys.emplace_back(std::string(1, 'a' + i), at(SDL_SCANCODE_A, i));
  for (int i = 0; i < 10; ++i)
    keys.emplace_back(std::string(1, "1234567890"[i]), at(SDL_SCANCODE_1, i));
  for (int i = 0; i < 12; ++i)
    keys.emplace_back("F" + std::to_string(i + 1), at(SDL_SCANCODE_F1, i));
  for (int i = 0; i < 9; ++i)
    keys.emplace_back("KP" + std::to_string(i + 1), at(SDL_SCANCODE_KP_1, i));
  const std::pair<const char*, SDL_Scancode> others[] = {
      {"KP0", SDL_SCANCODE_KP_0},
      {"KP.", SDL_SCANCODE_KP_PERIOD},
      {"KP/", SDL_SCANCODE_KP_DIVIDE},
      {"KP*", SDL_SCANCODE_KP_MULTIPLY},
      {"KP-", SDL_SCANCODE_KP_MINUS},
      {"KP+", SDL_SCANCODE_KP_PLUS},
      {"KPEnter", SDL_SCANCODE_KP_ENTER},
      {"Esc", SDL_SCANCODE_ESCAPE},
      {"`", SDL_SCANCODE_GRAVE},
      {"-", SDL_SCANCODE_MINUS},
      {"=", SDL_SCANCODE_EQUALS},
      {"Backspace", SDL_SCANCODE_BACKSPACE},
      {"Tab", SDL_SCANCODE_TAB},
      {"[", SDL_SCANCODE_LEFTBRACKET},
      {"]", SDL_SCANCODE_RIGHTBRACKET},
      {"\\", SDL_SCANCODE_BACKSLASH},
      {";", SDL_SCANCODE_SEMICOLON},
      {"'", SDL_SCANCODE_APOSTROPHE},
      {"Enter", SDL_SCANCODE_RETURN},
      {",", SDL_SCANCODE_COMMA},
      {".", SDL_SCANCODE_PERIOD},
      {"/", SDL_SCANCODE_SLASH},
      {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
      {"Space", SDL_SCANCODE_SPACE},
      {"Insert", SDL_SCANCODE_INSERT},
      {"Delete", SDL_SCANCODE_DELETE},
      {"Home", SDL_SCANCODE_HOME},
      {"End", SDL_SCANCODE_END},
      {"PgUp", SDL_SCANCODE_PAGEUP},
      {"PgDn", SDL_SCANCODE_PAGEDOWN},
      {"Up", SDL_SCANCODE_UP},
      {"Left", SDL_SCANCODE_LEFT},
      {"Down", SDL_SCANCODE_DOWN},
      {"Right", SDL_SCANCODE_RIGHT},
  };
  for (const auto& [name, scancode] : others) keys.emplace_back(name, scancode);
  return keys;
}

// The key list under every mix of modifiers and locks; Alt+Enter is left out: the window keeps
// it for full screen.
std::vector<Stroke> everyStroke() {
  std::vector<Stroke> out;
  const Uint16 mods[] = {0,
                         KMOD_LSHIFT,
                         KMOD_LCTRL,
                         KMOD_LALT,
                         KMOD_LCTRL | KMOD_LALT,
                         KMOD_LSHIFT | KMOD_LCTRL,
                         KMOD_LSHIFT | KMOD_LALT};
  const Uint16 locks[] = {0, KMOD_NUM, KMOD_CAPS, KMOD_NUM | KMOD_CAPS};
  for (const auto& [name, scancode] : keyList()) {
    const PcKey key = pcKeyFromName(name);
    for (Uint16 m : mods) {
      if ((m & KMOD_ALT) && (key == PcKey::enter || key == PcKey::numpadEnter)) continue;
      for (Uint16 l : locks) out.push_back({scancode, key, m, l});
    }
  }
  return out;
}

// What a key press left: trapped keys by trap number, buffered ones as "ch scan shifts make".
struct Outcome {
  Keyboard keyboard;
  std::vector<std::string> log;
  explicit Outcome(bool trapsOn) {
    for (int t = 1; t <= 14; ++t) {
      keyboard.setHandler(t, [this, t] { log.push_back("trap " + std::to_string(t)); });
      if (trapsOn) keyboard.enableTrap(t);
    }
  }
  std::vector<std::string> collect() {
    keyboard.runPendingHandlers();
    while (auto k = keyboard.take()) {
      log.push_back(std::to_string(k->ch) + " " + std::to_string(k->scan) + " " +
                    std::to_string(k->shifts) + " " + std::to_string(k->make));
    }
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

void push(const SDL_Event& e) {
  SDL_Event copy = e;
  ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

// The events the X server sends for the stroke, handed to the window's key translation as the
// window host hands them over.
void throughWindow(SdlKeys& keys, const Stroke& s) {
  SDL_SetModState(static_cast<SDL_Keymod>(s.locks));
  keys.syncLocks(false);
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = s.scancode;
  down.key.keysym.sym = SDL_GetKeyFromScancode(s.scancode);
  down.key.keysym.mod = s.mods | s.locks;
  push(down);
  // A typing key brings the character the layout gives it with Shift and Caps Lock alone;
  // with Ctrl held, X sends a control character, which SDL keeps to itself.
  if (isTypingKey(s.key) && !(s.mods & KMOD_CTRL)) {
    std::uint8_t noCtrlAlt = 0;
    if (s.mods & KMOD_SHIFT) noCtrlAlt |= shift::kLeftShift;
    if (s.locks & KMOD_CAPS) noCtrlAlt |= shift::kCapsLock;
    std::string utf8;
    appendUtf8(utf8, cp437ToUnicode(translateKey(s.key, noCtrlAlt).ch));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strncpy(text.text.text, utf8.c_str(), sizeof text.text.text - 1);
    push(text);
  }
  if (s.mods & KMOD_ALT) {
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    up.key.keysym.scancode = SDL_SCANCODE_LALT;
    up.key.keysym.sym = SDLK_LALT;
    up.key.keysym.mod = static_cast<Uint16>((s.mods & ~KMOD_ALT) | s.locks);
    push(up);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_KEYDOWN) keys.keyDown(e.key);
    if (e.type == SDL_KEYUP) keys.keyUp(e.key);
    if (e.type == SDL_TEXTINPUT) keys.text(e.text.text);
  }
}

struct DummyVideo : ::testing::Test {
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    started = true;
    // Events only the test puts in the queue.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    if (started) SDL_Quit();
  }
  bool started = false;
};

TEST(KeyList, HoldsEveryKeyThatTypes) {
  std::set<PcKey> listed;
  for (const auto& [name, scancode] : keyList()) {
    EXPECT_NE(pcKeyFromName(name), PcKey::none) << name;
    listed.insert(pcKeyFromName(name));
  }
  for (const PcKeyInfo& k : pcKeys()) {
    if (k.kind != PcKeyKind::modifier && k.kind != PcKeyKind::lock) {
      EXPECT_TRUE(listed.contains(k.key)) << k.name;
    }
  }
}

TEST_F(DummyVideo, TheWindowAndTheReplayToolMakeTheSamePressOfEveryKey) {
  const std::vector<Stroke> strokes = everyStroke();
  std::string script;
  for (const Stroke& s : strokes) {
    script += std::string("lock NumLock ") + ((s.locks & KMOD_NUM) ? "on" : "off") + "\n";
    script += std::string("lock CapsLock ") + ((s.locks & KMOD_CAPS) ? "on" : "off") + "\n";
    script += "key " + scriptName(s) + "\n";
  }
  for (const bool trapsOn : {false, true}) {
    Outcome window(trapsOn);
    Outcome replay(trapsOn);
    SdlKeys keys;
    keys.attach(window.keyboard);
    std::ostringstream out;
    ScriptedHost host(parseScript(script), out);
    Display display;
    host.attach(display, replay.keyboard);
    for (const Stroke& s : strokes) {
      throughWindow(keys, s);
      host.waitEvent(std::nullopt);  // runs the locks and the key
      const std::vector<std::string> fromWindow = window.collect();
      EXPECT_EQ(fromWindow, replay.collect()) << describe(s) << (trapsOn ? ", traps on" : "");
      const int make = pcKeyInfo(s.key).make;
      const bool trapKey =
          (make >= 59 && make <= 68) || make == 72 || make == 75 || make == 77 || make == 80;
      if (trapsOn && trapKey) {
        ASSERT_EQ(fromWindow.size(), 1u) << describe(s);
        EXPECT_EQ(fromWindow[0].rfind("trap ", 0), 0u) << describe(s);
      }
    }
  }
}

// A French (AZERTY) board puts A where the US board has Q; SDL names the key by its letter, and
// X sends the text the layout types.
TEST_F(DummyVideo, TheKeyThatTypesAIsAWithShiftAltAndWithCtrlUnderCapsLock) {
  struct Case {
    const char* what;
    Uint16 mod;
    const char* text;  // what X types with it, or nothing
    std::uint8_t shifts;
  };
  const Case cases[] = {
      {"Shift+Alt", KMOD_LSHIFT | KMOD_LALT, "A", shift::kLeftShift | shift::kAlt},
      {"Ctrl under Caps Lock", KMOD_LCTRL | KMOD_CAPS, nullptr, shift::kCtrl | shift::kCapsLock},
  };
  for (const Case& c : cases) {
    Outcome window(false);
    SdlKeys keys;
    keys.attach(window.keyboard);
    SDL_SetModState(static_cast<SDL_Keymod>(c.mod & KMOD_CAPS));
    keys.syncLocks(true);
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = SDL_SCANCODE_Q;
    down.key.keysym.sym = SDLK_a;
    down.key.keysym.mod = c.mod;
    push(down);
    if (c.text) {
      SDL_Event text{};
      text.type = SDL_TEXTINPUT;
      std::strncpy(text.text.text, c.text, sizeof text.text.text - 1);
      push(text);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_KEYDOWN) keys.keyDown(e.key);
      if (e.type == SDL_TEXTINPUT) keys.text(e.text.text);
    }
    const KeyPress a = translateKey(PcKey::keyA, c.shifts);
    EXPECT_EQ(a.scan, 0x1E) << c.what;
    EXPECT_EQ(window.collect(), std::vector<std::string>{std::to_string(a.ch) + " 30 " +
                                                         std::to_string(c.shifts) + " 30"})
        << c.what;
  }
}

}  // namespace
}  // namespace bq
