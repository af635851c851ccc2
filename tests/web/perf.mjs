// The web page's figures, measured in Debian's Chromium (headless, software drawing) against the
// site served on 127.0.0.1, written as the last section of docs/performance.md.
//
// Usage: node perf.mjs --site DIR [--doc docs/performance.md]   (without --doc: to stdout)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import zlib from 'node:zlib';

import {
  launch, openGame, pressKey, runCase, serve, sourceDir, tempDir, untilKeyWait,
} from './browser.mjs';

const { values: opt } = parseArgs({ options: { site: { type: 'string' }, doc: { type: 'string' } } });
const TIME = '09:00:00';
const CPU_SECONDS = 10;

function siteFiles(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => (e.isDirectory()
    ? siteFiles(path.join(dir, e.name), `${prefix}${e.name}/`)
    : [{ name: `${prefix}${e.name}`, bytes: fs.readFileSync(path.join(dir, e.name)) }]));
}

function siteSize(dir) {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const f of siteFiles(dir)) {
    raw += f.bytes.length;
    gzip += zlib.gzipSync(f.bytes, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(f.bytes).length;
  }
  return { raw, gzip, brotli, wasm: fs.statSync(path.join(dir, 'bible-quiz.wasm')).size };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const ms = (n) => `${n.toFixed(1)} ms`;

// The game's site and the floor (bench/web-floor, the least a canvas page can do) served together
// by the site's own server, the floor in a folder of its own.
function servedTree() {
  const dir = tempDir('bq-perf-site-');
  fs.cpSync(opt.site, dir, { recursive: true });
  fs.cpSync(path.join(sourceDir, 'bench/web-floor'), path.join(dir, 'web-floor'), { recursive: true });
  return dir;
}

// Load to the first frame: from the start of the page's navigation to the first picture drawn, a
// first visit (a profile of its own, nothing cached) and a visit again (the game from its service
// worker's cache, the floor from the browser's). Game and floor take turns, so both meet the same
// load.
async function loadTimes(browser, url, floorUrl, n) {
  const t = { game: { first: [], again: [], steps: [] }, floor: { first: [], again: [], steps: [] } };
  // Where a first visit's time went: the HTML arrived, the page's own scripts ran (the
  // document parsed), every file asked for before the first frame arrived, and how many.
  const steps = (s) => {
    const nav = performance.getEntriesByType('navigation')[0];
    const before = performance.getEntriesByType('resource').filter((e) => e.startTime < window[s].firstFrameAt);
    return { html: nav.responseEnd, parsed: nav.domContentLoadedEventStart,
      files: Math.max(0, ...before.map((e) => e.responseEnd)), requests: before.length + 1 };
  };
  const visit = async (into, address, state, settle) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    for (const list of [into.first, into.again]) {
      await page.goto(address);
      await page.waitForFunction((s) => window[s]?.firstFrameAt != null, { polling: 5 }, state);
      list.push(await page.evaluate((s) => window[s].firstFrameAt, state));
      if (list === into.first) into.steps.push(await page.evaluate(steps, state));
      await page.evaluate(settle);
    }
    await context.close();
  };
  for (let i = 0; i < n; i++) {
    await visit(t.game, `${url}?time=${TIME}`, 'bibleQuiz', async () => { await navigator.serviceWorker.ready; });
    await visit(t.floor, floorUrl, 'canvasFloor', () => {});
  }
  const m = (xs) => ({ median: median(xs), min: Math.min(...xs), max: Math.max(...xs) });
  const stepsOf = (list) => Object.fromEntries(Object.keys(list[0]).map((k) => [k, median(list.map((x) => x[k]))]));
  return {
    game: { first: m(t.game.first), again: m(t.game.again), steps: stepsOf(t.game.steps) },
    floor: { first: m(t.floor.first), again: m(t.floor.again), steps: stepsOf(t.floor.steps) },
  };
}

