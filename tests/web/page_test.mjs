// The web page in a real browser: whole games played by keys, every screen compared pixel for
// pixel with the replay tool's for the same keys at the same time of day, and what only the page
// has (its own-questions control, the keys the browser must leave alone, Caps Lock and Num Lock,
// its end, offline play).
//
// Usage: node page_test.mjs CASE --site DIR --replay TOOL --data DIR --quizpack TOOL --out DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {
  HEIGHT, WIDTH, captureScreen, caseOptions, dispatchKey, firstDifference, log, openGame, pressKey,
  readPng, replay, runNamedCase, sha256, untilKeyWait, writePng,
} from './browser.mjs';

const { name, opt } = caseOptions();
const TIME = '09:00:00';


// One step of a game: a key named as in a replay script, or a key event the page makes itself
// (for the lock keys) with the replay lines that do the same.
function key(name) {
  return { replay: [`key ${name}`], press: (page) => pressKey(page, name), name };
}
function typed(text) {
  return [...text].map(key);
}

// Plays the steps in the page and, in the replay tool, the same keys from the same time of day;
// after every step but the last the page's canvas must equal the replay's capture. The last
// step ends the program.
async function playAndCompare(page, label, steps, { extraFiles = {}, endsProgram = true } = {}) {
  let script = `time ${TIME}\npng 000.png\n`;
  steps.forEach((s, i) => {
    script += `${s.replay.join('\n')}\n`;
    if (i < steps.length - 1 || !endsProgram) script += `png ${String(i + 1).padStart(3, '0')}.png\n`;
    if (i === steps.length - 2) script += 'beeps\n';
  });
  const r = replay(opt.replay, opt.data, script, { extraFiles });
  assert.equal(r.status, endsProgram ? 0 : 3, `the replay of ${label} ended ${r.status}: ${r.stderr}`);
  const expectedBeeps = endsProgram ? Number(r.stdout.trim()) : null;

  const screens = endsProgram ? steps.length : steps.length + 1;
  for (let i = 0; i < screens; i++) {
    if (i > 0) await steps[i - 1].press(page);
    const shot = await captureScreen(page);
    const expected = readPng(path.join(r.dir, `${String(i).padStart(3, '0')}.png`));
    assert.equal(expected.width * expected.height, WIDTH * HEIGHT);
    const what = i === 0 ? 'the first screen' : `the screen after step ${i} (${steps[i - 1].name})`;
    assert.equal(shot.uneven, 0, `${label}: ${what}: the canvas is not the screen enlarged by whole pixels`);
    if (shot.hash !== sha256(expected.pixels)) {
      const file = path.join(opt.out, `${label}-${String(i).padStart(3, '0')}`);
      writePng(`${file}-page.png`, shot.pixels);
      fs.copyFileSync(path.join(r.dir, `${String(i).padStart(3, '0')}.png`), `${file}-replay.png`);
      assert.fail(`${label}: ${what} differs from the replay's, first at ` +
        `${firstDifference(shot.pixels, expected.pixels)} (both in ${file}-*.png)`);
    }
  }
  log(`${label}: ${screens} screens identical to the replay's`);
  if (endsProgram) {
    const beeps = await page.evaluate(() => window.bibleQuiz.beeps);
    assert.equal(beeps, expectedBeeps, `${label}: the page beeped ${beeps} times, the replay ${expectedBeeps}`);
    await steps[steps.length - 1].press(page);
    await page.waitForFunction(() => window.bibleQuiz.status === 'ended', { timeout: 10000 });
  }
  fs.rmSync(r.dir, { recursive: true, force: true });
}

function assertNoProblems(problems, label) {
  assert.deepEqual(problems, [], `${label}: the page reported problems`);
}

async function expectEndedCleanly(page, problems, label) {
  const end = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) lit++;
    const again = document.getElementById('play-again');
    return {
      status: window.bibleQuiz.status, exitStatus: window.bibleQuiz.exitStatus, lit,
      playAgain: !again.hidden, focused: document.activeElement === again,
      said: document.getElementById('status').textContent,
    };
  });
  assert.deepEqual(end, {
    status: 'ended', exitStatus: 0, lit: 0, playAgain: true, focused: true, said: 'The game has ended.',
  }, `${label}: the page did not end as it should`);
  assertNoProblems(problems, label);
}

