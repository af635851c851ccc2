// The web page's figures, measured in Debian's Chromium (headless, software drawing) against the
// site served on 127.0.0.1, written as the last section of docs/performance.md.
//
// Usage: node perf.mjs --site DIR [--doc docs/performance.md]   (without --doc: to stdout)
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import zlib from 'node:zlib';

import { launch, openGame, pressKey, runCase, serve, untilKeyWait } from './browser.mjs';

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

// Load to the title's first frame: from the start of the page's navigation to the first picture
// drawn, a first visit (a profile of its own, nothing cached) and a visit again (from the
// service worker's cache).
async function loadTimes(browser, url, n) {
  const first = [];
  const again = [];
  for (let i = 0; i < n; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    for (const into of [first, again]) {
      await page.goto(`${url}?time=${TIME}`);
      await page.waitForFunction(() => window.bibleQuiz.firstFrameAt !== null, { polling: 5 });
      into.push(await page.evaluate(() => window.bibleQuiz.firstFrameAt));
      await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    }
    await context.close();
  }
  return { first: median(first), again: median(again) };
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
  const blinking = await page.evaluate(() => window.bibleQuiz.blinking);
  return { renderer: share('renderer'), gpu: share('GPU'), browser: share('browser'), blinking };
}

async function keyToCanvas(page, keys) {
  const canvas = [];
  const painted = [];
  for (const k of keys) {
    await untilKeyWait(page);
    const waiting = page.evaluate(() => new Promise((resolve) => {
      const s = window.bibleQuiz;
      const f0 = s.frames;
      let pressed = null;
      window.addEventListener('keydown', (e) => { pressed = e.timeStamp; }, { once: true, capture: true });
      const look = () => {
        // The first frame to begin after the canvas changed puts it on the screen.
        if (s.frames > f0 && pressed !== null) {
          resolve({ canvas: s.lastFrameAt - pressed, painted: performance.now() - pressed });
        } else {
          requestAnimationFrame(look);
        }
      };
      requestAnimationFrame(look);
    }));
    await new Promise((r) => setTimeout(r, 30));
    await pressKey(page, k);
    const t = await waiting;
    canvas.push(t.canvas);
    painted.push(t.painted);
  }
  return { canvas: median(canvas), canvasMax: Math.max(...canvas), painted: median(painted), n: keys.length };
}

async function measure() {
  const server = await serve(opt.site);
  const chromium = await launch();
  try {
    const size = siteSize(opt.site);
    const load = await loadTimes(chromium.browser, server.url, 10);
    const cdp = await chromium.browser.target().createCDPSession();
    const version = await chromium.browser.version();

    const { page } = await openGame(chromium.browser, server.url, { time: TIME });
    const cpu = {};
    // After loading, the browser compiles the game's code again for speed, in the background,
    // and the service worker stores the site: the title is measured once that is done.
    cpu.title = await cpuOver(cdp, page, CPU_SECONDS, 8000);
    // The page's first key, which once had to wait for the sound device.
    const firstKey = await keyToCanvas(page, ['Space']);
    await pressKey(page, '1');
    await untilKeyWait(page);
    cpu.name = await cpuOver(cdp, page, CPU_SECONDS);
    for (const k of ['E', 'v', 'e', 'Enter', '1']) await pressKey(page, k);
    await untilKeyWait(page);
    cpu.board = await cpuOver(cdp, page, CPU_SECONDS);
    const keys = await keyToCanvas(page, Array.from({ length: 30 }, (_, i) => (i % 2 ? 'Left' : 'Right')));
    await pressKey(page, 'Insert');
    await untilKeyWait(page);
    cpu.question = await cpuOver(cdp, page, CPU_SECONDS);
    await pressKey(page, 'a');
    await pressKey(page, 'Space');
    await untilKeyWait(page);
    cpu.journey = await cpuOver(cdp, page, CPU_SECONDS);
    await pressKey(page, 'Space');
    await untilKeyWait(page);
    await pressKey(page, 'F10');
    await pressKey(page, 'y');
    await untilKeyWait(page);
    cpu.results = await cpuOver(cdp, page, CPU_SECONDS);
    return { size, load, cpu, keys, firstKey, version };
  } finally {
    await chromium.close();
    await server.stop();
  }
}

function section(f) {
  const pct = (x) => `${x.toFixed(2)} %`;
  const waits = [
    ['the title picture', f.cpu.title], ['a name being typed (the cursor blinks)', f.cpu.name],
    ['the gameboard', f.cpu.board], ['a question', f.cpu.question],
    ['the journey board', f.cpu.journey], ['the scoreboard', f.cpu.results],
  ];
  const ok = (x, target) => (x < target ? 'yes' : '**no**');
  return `## The web page

Measured by \`make perf-web\` (\`tests/web/perf.mjs\`) in ${f.version.replace('HeadlessChrome', 'Chromium')},
headless with software drawing (\`--disable-gpu\`), on this machine, against the site served by
\`make serve-web\` on 127.0.0.1.

| figure | measured | target | met |
|---|---|---|---|
| the site as served, compressed (gzip -9 of every file; brotli ${kb(f.size.brotli)}) | ${kb(f.size.gzip)} (${kb(f.size.raw)} raw, of it the game's WebAssembly ${kb(f.size.wasm)}) | under 1.5 MB | ${ok(f.size.gzip, 1.5 * 1024 * 1024)} |
| load to the title's first frame, first visit (median of 10) | ${ms(f.load.first)} | under 1 s | ${ok(f.load.first, 1000)} |
| load to the title's first frame, from the page's own cache | ${ms(f.load.again)} | under 1 s | ${ok(f.load.again, 1000)} |
| renderer CPU at the gameboard, over ${CPU_SECONDS} s | ${pct(f.cpu.board.renderer)} of a core | under ${f.cpu.board.blinking ? 2 : 1} % | ${ok(f.cpu.board.renderer, f.cpu.board.blinking ? 2 : 1)} |
| renderer CPU at a question, over ${CPU_SECONDS} s | ${pct(f.cpu.question.renderer)} of a core | under ${f.cpu.question.blinking ? 2 : 1} % | ${ok(f.cpu.question.renderer, f.cpu.question.blinking ? 2 : 1)} |
| key to changed canvas (median of ${f.keys.n} moves of the double box; slowest ${ms(f.keys.canvasMax)}) | ${ms(f.keys.canvas)} | within a frame, 16.7 ms | ${ok(f.keys.canvas, 16.7)} |
| the first key (title to registration) to changed canvas | ${ms(f.firstKey.canvas)} | within 2x the moves' median, ${ms(2 * f.keys.canvas)} | ${ok(f.firstKey.canvas, 2 * f.keys.canvas)} |

At every kind of wait, over ${CPU_SECONDS} s, in % of one core:

| wait | something blinks | renderer | GPU process | browser |
|---|---|---|---|---|
${waits.map(([w, c]) => `| ${w} | ${c.blinking ? 'yes' : 'no'} | ${pct(c.renderer)} | ${pct(c.gpu)} | ${pct(c.browser)} |`).join('\n')}

The page sleeps while the game waits: no animation loop runs, a timer wakes it only for the next
blink phase or the end of a delay, and a key wakes it at once. Key to changed canvas runs from the
key's event to the end of drawing the new picture into the canvas; the browser puts it on the
screen in the frame that begins next (median ${ms(f.keys.painted)} from the key to its start).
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