// The game's first key (title to registration), a few seconds after its title came, as a
// player's would, on n visits again (the site from the service worker's cache).
async function firstKeys(browser, url, n) {
  const times = [];
  for (let i = 0; i < n; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    for (const visit of ['first', 'again']) {
      await page.goto(`${url}?time=${TIME}`);
      await page.waitForFunction(() => window.bibleQuiz?.firstFrameAt != null, { polling: 5 });
      if (visit === 'first') await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    }
    await new Promise((r) => setTimeout(r, 2000));
    await untilKeyWait(page);
    times.push((await keyToCanvas(page, 'Space', 'bibleQuiz')).canvas);
    await context.close();
  }
  return { median: median(times), min: Math.min(...times), max: Math.max(...times) };
}

// CPU time of Chromium's processes by kind, in seconds, from the browser itself.
async function cpuByKind(cdp) {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const by = {};
  for (const p of processInfo) by[p.type] = (by[p.type] || 0) + p.cpuTime;
  return by;
}

async function cpuOver(cdp, page, seconds, settleMs = 1500) {
  // What the last key set going settles first.
  await new Promise((r) => setTimeout(r, settleMs));
  const before = await cpuByKind(cdp);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const after = await cpuByKind(cdp);
  const share = (kind) => (((after[kind] || 0) - (before[kind] || 0)) / seconds) * 100;
  const blinking = await page.evaluate(() => window.bibleQuiz?.blinking ?? false);
  return { renderer: share('renderer'), gpu: share('GPU'), browser: share('browser'), blinking };
}

// One key, from its event to the end of drawing what it changed into the canvas (the first frame
// the page draws after it), and to the start of the browser's next frame, which puts it on the
// screen. state names the page's figures (frames, lastFrameAt).
async function keyToCanvas(page, key, state) {
  const waiting = page.evaluate((name) => new Promise((resolve) => {
    const s = window[name];
    let pressed = null;
    let framesAtKey = 0;
    window.addEventListener('keydown', (e) => {
      pressed = e.timeStamp;
      framesAtKey = s.frames;
    }, { once: true, capture: true });
    const look = () => {
      if (pressed !== null && s.frames > framesAtKey) {
        resolve({ canvas: s.lastFrameAt - pressed, painted: performance.now() - pressed });
      } else {
        requestAnimationFrame(look);
      }
    };
    requestAnimationFrame(look);
  }), state);
  // Keys fall anywhere in the page's timers and the browser's frames.
  await new Promise((r) => setTimeout(r, 20 + Math.random() * 40));
  await pressKey(page, key);
  return waiting;
}

function keyFigures(times) {
  const canvas = times.map((t) => t.canvas);
  return {
    canvas: median(canvas), canvasMax: Math.max(...canvas), n: times.length,
    painted: median(times.map((t) => t.painted)),
  };
}

