// The page as a player who cannot see it meets it: whole games played by keys alone, with the
// accessibility tree read through CDP at every wait (the screen's text as the replay tool
// captures it, the announcement in the live region, the canvas's name); the announcements of a
// whole game against their golden list; axe-core at every kind of screen; Read aloud through a
// stub of the browser's speech synthesis; High contrast.
//
// Usage: node access_test.mjs CASE --site DIR --replay TOOL --data DIR --out DIR
//   BQ_UPDATE_GOLDEN=1 writes the golden lists (tests/web/golden) anew.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

import {
  caseOptions, log, pressKey, replay, runNamedCase, sourceDir, untilKeyWait,
} from './browser.mjs';

const { name, opt } = caseOptions();
const TIME = '09:00:00';
const goldenDir = path.join(sourceDir, 'tests/web/golden');


const typed = (text) => [...text];
// Two players on the board: a move, a pick answered with a wrong key and right, the journey
// board, a wrong answer, a new round, the quit prompt declined and confirmed, the scoreboard.
const GAMEBOARD = [
  'Space', '2', ...typed('Ruth'), 'Enter', ...typed('Boaz'), 'Enter', '1',
  'Down', 'Right', 'Insert', 'x', 'a', 'Space', 'Space',
  'Insert', 'b', 'Space', 'Space',
  'F2', 'Right', 'Insert', 'c', 'Space', 'Space',
  'F10', 'n', 'F10', 'y',
];
// One player, the automatic game: right and wrong answers, a key that is no answer, the quit
// prompt, the summary.
const AUTOMATIC = [
  'Space', '5', '1', ...typed('Eve'), 'Enter', '2',
  'a', 'Space', 'e', 'b', 'Space', 'B', 'Space', 'F10', 'y',
];

