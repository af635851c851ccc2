// The web page played by hand, in Chromium with touch emulated: whole games by taps alone on a
// phone upright and turned and on a tablet, every screen compared pixel for pixel with the
// replay tool's for the same keys, the buttons at every wait exactly the keys the game says it
// takes, names typed through the input the device's keyboard types into; and what the page does
// around the game: Enter and 0 at the board, the results after a quit there, full screen to the
// end, Tab out of the game and back, the question before a reload.
//
// Usage: node touch_test.mjs CASE --site DIR --replay TOOL --data DIR --quizpack TOOL --out DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {
  HEIGHT, WIDTH, captureScreen, caseOptions, firstDifference, log, openGame, pressKey, readPng,
  replay, runNamedCase, sha256, untilKeyWait, writePng,
} from './browser.mjs';

const { name, opt } = caseOptions();
const TIME = '09:00:00';


// The page's buttons now, and the game's keys for the wait.
function offered(page) {
  return page.evaluate(() => ({
    kind: window.bibleQuiz.wait.kind,
    wanted: window.bibleQuiz.wait.keys.map((k) => k.label),
    shown: [...document.querySelectorAll('#touch-keys button')].map((b) => b.textContent),
    naming: !document.getElementById('touch-name-field').hidden,
  }));
}

async function tapAt(page, x, y) {
  await page.touchscreen.tap(Math.round(x), Math.round(y));
}