// The floor, in a context of its own (the game's service worker does not serve it), at the size
// of the game's screen. Its keys take turns with the game's, so that both meet the same load.
async function openFloor(browser, floorUrl, size) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${floorUrl}?width=${size.width}&height=${size.height}`);
  await page.waitForFunction(() => window.canvasFloor?.firstFrameAt != null, { polling: 5 });
  const times = [];
  return {
    times,
    async key() {
      await page.bringToFront();
      times.push(await keyToCanvas(page, 'Space', 'canvasFloor'));
    },
    // Its CPU asleep between keys, once the game's page is closed.
    async idle(cdp) {
      const cpu = await cpuOver(cdp, page, CPU_SECONDS);
      await context.close();
      return cpu;
    },
  };
}

// A gameboard game, as the window's benchmark plays it (bench/window_bench.cpp): every key with
// what it does, the screens' waits where the page's CPU is measured.
function gameboardGame() {
  const k = [['Space', 'title to registration', 'name'], ['1', 'number of players to name', 'name']];
  for (const l of ['a', 'n', 'x', 'y', 'z', 'e', 's']) k.push([l, 'letter of a name']);
  for (let i = 0; i < 4; i++) k.push(['Backspace', 'backspace in a name']);
  k.push(['Enter', 'name to game choice'], ['1', 'game choice to board', 'board']);
  for (const a of ['Right', 'Down', 'Left', 'Up']) for (let i = 0; i < 4; i++) k.push([a, 'board cursor']);
  for (let i = 0; i < 4; i++) k.push(['F10', 'board to quit prompt'], ['n', 'quit prompt (n) to board']);
  for (let i = 0; i < 5; i++) {
    k.push(['Right', 'board cursor'], ['Insert', 'board to question', i ? null : 'question'],
      ['a', 'answer to feedback'], ['Space', 'feedback to journey board', i ? null : 'journey'],
      ['Space', 'journey board to board']);
  }
  k.push(['F2', 'board new round (F2)'], ['F2', 'board new round (F2)']);
  k.push(['F10', 'board to quit prompt'], ['y', 'quit prompt (y) to results', 'results']);
  return k.map(([key, label, cpuAt]) => ({ key, label, cpuAt }));
}

// The game's keys that change the whole screen, as the window's figures take them.
const WHOLE_SCREEN = new Set(['title to registration', 'game choice to board', 'board to question',
  'feedback to journey board', 'journey board to board', 'board new round (F2)',
  'quit prompt (y) to results']);

async function measureGame(browser, cdp, url, floorUrl) {
  const { page } = await openGame(browser, url, { time: TIME });
  const size = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    return { width: r.width, height: r.height, canvas: `${c.width}x${c.height}` };
  });
  const floor = await openFloor(browser, floorUrl, size);
  const gameKey = async (key) => {
    await page.bringToFront();
    await untilKeyWait(page);
    const t = await keyToCanvas(page, key, 'bibleQuiz');
    await floor.key();
    return t;
  };
  const cpu = {};
  // After loading, the browser compiles the game's code again for speed, in the background,
  // and the service worker stores the site: the title is measured once that is done.
  await page.bringToFront();
  cpu.title = await cpuOver(cdp, page, CPU_SECONDS, 8000);
  const keys = [];
  let moves = null;
  for (const step of gameboardGame()) {
    keys.push({ ...step, ...(await gameKey(step.key)) });
    if (!step.cpuAt) continue;
    await untilKeyWait(page);
    cpu[step.cpuAt] = await cpuOver(cdp, page, CPU_SECONDS);
    if (step.cpuAt !== 'board') continue;
    // Thirty moves of the double box there and back, the figure the page was first judged by.
    const times = [];
    for (let i = 0; i < 30; i++) times.push(await gameKey(i % 2 ? 'Left' : 'Right'));
    moves = keyFigures(times);
  }
  await page.close();
  const floorCpu = await floor.idle(cdp);
  return { game: { size, cpu, keys, moves }, floor: { keys: keyFigures(floor.times), cpu: floorCpu } };
}

async function measure() {
  const tree = servedTree();
  const server = await serve(tree);
  const chromium = await launch();
  try {
    const size = siteSize(opt.site);
    const floorUrl = `${server.url}web-floor/`;
    const load = await loadTimes(chromium.browser, server.url, floorUrl, 10);
    const cdp = await chromium.browser.target().createCDPSession();
    const version = await chromium.browser.version();
    const { game, floor } = await measureGame(chromium.browser, cdp, server.url, floorUrl);
    const firstKey = await firstKeys(chromium.browser, server.url, 10);
    // The same with WebAssembly compiled whole before it runs, where V8 compiles each function
    // at its first call: what of the first key is that compiling.
    const eager = await launch({ extraArgs: ['--js-flags=--no-wasm-lazy-compilation'] });
    const eagerFirstKey = await firstKeys(eager.browser, server.url, 10);
    await eager.close();
    return { size, load, game, floor, firstKey, eagerFirstKey, version };
  } finally {
    await chromium.close();
    await server.stop();
    fs.rmSync(tree, { recursive: true, force: true });
  }
}

function byLabel(keys) {
  const by = new Map();
  for (const k of keys) by.set(k.label, [...(by.get(k.label) || []), k.canvas]);
  return [...by].map(([label, xs]) => ({ label, n: xs.length, median: median(xs), max: Math.max(...xs) }));
}

function section(f) {
  const pct = (x) => `${x.toFixed(2)} %`;
  const ratio = (a, b) => (a / b).toFixed(2);
  const met = (x, limit) => (x <= limit ? 'met' : '**missed**');
  const { game, floor, load } = f;
  const all = game.keys.map((k) => k.canvas);
  const whole = game.keys.filter((k) => WHOLE_SCREEN.has(k.label)).map((k) => k.canvas);
  const everyKey = median(all);
  const first = f.firstKey.median;
  const moves = game.moves;
  const fk = floor.keys;
  const waits = [
    ['the title picture', game.cpu.title], ['a name being typed (the cursor blinks)', game.cpu.name],
    ['the gameboard', game.cpu.board], ['a question', game.cpu.question],
    ['the journey board', game.cpu.journey], ['the scoreboard', game.cpu.results],
  ];
  const span = (x) => `${ms(x.median)} (${x.min.toFixed(0)}-${x.max.toFixed(0)})`;
  const quiet = waits.filter(([, c]) => !c.blinking).map(([, c]) => c.renderer);
  const rows = [
    ['key to changed canvas, a move of the double box (median of 30; slowest)',
      `${ms(moves.canvas)}; ${ms(moves.canvasMax)}`, `${ms(fk.canvas)}; ${ms(fk.canvasMax)}`,
      ratio(moves.canvas, fk.canvas), `within 1.5x: ${met(moves.canvas, 1.5 * fk.canvas)}`],
    [`key to changed canvas, every key of a gameboard game (median of ${all.length}; slowest)`,
      `${ms(everyKey)}; ${ms(Math.max(...all))}`, `${ms(fk.canvas)}; ${ms(fk.canvasMax)}`,
      ratio(everyKey, fk.canvas), `within 1.5x: ${met(everyKey, 1.5 * fk.canvas)}`],
    [`key to changed canvas, the keys that change the whole screen (median of ${whole.length}; slowest)`,
      `${ms(median(whole))}; ${ms(Math.max(...whole))}`, `${ms(fk.canvas)}; ${ms(fk.canvasMax)}`,
      ratio(median(whole), fk.canvas), `within 1.5x: ${met(median(whole), 1.5 * fk.canvas)}`],
    [`the first key (title to registration), median of 10 visits (${f.firstKey.min.toFixed(1)}-${f.firstKey.max.toFixed(1)}), against the median of every key`, ms(first),
      ms(everyKey), ratio(first, everyKey), `within 2x: ${met(first, 2 * everyKey)}`],
    ['load to the first frame, first visit (median of 10, with the range)', span(load.game.first),
      span(load.floor.first), ratio(load.game.first.median, load.floor.first.median),
      `within 2x: ${met(load.game.first.median, 2 * load.floor.first.median)}`],
    ['load to the first frame, a visit again (median of 10, with the range)', span(load.game.again),
      span(load.floor.again), ratio(load.game.again.median, load.floor.again.median),
      `within 2x: ${met(load.game.again.median, 2 * load.floor.again.median)}`],
    [`renderer CPU at the waits where nothing blinks, over ${CPU_SECONDS} s (the highest)`,
      pct(Math.max(...quiet)), pct(floor.cpu.renderer), '',
      `under 1 %: ${met(Math.max(...quiet), 1)}`],
  ];
  const missed = [];
  if (moves.canvas > 1.5 * fk.canvas || everyKey > 1.5 * fk.canvas || median(whole) > 1.5 * fk.canvas) {
    missed.push(`Missed, key to changed canvas: the floor answers a key by filling 640x350 pixels and