const cases = {
  // Two players, moves, questions right and wrong (taken with Insert, Enter and the main row's
  // 0), a wrong answer key, the journey board, a new round by F2, the quit prompt declined and then confirmed, the scoreboard, the end; then Play
  // again brings the title back.
  async gameboard(browser, url) {
    const { page, problems } = await openGame(browser, url, { time: TIME });
    const steps = [
      key('Space'), key('2'), ...typed('Ruth'), key('Enter'), ...typed('Boaz'), key('Enter'), key('1'),
      key('Down'), key('Right'), key('Insert'), key('x'), key('a'), key('Space'), key('Space'),
      key('Left'), key('Enter'), key('b'), key('Space'), key('Space'),
      key('F2'), key('Right'), key('Right'), key('0'), key('c'), key('Space'), key('Space'),
      key('F10'), key('n'), key('F10'), key('y'), key('Space'),
    ];
    // The README's picture of the page: the title, with the page's controls.
    await page.screenshot({ path: path.join(opt.out, 'web-page.png') });
    if (process.env.BQ_WEB_SCREENSHOT) fs.copyFileSync(path.join(opt.out, 'web-page.png'), process.env.BQ_WEB_SCREENSHOT);
    await playAndCompare(page, 'gameboard', steps);
    await expectEndedCleanly(page, problems, 'gameboard');

    await page.click('#play-again');
    await untilKeyWait(page);
    await playAndCompare(page, 'play again', [key('Space')], { endsProgram: false });
    assertNoProblems(problems, 'play again');
  },

  // One player, the automatic game: answers right and wrong, a key that is no answer, the quit
  // prompt, the summary, the end.
  async automatic(browser, url) {
    const { page, problems } = await openGame(browser, url, { time: TIME });
    const steps = [
      key('Space'), key('1'), ...typed('Eve'), key('Enter'), key('2'),
      key('a'), key('Space'), key('e'), key('b'), key('Space'), key('B'), key('Space'),
      key('F10'), key('y'), key('Space'),
    ];
    await playAndCompare(page, 'automatic', steps);
    await expectEndedCleanly(page, problems, 'automatic');
  },

  // The player's own question file for one category, given at the title, is asked; files that
  // are not question files are refused with a word why; the control is off once the game is on.
  // (The question studio's own tests are in studio_test.mjs.)
  async 'own-questions'(browser, url) {
    const dir = fs.mkdtempSync(path.join(opt.out, 'own-'));
    const csv = path.join(dir, 'cat2.csv');
    fs.writeFileSync(csv, [
      'level,question,a,b,c,d,answer,reference',
      '1,Who was swallowed by a great fish?,Jonah,Elijah,Amos,Hosea,a,Jonah 1:17',
      '2,Who was thrown into the den of lions?,Daniel,Shadrach,Ezra,Micah,a,Dan. 6:16',
      '3,Who led Israel across the Jordan?,Joshua,Caleb,Gideon,Samson,a,Josh. 3:17',
      '4,Who was the prophetess that judged Israel?,Deborah,Miriam,Huldah,Anna,a,Judg. 4:4',
    ].join('\n') + '\n');
    const own = path.join(dir, 'cat2.dat');
    const built = (await import('node:child_process')).spawnSync(opt.quizpack,
      ['build', '--allow-short', csv, own], { encoding: 'utf8' });
    assert.equal(built.status, 0, `quizpack build: ${built.stderr}`);
    const notes = path.join(dir, 'notes.dat');
    fs.writeFileSync(notes, 'not questions');
    const short = path.join(dir, 'cat3.dat');
    fs.writeFileSync(short, Buffer.alloc(1000));

    const { page, problems } = await openGame(browser, url, { time: TIME });
    const input = await page.$('#own-questions');
    await input.uploadFile(own, notes, short);
    await page.waitForFunction(() => window.bibleQuiz.ownQuestions.length === 1 && !window.bibleQuizStudio.state.busy);
    const said = await page.$eval('#status', (e) => e.textContent);
    assert.match(said, /^In use: your questions \(cat2\.dat for Old Testament 2\), and the game's own for the other 4 categories/, said);
    const refused = await page.evaluate(() => window.bibleQuizStudio.state.refused);
    assert.deepEqual(refused.map((r) => r.file), ['notes.dat', 'cat3.dat']);
    assert.match(refused[0].reason, /^is not a question file: 13 bytes, .*; it is text/);
    assert.match(refused[1].reason, /^is not a question file: 1000 bytes, where a question file has up to 160 records of 214 bytes/);
    await page.click('#studio-play');

    const steps = [
      key('Space'), key('1'), ...typed('Eve'), key('Enter'), key('1'),
      key('Right'), key('Insert'), key('a'), key('Space'), key('Space'),
      key('Right'), key('Insert'), key('d'), key('Space'), key('Space'),
      key('F10'), key('y'), key('Space'),
    ];
    await playAndCompare(page, 'own questions', steps, { extraFiles: { 'cat2.dat': own } });
    const off = await page.evaluate(() => document.getElementById('own-questions').disabled);
    assert.equal(off, false, 'the control is on again once the game has ended');
    await expectEndedCleanly(page, problems, 'own questions');

    // Play again keeps them.
    await page.click('#play-again');
    await untilKeyWait(page);
    await playAndCompare(page, 'own questions again', steps.slice(0, 7), {
      extraFiles: { 'cat2.dat': own }, endsProgram: false,
    });
    const during = await page.evaluate(() => document.getElementById('own-questions').disabled);
    assert.equal(during, true, 'the control is off while a game is on');
    assertNoProblems(problems, 'own questions');
  },

  // The game's keys stay the game's: the browser does nothing of its own for them (no focus
  // moved by Tab, no menu for Alt or F10), and the game gets them as the replay tool gives them.
  // Alt+Enter and the button switch full screen, and the picture stays 4:3.
  async 'browser-keys'(browser, url) {
    const { page, problems } = await openGame(browser, url, { time: TIME });
    await page.evaluate(() => {
      window.seen = [];
      window.addEventListener('keydown', (e) => window.seen.push([e.code, e.defaultPrevented]));
    });
    const area = () => page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      return { full: document.fullscreenElement?.id ?? null, w: c.width, h: c.height };
    });
    const fourByThree = (a) => Math.abs(a.w * 3 - a.h * 4) < 4;
    const before = await area();
    assert.ok(fourByThree(before), `the picture is not 4:3: ${JSON.stringify(before)}`);
    // Steps of the page alone: the game sees nothing of them, so its screen stays as it was.
    const pageOnly = (name, act) => ({ name, replay: [], press: act });
    const altEnter = async (p) => {
      await p.keyboard.down('Alt');
      await p.keyboard.press('Enter');
      await p.keyboard.up('Alt');
    };
    const steps = [
      key('Space'),
      ...['F2', 'F10', 'Up', 'Down', 'Left', 'Right', 'Backspace', 'F1', 'Esc',
        'Alt+f', 'Alt+Left'].map(key),
      pageOnly('Alt and F12', async (p) => {
        await p.keyboard.press('Alt');
        await p.keyboard.press('F12');
      }),
      pageOnly('Alt+Enter', async (p) => {
        await altEnter(p);
        // The page lays the picture out again when the stage has its new size.
        await p.waitForFunction((h) => document.fullscreenElement?.id === 'stage' &&
          document.getElementById('screen').getBoundingClientRect().height > h, {}, before.h);
        const full = await area();
        assert.ok(fourByThree(full), `full screen is not 4:3: ${JSON.stringify(full)}`);
      }),
      pageOnly('Alt+Enter again', async (p) => {
        await altEnter(p);
        await p.waitForFunction(() => document.fullscreenElement === null);
      }),
      pageOnly('the full-screen button', async (p) => {
        await p.click('#full-screen');
        await p.waitForFunction(() => document.fullscreenElement?.id === 'stage');
        await p.evaluate(() => document.exitFullscreen());
        await p.waitForFunction((h) => document.fullscreenElement === null &&
          document.getElementById('screen').getBoundingClientRect().height === h, {}, before.h);
        assert.deepEqual(await area(), before);
      }),
      key('1'),
    ];
    await playAndCompare(page, 'browser keys', steps, { endsProgram: false });
    const prevented = Object.fromEntries(await page.evaluate(() => window.seen));
    for (const code of ['Space', 'F2', 'F10', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
      'Backspace', 'F1', 'Escape', 'KeyF', 'AltLeft', 'Enter', 'Digit1']) {
      assert.equal(prevented[code], true, `the browser was left to act on ${code}`);
    }
    assert.equal(prevented.F12, false, 'F12 is the browser\'s');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keys moved the focus');
    assertNoProblems(problems, 'browser keys');
  },

  // Caps Lock and Num Lock reach the game from the events' modifier state, as the replay tool's
  // lock steps set them. The browser's automation cannot send the lock state, so these events
  // are made by the page, with the state a real keyboard's events carry.
  async locks(browser, url) {
    const { page, problems } = await openGame(browser, url, { time: TIME });
    let num = false;
    let caps = false;
    const ev = (name, code, k, { shift = false } = {}) => ({
      name, replay: [`key ${name}`],
      press: (p) => dispatchKey(p, { code, key: k, shift, numLock: num, capsLock: caps }),
    });
    const lock = (which, on) => ({
      name: `${which} ${on ? 'on' : 'off'}`, replay: [`lock ${which} ${on ? 'on' : 'off'}`],
      press: () => {
        if (which === 'NumLock') num = on;
        else caps = on;
      },
    });
    // A lock step alone changes no screen: it goes with the key after it.
    const withLock = (l, k) => ({
      name: `${l.name}, ${k.name}`, replay: [...l.replay, ...k.replay],
      press: async (p) => { await l.press(p); await k.press(p); },
    });
    const steps = [
      key('Space'),
      ev('KP2', 'Numpad2', 'ArrowDown'),
      withLock(lock('NumLock', true), ev('KP2', 'Numpad2', '2')),
      ev('R', 'KeyR', 'R', { shift: true }), ev('u', 'KeyU', 'u'), ev('t', 'KeyT', 't'), ev('h', 'KeyH', 'h'),
      ev('Enter', 'Enter', 'Enter'),
      ev('B', 'KeyB', 'B', { shift: true }), ev('o', 'KeyO', 'o'), ev('Enter', 'Enter', 'Enter'),
      ev('1', 'Digit1', '1'),
      withLock(lock('CapsLock', true), ev('Insert', 'Insert', 'Insert')),
      withLock(lock('NumLock', false), ev('KP6', 'Numpad6', 'ArrowRight')),
      ev('Insert', 'Insert', 'Insert'),
      withLock(lock('CapsLock', false), ev('Insert', 'Insert', 'Insert')),
      ev('a', 'KeyA', 'a'), ev('Space', 'Space', ' '), ev('Space', 'Space', ' '),
      ev('F10', 'F10', 'F10'), ev('y', 'KeyY', 'y'), ev('Space', 'Space', ' '),
    ];
    await playAndCompare(page, 'locks', steps);
    await expectEndedCleanly(page, problems, 'locks');
  },

  // Once loaded, the page plays with the server gone: the service worker answers, the manifest
  // and its icons are there for installing it as an app.
  async offline(browser, url, server) {
    const { page, problems } = await openGame(browser, url, { time: TIME });
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await server.stop();
    await page.reload();
    await untilKeyWait(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'no service worker answers');
    const manifest = await page.evaluate(async () => {
      const m = await (await fetch('bible-quiz.webmanifest')).json();
      const icons = await Promise.all(m.icons.map(async (i) => {
        const img = new Image();
        img.src = i.src;
        await img.decode();
        return `${img.naturalWidth}x${img.naturalHeight}` === i.sizes;
      }));
      return { name: m.name, display: m.display, icons };
    });
    assert.deepEqual(manifest, { name: 'Bible Quiz', display: 'standalone', icons: [true, true] });
    await playAndCompare(page, 'offline', [key('Space'), key('1'), ...typed('Eve'), key('Enter')],
      { endsProgram: false });
    assertNoProblems(problems.filter((p) => !/ERR_CONNECTION_REFUSED/.test(p)), 'offline');
  },
};

await runNamedCase('page_test', cases, name, opt.site);
