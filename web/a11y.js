// The page for players who listen rather than look: the screen's characters as text in the
// document (web_host.cpp sends them when they change), the game's words for each screen in a
// polite live region, the game's name for the screen on the canvas, the words spoken aloud
// when the player asks, and the high-contrast choice. page.js calls it; the words come from
// the game, which knows what each screen says.
'use strict';

window.bibleQuizAccess = (() => {
  const READ_ALOUD_KEY = 'bibleQuiz.readAloud';
  const HIGH_CONTRAST_KEY = 'bibleQuiz.highContrast';
  const CANVAS_NAME = 'Bible Quiz';

  const canvas = document.getElementById('screen');
  const mirror = document.getElementById('screen-text');
  const live = document.getElementById('announcement');
  const readAloudSwitch = document.getElementById('read-aloud');
  const highContrastSwitch = document.getElementById('high-contrast');

  // What the tests look at: the words announced, in order, and what was spoken.
  const state = { announced: [], spoken: [], screenText: '', screenName: '' };
  let lastWords = '';
  // The title's words, whose first sentence is the game's name.
  const titleWords = 'Bible Quiz. Press any key to continue.';
  let changed = () => {};

  function remembered(key) {
    try {
      return localStorage.getItem(key) === 'on';
    } catch {
      return false;
    }
  }
  function remember(key, on) {
    try {
      localStorage.setItem(key, on ? 'on' : 'off');
    } catch {
      // A browser that keeps nothing: the choice lasts for this visit.
    }
  }

  // Speech, through the browser's own synthesis, in English.
  const synth = () => window.speechSynthesis || null;
  function englishVoice() {
    const voices = synth()?.getVoices?.() || [];
    return voices.find((v) => /^en(-|_|$)/i.test(v.lang) && v.default) ||
      voices.find((v) => /^en(-|_|$)/i.test(v.lang)) || null;
  }
  function stopSpeaking() {
    const s = synth();
    if (s && (s.speaking || s.pending)) s.cancel();
  }
  function speak(words) {
    const s = synth();
    if (!s || !words || typeof SpeechSynthesisUtterance !== 'function') return;
    s.cancel();
    const u = new SpeechSynthesisUtterance(words);
    u.lang = 'en-US';
    const voice = englishVoice();
    if (voice) u.voice = voice;
    s.speak(u);
    state.spoken.push(words);
  }

  function setScreenName(name) {
    state.screenName = name || '';
    canvas.setAttribute('aria-label', name ? `${CANVAS_NAME}: ${name}` : CANVAS_NAME);
  }

  return {
    state,

    // wake: tells the game that a choice changed, so that it draws its screen again.
    attach({ wake }) {
      changed = wake;
      readAloudSwitch.checked = remembered(READ_ALOUD_KEY);
      highContrastSwitch.checked = remembered(HIGH_CONTRAST_KEY);
      readAloudSwitch.addEventListener('change', () => {
        remember(READ_ALOUD_KEY, readAloudSwitch.checked);
        if (readAloudSwitch.checked) speak(lastWords || 'Read aloud is on.');
        else stopSpeaking();
      });
      highContrastSwitch.addEventListener('change', () => {
        remember(HIGH_CONTRAST_KEY, highContrastSwitch.checked);
        changed();
      });
    },

    highContrast() {
      return highContrastSwitch.checked;
    },

    // The screen's rows, already without blank rows; one paragraph each, for reading line by line.
    screenText(text) {
      state.screenText = text;
      const rows = text ? text.split('\n') : [];
      mirror.replaceChildren(...rows.map((row) => {
        const p = document.createElement('p');
        p.textContent = row;
        return p;
      }));
    },

    // The game's words for what now stands on the screen; their first sentence names it. The
    // same words again (a redraw, a screen that comes back) are not announced twice.
    announce(words) {
      if (!words || words === lastWords) return;
      setScreenName(words === titleWords ? 'the title picture' : words.replace(/^(.*?[.?!])\s.*$/s, '$1'));
      lastWords = words;
      state.announced.push(words);
      live.textContent = words;
      if (readAloudSwitch.checked) speak(words);
    },

    // A key that moves the game on silences what is still being read.
    keyPressed() {
      if (readAloudSwitch.checked) stopSpeaking();
    },

    // A new game, or the end of one.
    reset() {
      lastWords = '';
      live.textContent = '';
      this.screenText('');
      setScreenName('');
      stopSpeaking();
    },
  };
})();