async function openPage(browser, url, { bypassCsp = false, before } = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`);
  });
  if (bypassCsp) await page.setBypassCSP(true);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(`${url}?time=${TIME}`);
  await untilKeyWait(page);
  const cdp = await page.createCDPSession();
  await cdp.send('Accessibility.enable');
  return { page, problems, cdp };
}

// What the accessibility tree holds: the text of the screen's region, of the live region, and
// the canvas's role and name.
async function readTree(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const texts = (node) => {
    const out = [];
    const walk = (n) => {
      if (!n) return;
      if (n.role?.value === 'StaticText' && !n.ignored) out.push(n.name?.value ?? '');
      for (const c of n.childIds || []) walk(byId.get(c));
    };
    walk(node);
    return out;
  };
  const prop = (n, name) => n.properties?.find((p) => p.name === name)?.value?.value;
  const screenRegion = nodes.find((n) => n.role?.value === 'region' && n.name?.value === "The screen's text");
  const live = nodes.find((n) => prop(n, 'live') === 'polite' && !prop(n, 'busy') && n.role?.value !== 'status');
  const canvas = nodes.find((n) => n.role?.value === 'application');
  return {
    screen: screenRegion ? texts(screenRegion) : null,
    live: live ? texts(live).join('') : null,
    canvas: canvas ? { name: canvas.name?.value, description: canvas.description?.value } : null,
  };
}

// The replay tool's text captures of the same keys, as the page's reader should hold them: rows
// without trailing blanks, blank rows dropped.
function expectedScreens(keys) {
  let script = `time ${TIME}\ntext 000.txt\n`;
  keys.forEach((k, i) => { script += `key ${k}\ntext ${String(i + 1).padStart(3, '0')}.txt\n`; });
  const r = replay(opt.replay, opt.data, script);
  assert.equal(r.status, 3, `the replay ended ${r.status}: ${r.stderr}`);
  const screens = [];
  for (let i = 0; i <= keys.length; i++) {
    const file = path.join(r.dir, `${String(i).padStart(3, '0')}.txt`);
    const rows = fs.readFileSync(file, 'utf8').split('\n').slice(0, 25);
    screens.push(rows.map((row) => row.replace(/[ \u00a0]+$/u, '')).filter((row) => row !== ''));
  }
  fs.rmSync(r.dir, { recursive: true, force: true });
  return screens;
}

function golden(name, list) {
  const file = path.join(goldenDir, `${name}.txt`);
  const text = `${list.join('\n')}\n`;
  if (process.env.BQ_UPDATE_GOLDEN) {
    fs.mkdirSync(goldenDir, { recursive: true });
    fs.writeFileSync(file, text);
    log(`${name}: golden list written`);
    return;
  }
  assert.ok(fs.existsSync(file), `no golden list ${file}: make it with BQ_UPDATE_GOLDEN=1`);
  const want = fs.readFileSync(file, 'utf8').split('\n').filter(Boolean);
  assert.deepEqual(list, want, `${name}: the announcements differ from ${file}`);
}

// Plays a whole game by keys; at every wait the tree must hold the screen's text and the latest
// announcement, and the canvas its name. The game's announcements are then its golden list.
async function playWhole(browser, url, label, keys) {
  const screens = expectedScreens(keys);
  const { page, problems, cdp } = await openPage(browser, url);
  for (let i = 0; i <= keys.length; i++) {
    if (i > 0) {
      await pressKey(page, keys[i - 1]);
      await untilKeyWait(page);
    }
    const what = i === 0 ? 'the first screen' : `after ${keys[i - 1]} (step ${i})`;
    // The tree follows the document at once, but give it the moment it takes.
    let tree;
    let access;
    for (let tries = 0; ; tries++) {
      tree = await readTree(cdp);
      access = await page.evaluate(() => ({ ...window.bibleQuizAccess.state }));
      const last = access.announced[access.announced.length - 1] ?? '';
      const same = (a, b) => a?.join('\n').replace(/\s+/gu, ' ').trim() === b.join('\n').replace(/\s+/gu, ' ').trim();
      if ((same(tree.screen, screens[i]) && tree.live === last) || tries > 50) break;
      await new Promise((r) => setTimeout(r, 20));
    }
    // A screen reader's tree keeps the words, not the runs of blanks between them.
    const words = (rows) => rows?.map((row) => row.replace(/\s+/gu, ' ').trim());
    assert.deepEqual(words(tree.screen), words(screens[i]), `${label}, ${what}: the screen's text in the tree`);
    const last = access.announced[access.announced.length - 1];
    assert.ok(last, `${label}, ${what}: nothing announced`);
    assert.equal(tree.live, last, `${label}, ${what}: the live region`);
    assert.match(tree.canvas?.name ?? '', /^Bible Quiz: \S/, `${label}, ${what}: the canvas's name`);
  }
  const announced = await page.evaluate(() => window.bibleQuizAccess.state.announced);
  golden(`${label}-announcements`, announced);
  assert.deepEqual(problems, [], `${label}: the page reported problems`);
  log(`${label}: ${keys.length + 1} waits read through the accessibility tree, ${announced.length} announcements`);
  await page.close();
}

const require = createRequire(import.meta.url);

async function axe(page, what) {
  const result = await page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  assert.deepEqual(result, [], `axe-core at ${what}`);
}