// Where a text cell (row, column, from 1) of the screen is in the page.
async function cellCentre(page, row, column) {
  const r = await page.$eval('#screen', (c) => {
    const b = c.getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  return { x: r.x + ((column - 0.5) / 80) * r.w, y: r.y + ((row - 0.5) / 25) * r.h };
}

// Steps of a game: what a finger does, and the replay lines of the keys it gives the game.
function button(label, ...keys) {
  return {
    name: `the button ${label}`, keys,
    async act(page) {
      const box = await page.evaluate((l) => {
        const b = [...document.querySelectorAll('#touch-keys button')].find((e) => e.textContent === l);
        if (!b) return null;
        const r = b.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      }, label);
      assert.ok(box, `no button ${label}: ${JSON.stringify(await offered(page))}`);
      await tapAt(page, box.x, box.y);
    },
  };
}
function screenTap(...keys) {
  return {
    name: 'a tap on the screen', keys,
    async act(page) {
      const p = await cellCentre(page, 3, 40);
      await tapAt(page, p.x, p.y);
    },
  };
}
// A tap on a place of the screen, the middle of the game's own target (an answer's line, a
// square), given by the label the game gives it.
function targetTap(label, ...keys) {
  return {
    name: `a tap on ${label}`, keys,
    async act(page) {
      const t = await page.evaluate((l) => window.bibleQuiz.wait.targets.find((x) => x.label.startsWith(l)), label);
      assert.ok(t, `no place ${label} on the screen`);
      const p = await cellCentre(page, t.row + (t.rows - 1) / 2, t.column + (t.columns - 1) / 2);
      await tapAt(page, p.x, p.y);
    },
  };
}
// A name typed as a phone's keyboard types it: text inserted into the focused input, no keys.
function typedName(text) {
  return {
    name: `the name ${text}`, keys: [`type ${text}`],
    async act(page) {
      const field = await page.$('#touch-name');
      await field.tap();
      for (const ch of text) await page.keyboard.sendCharacter(ch);
    },
  };
}

const KEY_CODES = { Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Enter: 'Enter' };

// Plays the steps by touch and, in the replay tool, their keys from the same time of day; after
// every step but the last the canvas must equal the replay's capture, the buttons must be the
// wait's keys, and what the page pressed the keys of the step. The last step ends the program.
async function playByTouch(page, label, steps, { atBoard } = {}) {
  let boardSeen = false;
  let script = `time ${TIME}\npng 000.png\n`;
  steps.forEach((s, i) => {
    script += s.keys.map((k) => (k.startsWith('type ') ? k : `key ${k}`)).join('\n') + '\n';
    if (i < steps.length - 1) script += `png ${String(i + 1).padStart(3, '0')}.png\n`;
  });
  const r = replay(opt.replay, opt.data, script);
  assert.equal(r.status, 0, `the replay of ${label} ended ${r.status}: ${r.stderr}`);
  for (let i = 0; i < steps.length; i++) {
    await untilKeyWait(page);
    const shot = await captureScreen(page);
    const expected = readPng(path.join(r.dir, `${String(i).padStart(3, '0')}.png`));
    const what = i === 0 ? 'the first screen' : `the screen after step ${i} (${steps[i - 1].name})`;
    if (shot.hash !== sha256(expected.pixels)) {
      const file = path.join(opt.out, `${label}-${String(i).padStart(3, '0')}`);
      writePng(`${file}-page.png`, shot.pixels);
      fs.copyFileSync(path.join(r.dir, `${String(i).padStart(3, '0')}.png`), `${file}-replay.png`);
      assert.fail(`${label}: ${what} differs from the replay's, first at ` +
        `${firstDifference(shot.pixels, expected.pixels)} (both in ${file}-*.png)`);
    }
    assert.equal(expected.width * expected.height, WIDTH * HEIGHT);
    const o = await offered(page);
    assert.deepEqual(o.shown, o.wanted, `${label}: ${what}: the buttons are not the wait's keys`);
    assert.equal(o.naming, o.kind === 'name', `${label}: ${what}: the name's input at a ${o.kind} wait`);
    if (atBoard && !boardSeen && o.kind === 'board') {
      boardSeen = true;
      await atBoard(page);
    }
    const before = await page.evaluate(() => window.bibleQuizTouch.presses.length);
    await steps[i].act(page);
    const codes = steps[i].keys.flatMap((k) => (k.startsWith('type ') ? [...k.slice(5)] :
      [KEY_CODES[k] ?? (/^F\d+$/.test(k) || k === 'Insert' ? k : /^\d$/.test(k) ? `Digit${k}` : `Key${k.toUpperCase()}`)]));
    await page.waitForFunction((n) => window.bibleQuizTouch.presses.length >= n, { timeout: 10000 },
      before + codes.length);
    const pressed = await page.evaluate((n) => window.bibleQuizTouch.presses.slice(n), before);
    assert.deepEqual(pressed, codes, `${label}: step ${i + 1} (${steps[i].name}) pressed other keys`);
  }
  await page.waitForFunction(() => window.bibleQuiz.status === 'ended', { timeout: 10000 });
  log(`${label}: ${steps.length} screens identical to the replay's, every wait's buttons its keys`);
  fs.rmSync(r.dir, { recursive: true, force: true });
}

// Two players by taps: registration, moves by tapping squares, picks by tapping the box's
// square, answers by their lines and their buttons, a new round, the quit prompt declined and
// confirmed, the end.
const gameboardByTouch = [
  screenTap('Enter'), button('2 players', '2'),
  typedName('Ruth'), button('Done', 'Enter'), typedName('Boaz'), button('Done', 'Enter'),
  button('Gameboard game', '1'),
  targetTap('Old Testament 2, 200', 'Right', 'Down'), targetTap('Old Testament 2, 200', 'Insert'),
  targetTap('c)', 'c'), screenTap('Enter'), screenTap('Enter'),
  button('New round', 'F2'), targetTap('New Testament, 400', 'Up', 'Left'), button('Take this question', 'Insert'),
  button('a', 'a'), button('Continue', 'Enter'), button('Continue', 'Enter'),
  button('Right', 'Right'), targetTap('Old Testament, 100', 'Down'),
  targetTap('Old Testament, 100', 'Insert'), targetTap('b)', 'b'),
  screenTap('Enter'), screenTap('Enter'),
  button('Quit', 'F10'), button('No', 'n'), button('Quit', 'F10'), button('Yes', 'y'), screenTap('Enter'),
];
// One player, the automatic game: answers by their lines, the quit prompt, the summary.
const automaticByTouch = [
  screenTap('Enter'), button('1 player', '1'), typedName('Eve'), button('Done', 'Enter'),
  button('Automatic game', '2'),
  targetTap('a)', 'a'), screenTap('Enter'), targetTap('d)', 'd'), button('Continue', 'Enter'),
  button('Quit', 'F10'), button('Yes', 'y'), button('End', 'Enter'),
];

async function openTouch(browser, url, viewport) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`);
  });
  await page.setViewport({ ...viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await page.goto(`${url}?time=${TIME}`);
  await untilKeyWait(page);
  return { page, problems };
}

// The layout: the whole 4:3 screen in view, the buttons under it upright and beside it turned,
// nothing scrolled.
async function checkLayout(page, label, upright) {
  const l = await page.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, w: r.width, h: r.height };
    };
    return {
      screen: box('screen'), panel: box('touch-panel'), vw: innerWidth, vh: innerHeight,
      scroll: [scrollX, scrollY, document.documentElement.scrollHeight - innerHeight],
      touch: document.body.classList.contains('touch'),
    };
  });
  assert.ok(l.touch, `${label}: the page did not take itself for a touch device`);
  assert.ok(Math.abs(l.screen.w * 3 - l.screen.h * 4) < 4, `${label}: the screen is not 4:3: ${JSON.stringify(l.screen)}`);
  assert.ok(l.screen.left >= 0 && l.screen.top >= 0 && l.screen.right <= l.vw + 0.5 && l.screen.bottom <= l.vh + 0.5,
    `${label}: the screen is not whole in view: ${JSON.stringify(l)}`);
  if (upright) assert.ok(l.panel.top >= l.screen.bottom - 0.5, `${label}: the buttons are not under the screen`);
  else assert.ok(l.panel.left >= l.screen.right - 0.5, `${label}: the buttons are not beside the screen`);
  assert.deepEqual(l.scroll, [0, 0, 0], `${label}: the page scrolls`);
}

async function wholeGamesByTouch(browser, url, label, viewport, { screenshot } = {}) {
  const { page, problems } = await openTouch(browser, url, viewport);
  await checkLayout(page, label, viewport.height > viewport.width);
  // Long presses, selection and double-tap zoom are the game's, not the browser's.
  const guards = await page.evaluate(() => {
    const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    document.getElementById('screen').dispatchEvent(e);
    return { menu: e.defaultPrevented, touchAction: getComputedStyle(document.getElementById('stage')).touchAction,
      select: getComputedStyle(document.body).userSelect };
  });
  assert.deepEqual(guards, { menu: true, touchAction: 'none', select: 'none' }, `${label}: the browser's gestures are on`);
  // The picture of the layout for docs/web.md: the board, by touch.
  const picture = screenshot && (async (p) => {
    await p.screenshot({ path: path.join(opt.out, 'web-touch.png') });
    if (process.env.BQ_WEB_TOUCH_SCREENSHOT) {
      fs.copyFileSync(path.join(opt.out, 'web-touch.png'), process.env.BQ_WEB_TOUCH_SCREENSHOT);
    }
  });
  await playByTouch(page, `${label} gameboard`, gameboardByTouch, { atBoard: picture });
  await playAgain(page);
  await playByTouch(page, `${label} automatic`, automaticByTouch);
  assert.deepEqual(problems, [], `${label}: the page reported problems`);
}

async function playAgain(page) {
  const box = await page.$eval('#play-again', (b) => {
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await tapAt(page, box.x, box.y);
  await page.waitForFunction(() => window.bibleQuiz.status === 'running');
  await untilKeyWait(page);
}

const cases = {
  'touch-phone': (browser, url) =>
    wholeGamesByTouch(browser, url, 'phone', { width: 390, height: 844 }, { screenshot: true }),
  'touch-phone-landscape': (browser, url) =>
    wholeGamesByTouch(browser, url, 'phone turned', { width: 844, height: 390 }),
  'touch-tablet': (browser, url) => wholeGamesByTouch(browser, url, 'tablet', { width: 820, height: 1180 }),

  // Around the game, with the keyboard: the results after a quit at the board end on Insert;
  // Tab leaves the game for the page's controls and Shift+Tab comes back; a reload under way
  // asks first; full screen to the end, where Play again has the focus and Enter plays again.
  async 'touch-page'(browser, url) {
    const { page, problems } = await openGame(browser, url, { time: TIME });
    const keys = async (...names) => {
      for (const n of names) {
        await pressKey(page, n);
        await untilKeyWait(page).catch(() => {});
      }
    };
    await keys('Space', '1', 'E', 'v', 'e', 'Enter', '1');
    assert.equal(await page.evaluate(() => window.bibleQuiz.wait.kind), 'board');

    // Tab out and back: the game is given neither.
    const queued = await page.evaluate(() => window.bibleQuiz.keysQueued);
    await page.keyboard.press('Tab');
    const out = await page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    assert.notEqual(out, 'screen', 'Tab did not leave the game');
    assert.equal(await page.evaluate(() => window.bibleQuiz.keysQueued), queued, 'the game was given Tab');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'Shift+Tab did not come back to the game');

    // A reload in the middle of a game asks; kept, the game goes on.
    const asked = new Promise((resolve) => page.once('dialog', async (d) => {
      resolve(d.type());
      await d.dismiss();
    }));
    page.evaluate(() => location.reload()).catch(() => {});
    assert.equal(await asked, 'beforeunload', 'the reload did not ask');
    await untilKeyWait(page);
    assert.equal(await page.evaluate(() => window.bibleQuiz.games), 1, 'the game was reloaded');

    // The results after a quit at the board: Insert ends them.
    await keys('F10', 'y');
    assert.equal(await page.evaluate(() => window.bibleQuiz.wait.kind), 'anyKey');
    await pressKey(page, 'Insert');
    await page.waitForFunction(() => window.bibleQuiz.status === 'ended', { timeout: 10000 });

    // Full screen from the start to the end: the page comes back with Play again focused.
    await page.keyboard.press('Enter');  // Play again
    await untilKeyWait(page);
    await page.click('#full-screen');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    await keys('Space', '1', 'E', 'v', 'e', 'Enter', '2', 'F10', 'y');
    await pressKey(page, 'Space');
    await page.waitForFunction(() => window.bibleQuiz.status === 'ended' && document.fullscreenElement === null,
      { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'play-again');
    await page.keyboard.press('Enter');
    await untilKeyWait(page);
    assert.equal(await page.evaluate(() => window.bibleQuiz.games), 3, 'Enter on Play again did not play again');
    // A game not yet under way leaves without a question.
    let dialogs = 0;
    page.on('dialog', (d) => { dialogs++; d.dismiss(); });
    await page.reload();
    await untilKeyWait(page);
    assert.equal(dialogs, 0, 'a reload at the title asked');
    assert.deepEqual(problems, [], 'the page reported problems');
  },
};

await runNamedCase('touch_test', cases, name, opt.site);