putting them, which the browser enlarges only when it composites the page. A key of the game first
runs the game's own code in WebAssembly (the key taken through the emulated keyboard, the screen's
drawing into the emulated PC), renders the rows it changed and enlarges them by whole pixels into
the ${game.size.canvas} canvas, which keeps the pixels sharp at any size; the keys that change the
whole screen do all of that for all 350 rows. Everything after the drawing (the screen's text for
screen readers, the announcement, the touch buttons) waits for a task of its own.`);
  }
  if (first > 2 * everyKey) {
    missed.push(`Missed, the first key: it is the first to run the code of registration, and V8
compiles each function of the game's WebAssembly at its first call. With that code compiled
before it runs (\`--js-flags=--no-wasm-lazy-compilation\`, which no page can ask for), the same
key took ${ms(f.eagerFirstKey.median)} (${f.eagerFirstKey.min.toFixed(1)}-${f.eagerFirstKey.max.toFixed(1)}, 10 visits), ${ratio(f.eagerFirstKey.median, everyKey)}x the
median key. It also changes the whole screen, whose keys take ${ms(median(whole))} (median).`);
  }
  const ls = load.game.steps;
  const lf = load.floor.steps;
  if (load.game.first.median > 2 * load.floor.first.median || load.game.again.median > 2 * load.floor.again.median) {
    missed.push(`Missed, the first frame: the floor is ${lf.requests} requests in two round trips
(its HTML at ${ms(lf.html)}, its script run by ${ms(lf.parsed)}). The game's first frame needs
${ls.requests}: its HTML (at ${ms(ls.html)}), then its styles and scripts, its WebAssembly and
the title's files, asked for together by the page's first script (all of them there at
${ms(ls.files)}, the page's scripts run by ${ms(ls.parsed)}: between the two the browser lays out
the page's text for the first time, its fonts with it, and runs the scripts), then the
WebAssembly instantiated, the game started and the title drawn (medians of the first visits). The server is Python's, one
thread a request, on a machine whose load was ${os.loadavg().map((x) => x.toFixed(1)).join(', ')}
at the end; the browser opens at most six connections to it.`);
  }
  return `## The web page

Measured by \`make perf-web\` (\`tests/web/perf.mjs\`) in ${f.version.replace('HeadlessChrome', 'Chromium')},
headless with software drawing (\`--disable-gpu\`), on this machine, against the site served by
\`make serve-web\` on 127.0.0.1. The floor is the least a canvas page can do
(\`bench/web-floor\`), served by the same server in the same run: a 640x350 canvas shown at the
size of the game's (${game.size.width.toFixed(0)}x${game.size.height.toFixed(0)} CSS pixels here), a first frame drawn as
it loads, and every key answered by filling the whole picture with a new colour and putting it
into the canvas.

The site as served, compressed (gzip -9 of every file): ${kb(f.size.gzip)} (brotli ${kb(f.size.brotli)}; ${kb(f.size.raw)} raw, of
it the game's WebAssembly ${kb(f.size.wasm)}); target under 1.5 MB: ${met(f.size.gzip, 1.5 * 1024 * 1024)}.

| figure | game | floor | ratio | target |
|---|---|---|---|---|
${rows.map((r) => `| ${r.join(' | ')} |`).join('\n')}

The floor's keys take turns with the game's (one after each, ${fk.n} in all), so that both meet
the same load.

${missed.join('\n\n')}

The game's keys by kind:

| key | keys | median | slowest |
|---|---|---|---|
${byLabel(game.keys).map((k) => `| ${k.label} | ${k.n} | ${ms(k.median)} | ${ms(k.max)} |`).join('\n')}

At every kind of wait, over ${CPU_SECONDS} s, in % of one core (the floor: asleep between keys):

| wait | something blinks | renderer | GPU process | browser |
|---|---|---|---|---|
${waits.map(([w, c]) => `| ${w} | ${c.blinking ? 'yes' : 'no'} | ${pct(c.renderer)} | ${pct(c.gpu)} | ${pct(c.browser)} |`).join('\n')}
| the floor, between keys | no | ${pct(floor.cpu.renderer)} | ${pct(floor.cpu.gpu)} | ${pct(floor.cpu.browser)} |

The page sleeps while the game waits: no animation loop runs, a timer wakes it only for the next
blink phase or the end of a delay, and a key wakes it at once. Key to changed canvas runs from the
key's event to the end of drawing the new picture into the canvas; the browser puts it on the
screen in the frame that begins next (the moves: median ${ms(moves.painted)} from the key to its start; the
floor's ${ms(fk.painted)}).
The renderer's figure includes the page's compositor; with a graphics card, scaling moves to the
GPU process. In the first seconds after loading, the browser compiles the game's code once more
for speed, in the background, and the service worker stores the site for offline play; the title
is measured after that (8 s after it shows). The machine is shared, so the CPU figures vary by a
few tenths of a per cent from run to run.
`;
}

await runCase(async () => {
  const figures = await measure();
  const text = section(figures);
  if (!opt.doc) {
    process.stdout.write(text);
  } else {
    const doc = fs.existsSync(opt.doc) ? fs.readFileSync(opt.doc, 'utf8') : '';
    const at = doc.indexOf('\n## The web page\n');
    const kept = at >= 0 ? doc.slice(0, at + 1) : `${doc.replace(/\n*$/, '')}\n\n`;
    fs.writeFileSync(opt.doc, `${kept}${text}`);
    process.stdout.write(`perf-web: the figures are in ${opt.doc}\n`);
  }
});