// A screen pixel of the canvas, as shown.
async function canvasPixel(page, x, y) {
  return page.evaluate((px, py) => {
    const c = document.getElementById('screen');
    const sx = c.width / 640;
    const sy = c.height / 350;
    const d = c.getContext('2d').getImageData(Math.floor((px + 0.5) * sx), Math.floor((py + 0.5) * sy), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, x, y);
}

const cases = {
  'access-gameboard': (browser, url) => playWhole(browser, url, 'gameboard', GAMEBOARD),
  'access-automatic': (browser, url) => playWhole(browser, url, 'automatic', AUTOMATIC),

  // axe-core finds nothing at the title, a question, the board, the journey board and the
  // scoreboard; High contrast draws the board's frames lighter and back.
  async 'access-axe'(browser, url) {
    const { page, problems } = await openPage(browser, url, { bypassCsp: true });
    await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
    const go = async (keys) => {
      for (const k of keys) {
        await pressKey(page, k);
        await untilKeyWait(page);
      }
    };
    await axe(page, 'the title');
    await go(['Space', '1', ...typed('Eve'), 'Enter', '1']);
    await axe(page, 'the board');
    // A lit pixel of the second cell's frame (the first has the double box): row 8, column 27.
    const frame = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const sx = c.width / 640;
      const sy = c.height / 350;
      for (let y = 7 * 14; y < 8 * 14; y++) {
        const d = c.getContext('2d').getImageData(Math.floor((26 * 8 + 4) * sx), Math.floor(y * sy), 1, 1).data;
        if (d[0] || d[1] || d[2]) return [26 * 8 + 4, y];
      }
      return null;
    });
    assert.ok(frame, 'no frame drawn on the board');
    assert.deepEqual(await canvasPixel(page, ...frame), [0, 0, 0xaa], 'the frame in its own blue');
    await page.click('#high-contrast');
    for (let i = 0; i < 50 && (await canvasPixel(page, ...frame))[0] !== 0x66; i++) await new Promise((r) => setTimeout(r, 20));
    assert.deepEqual(await canvasPixel(page, ...frame), [0x66, 0x66, 0xff], 'the frame in high contrast');
    await axe(page, 'the board in high contrast');
    await page.click('#high-contrast');
    for (let i = 0; i < 50 && (await canvasPixel(page, ...frame))[0] !== 0; i++) await new Promise((r) => setTimeout(r, 20));
    assert.deepEqual(await canvasPixel(page, ...frame), [0, 0, 0xaa], 'the frame back in its own blue');
    await page.focus('#screen');
    await go(['Insert']);
    await axe(page, 'a question');
    await go(['a', 'Space']);
    await axe(page, 'the journey board');
    await go(['Space', 'F10', 'y']);
    await axe(page, 'the scoreboard');
    assert.deepEqual(problems, [], 'the page reported problems');
  },

  // Read aloud: off at first; once on, every announcement is spoken, in English, and a key
  // silences what is still being said; the choice is remembered for the next visit.
  async 'access-speech'(browser, url) {
    const stub = () => {
      const calls = [];
      window.speechCalls = calls;
      class Utterance {
        constructor(text) { this.text = text; this.lang = ''; this.voice = null; }
      }
      window.SpeechSynthesisUtterance = Utterance;
      const synth = {
        speaking: false, pending: false,
        speak(u) { calls.push(['speak', u.text, u.lang]); this.speaking = true; },
        cancel() { calls.push(['cancel']); this.speaking = false; },
        getVoices() { return [{ lang: 'en-GB', name: 'English', default: true }]; },
      };
      Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
    };
    const { page, problems } = await openPage(browser, url, { before: stub });
    const spoken = () => page.evaluate(() => window.speechCalls.filter((c) => c[0] === 'speak').map((c) => c[1]));
    await pressKey(page, 'Space');
    await untilKeyWait(page);
    assert.deepEqual(await spoken(), [], 'Read aloud is off at first');
    await page.click('#read-aloud');
    await page.focus('#screen');
    const afterSwitch = (await page.evaluate(() => window.bibleQuizAccess.state.announced)).length;
    for (const k of ['2', ...typed('Ruth'), 'Enter', ...typed('Boaz'), 'Enter', '1', 'Insert', 'a', 'Space']) {
      await pressKey(page, k);
      await untilKeyWait(page);
    }
    const { announced, calls } = await page.evaluate(() => ({
      announced: window.bibleQuizAccess.state.announced, calls: window.speechCalls,
    }));
    const said = calls.filter((c) => c[0] === 'speak');
    // Switched on, it reads the screen at hand; then every announcement after it.
    assert.deepEqual(said.map((c) => c[1]), [announced[afterSwitch - 1], ...announced.slice(afterSwitch)]);
    assert.ok(said.every((c) => c[2] === 'en-US'), 'spoken in English');
    assert.ok(calls.some((c, i) => c[0] === 'cancel' && calls[i - 1]?.[0] === 'speak'), 'a key silences the words being said');
    // A touch button presses its key through the page, not the keyboard: it silences them too.
    const touched = await page.evaluate(() => {
      window.speechSynthesis.speaking = true;
      window.speechCalls.length = 0;
      window.bibleQuizPage.press('Space', ' ');
      return window.speechCalls.slice();
    });
    assert.deepEqual(touched[0], ['cancel'], 'a touch button silences the words being said');
    await untilKeyWait(page);
    // The game is under way: the page asks before the reload.
    page.once('dialog', (d) => d.accept());
    await page.reload();
    await untilKeyWait(page);
    assert.equal(await page.evaluate(() => document.getElementById('read-aloud').checked), true, 'Read aloud is remembered');
    assert.deepEqual(problems, [], 'the page reported problems');
  },
};

await runNamedCase('access_test', cases, name, opt.site);
