// The web page in Debian's Chromium, headless, driven by puppeteer-core, against the site served
// on 127.0.0.1: what the page tests and the page's performance figures share.
import { spawn, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

export const WIDTH = 640;
export const HEIGHT = 350;
const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '../..');

export function chromiumPath() {
  return process.env.CHROMIUM || '/usr/bin/chromium';
}

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Whatever a run has started (servers, Chromium), stopped in the reverse order however it ends:
// at the end of runCase, on a signal, and, should the process die at once, by the processes
// themselves (the server ends when its stdin closes, Chromium when its DevTools pipe does).
const running = new Set();
const children = new Set();
process.on('exit', () => {
  for (const child of children) child.kill('SIGKILL');
});

async function stopAll() {
  for (const stop of [...running].reverse()) {
    running.delete(stop);
    await stop().catch(() => {});
  }
}

// Why a case cannot run here: the case is skipped (ctest's skip status), not failed.
export class Skip extends Error {}
export const SKIP_STATUS = 77;

// Runs one case with whatever it starts stopped afterwards; a Skip ends it with the skip status
// and its reason, any other error fails it.
export async function runCase(body) {
  const onSignal = (signal) => {
    stopAll().finally(() => process.exit(128 + os.constants.signals[signal]));
  };
  const signals = ['SIGINT', 'SIGTERM', 'SIGHUP'];
  for (const s of signals) process.once(s, onSignal);
  try {
    await body();
  } catch (err) {
    if (!(err instanceof Skip)) throw err;
    process.stdout.write(`skipped: ${err.message}\n`);
    process.exitCode = SKIP_STATUS;
  } finally {
    await stopAll();
    for (const s of signals) process.off(s, onSignal);
  }
}

// Ends a child process: given graceMs to end by itself, then asked, then killed if it does not
// go within a second.
function endProcess(child, graceMs = 0) {
  children.delete(child);
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  const ended = new Promise((resolve) => child.once('exit', resolve));
  const ask = setTimeout(() => child.kill('SIGTERM'), graceMs);
  const hard = setTimeout(() => child.kill('SIGKILL'), graceMs + 1000);
  return ended.finally(() => {
    clearTimeout(ask);
    clearTimeout(hard);
  });
}

// The site served by the project's own server, as `make serve-web` serves it (with the caching
// headers a test asks for: see web/serve.py).
export async function serve(siteDir, { cache } = {}) {
  const args = [path.join(sourceDir, 'web/serve.py'), siteDir, '0', '--quiet', '--until-stdin-closes'];
  if (cache) args.push(`--cache=${cache}`);
  const server = spawn('python3', args, { stdio: ['pipe', 'pipe', 'inherit'] });
  const stop = () => endProcess(server);
  running.add(stop);
  children.add(server);
  const lines = readline.createInterface({ input: server.stdout });
  const url = await new Promise((resolve, reject) => {
    lines.once('line', resolve);
    server.once('error', reject);
    server.once('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  return {
    url,
    async stop() {
      running.delete(stop);
      await stop();
    },
  };
}

// How long Chromium may take to start before the tests give up on it.
const LAUNCH_TIMEOUT_MS = 15000;

// DevTools over the pipe Chromium reads on fd 3 and writes on fd 4, messages ended by NUL: the
// browser ends by itself when the pipe closes, whatever becomes of this process.
class PipeTransport {
  constructor(toBrowser, fromBrowser) {
    this.toBrowser = toBrowser;
    let pending = '';
    fromBrowser.setEncoding('utf8');
    fromBrowser.on('data', (chunk) => {
      const messages = (pending + chunk).split('\0');
      pending = messages.pop();
      for (const m of messages) this.onmessage?.(m);
    });
    fromBrowser.on('close', () => this.onclose?.());
    fromBrowser.on('error', () => {});
    toBrowser.on('error', () => {});
  }

  send(message) {
    this.toBrowser.write(`${message}\0`);
  }

  close() {
    this.toBrowser.end();
  }
}

// Chromium with nothing of its own going on: no network of its own, no first-run pages, a
// profile of its own that is thrown away after (extraArgs: flags of a measurement's own). One
// that ends or does not answer within seconds makes a Skip, with what it said.
export async function launch({ viewport = { width: 1024, height: 800 }, extraArgs = [] } = {}) {
  const profile = tempDir('bq-chromium-');
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, `--window-size=${viewport.width},${viewport.height}`,
    '--remote-debugging-pipe'];
  // A container's small /dev/shm would crash the renderer; /tmp serves as well.
  args.push('--disable-dev-shm-usage');
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs, 'about:blank');
  const child = spawn(chromiumPath(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  children.add(child);
  let said = '';
  child.stderr.on('data', (d) => { said = (said + d).slice(-4000); });
  const close = async (browser) => {
    if (browser) await Promise.race([browser.close(), new Promise((r) => setTimeout(r, 5000))]).catch(() => {});
    await endProcess(child, browser ? 5000 : 0);
    fs.rmSync(profile, { recursive: true, force: true });
  };
  let timer;
  const ended = new Promise((_, reject) => {
    child.once('error', reject);
    child.once('exit', (code, signal) => reject(new Error(`it ended (${signal || `status ${code}`})`)));
  });
  ended.catch(() => {});
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no answer within ${LAUNCH_TIMEOUT_MS / 1000} s`)),
      LAUNCH_TIMEOUT_MS);
  });
  let browser;
  try {
    const transport = new PipeTransport(child.stdio[3], child.stdio[4]);
    browser = await Promise.race([puppeteer.connect({ transport, defaultViewport: viewport }), ended, late]);
  } catch (err) {
    await close(null);
    const last = said.trim().split('\n').pop();
    throw new Skip(`Chromium (${chromiumPath()}) cannot start: ${err.message}${last ? `: ${last}` : ''}`);
  } finally {
    clearTimeout(timer);
  }
  const stop = () => close(browser);
  running.add(stop);
  return {
    browser,
    async close() {
      running.delete(stop);
      await stop();
    },
  };
}

// A page of the game, with every message and error it gives kept for the test to look at.
export async function openGame(browser, url, { time = '09:00:00', wait = true } = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  await page.goto(time ? `${url}?time=${time}` : url);
  if (wait) await untilKeyWait(page);
  return { page, problems };
}

// Waits until the game waits for a key, has taken every key sent and shows its finished screen
// (in the blink phase with blinking text shown, as the replay tool captures it).
export async function untilKeyWait(page, timeoutMs = 30000) {
  await page.waitForFunction(() => {
    const s = window.bibleQuiz;
    return s && s.status === 'running' && s.keyWait && s.keysTaken === s.keysQueued &&
      (s.blinkOn || !s.blinking);
  }, { timeout: timeoutMs, polling: 10 });
}

// The canvas as shown, brought back to the 640x350 pixels of the emulated screen (every canvas
// pixel of one screen pixel is checked to be alike), and its SHA-256.
export async function captureScreen(page) {
  for (;;) {
    const got = await page.evaluate(async (w, h) => {
      const s = window.bibleQuiz;
      if (!(s.keyWait && s.keysTaken === s.keysQueued && (s.blinkOn || !s.blinking))) return null;
      const c = document.getElementById('screen');
      const sx = c.width / w;
      const sy = c.height / h;
      const all = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const out = new Uint8Array(w * h * 4);
      let uneven = 0;
      for (let y = 0; y < h; y++) {
        for (let x = 0; x < w; x++) {
          const o = (y * w + x) * 4;
          const first = ((y * sy) * c.width + x * sx) * 4;
          for (let k = 0; k < 4; k++) out[o + k] = all[first + k];
          const last = (((y + 1) * sy - 1) * c.width + (x + 1) * sx - 1) * 4;
          for (let k = 0; k < 4; k++) if (all[last + k] !== all[first + k]) uneven++;
        }
      }
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', out));
      let bin = '';
      for (let i = 0; i < out.length; i += 0x8000) bin += String.fromCharCode(...out.subarray(i, i + 0x8000));
      return {
        hash: [...digest].map((b) => b.toString(16).padStart(2, '0')).join(''),
        pixels: btoa(bin), uneven, scale: [sx, sy],
      };
    }, WIDTH, HEIGHT);
    if (got) return { ...got, pixels: Buffer.from(got.pixels, 'base64') };
    await untilKeyWait(page);
  }
}

export function readPng(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  return { width: png.width, height: png.height, pixels: png.data };
}

export function writePng(file, pixels, width = WIDTH, height = HEIGHT) {
  const png = new PNG({ width, height });
  pixels.copy(png.data);
  fs.writeFileSync(file, PNG.sync.write(png));
}

export function sha256(buffer) {
  return crypto.createHash('sha256').update(buffer).digest('hex');
}

// Key names as the replay tool writes them, and what puppeteer presses for each.
const PUPPETEER_KEYS = {
  Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Tab: 'Tab', Space: 'Space',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Insert: 'Insert',
  Delete: 'Delete', Home: 'Home', End: 'End', PgUp: 'PageUp', PgDn: 'PageDown',
};

// Presses a key named as in a replay script ("a", "R", "F10", "Shift+Tab", "KP8").
export async function pressKey(page, name) {
  const parts = name.split('+');
  let key = parts.pop();
  if (key === '' && name.endsWith('+')) key = '+';
  const mods = parts.map((m) => ({ Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt' }[m]));
  if (/^[A-Z]$/.test(key)) mods.push('Shift');
  if (PUPPETEER_KEYS[key]) key = PUPPETEER_KEYS[key];
  else if (/^KP[0-9]$/.test(key)) key = `Numpad${key.slice(2)}`;
  for (const m of mods) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of mods.reverse()) await page.keyboard.up(m);
}

// A key event made by the page itself, for what the browser's automation cannot send: the
// state of Caps Lock and Num Lock, which a real keyboard's events carry.
export async function dispatchKey(page, { code, key, capsLock = false, numLock = false, shift = false }) {
  await page.evaluate((init) => {
    const c = document.getElementById('screen');
    for (const type of ['keydown', 'keyup']) {
      c.dispatchEvent(new KeyboardEvent(type, { ...init, bubbles: true, cancelable: true }));
    }
  }, { code, key, modifierCapsLock: capsLock, modifierNumLock: numLock, shiftKey: shift });
}

// Runs the replay tool on a script in a folder of the game's files; returns its folder.
export function replay(replayTool, gameData, script, { extraFiles = {} } = {}) {
  const dir = tempDir('bq-replay-');
  for (const f of fs.readdirSync(gameData)) fs.copyFileSync(path.join(gameData, f), path.join(dir, f));
  for (const [name, file] of Object.entries(extraFiles)) fs.copyFileSync(file, path.join(dir, name));
  fs.writeFileSync(path.join(dir, 'test.script'), script);
  const r = spawnSync(replayTool, ['test.script'], { cwd: dir, encoding: 'utf8' });
  return { dir, status: r.status, stdout: r.stdout, stderr: r.stderr };
}

// The first pixel where two screens differ, for the failure message.
export function firstDifference(a, b) {
  for (let i = 0; i < a.length; i += 4) {
    if (a.readUInt32BE(i) !== b.readUInt32BE(i)) {
      const p = i / 4;
      return `x ${p % WIDTH}, y ${Math.floor(p / WIDTH)}: page ${a.subarray(i, i + 4).toString('hex')}, replay ${b.subarray(i, i + 4).toString('hex')}`;
    }
  }
  return 'none';
}

// The command line every page test takes: its case's name, then the site, the replay tool, the
// game's data, quizpack and the folder for what a case leaves behind (made here).
export function caseOptions() {
  const { positionals, values } = parseArgs({
    allowPositionals: true,
    options: {
      site: { type: 'string' }, replay: { type: 'string' }, data: { type: 'string' },
      quizpack: { type: 'string' }, out: { type: 'string' },
    },
  });
  if (values.out) fs.mkdirSync(values.out, { recursive: true });
  return { name: positionals[0], opt: values };
}

export function log(text) {
  process.stdout.write(`${text}\n`);
}

// Runs the case of that name in a Chromium of its own against the site served for it (a case
// named in withoutBrowser gets neither), or says which cases there are.
export async function runNamedCase(test, cases, name, site, { withoutBrowser = [] } = {}) {
  if (!cases[name]) {
    console.error(`${test}: no case ${name}; the cases: ${Object.keys(cases).join(', ')}`);
    process.exit(2);
  }
  await runCase(async () => {
    if (withoutBrowser.includes(name)) {
      await cases[name]();
    } else {
      const server = await serve(site);
      const chromium = await launch();
      await cases[name](chromium.browser, server.url, server);
    }
    log(`${name}: passed`);
  });
}
