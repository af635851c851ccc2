// A returning visitor gets a new build on a server that lets browsers cache: build A is served
// and visited, the server then serves build B, and at the next visit the page (still A, from
// the page's own cache) says a new version is ready, without stopping the game; its reload
// shows B, and only B's cache is left.
//
// Usage: node update_test.mjs CACHE --site DIR --out DIR
//   CACHE: max-age=600 (as GitHub Pages sends), none (no Cache-Control, files modified long
//   ago: the browser guesses they are fresh, as nginx and Apache leave it), no-cache
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { launch, runCase, serve, untilKeyWait } from './browser.mjs';

const { positionals, values: opt } = parseArgs({
  allowPositionals: true, options: { site: { type: 'string' }, out: { type: 'string' } },
});
const cache = positionals[0];

// A build of the site that tells itself apart: its page and its script carry the build's name,
// and its service worker a version of its own, as a new build's would.
function makeBuild(name, into, daysAgo) {
  fs.cpSync(opt.site, into, { recursive: true });
  const index = path.join(into, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
    .replace('<head>', `<head>\n<meta name="build" content="${name}">`));
  fs.appendFileSync(path.join(into, 'page.js'), `window.bqBuild = '${name}';\n`);
  const sw = path.join(into, 'sw.js');
  const worker = fs.readFileSync(sw, 'utf8');
  assert.match(worker, /const SITE_VERSION = '[^']+';/);
  fs.writeFileSync(sw, worker.replace(/const SITE_VERSION = '[^']+';/, `const SITE_VERSION = 'build-${name}';`));
  // Made long ago: without Cache-Control a browser takes such files to be fresh for days.
  const old = new Date(Date.now() - daysAgo * 24 * 3600 * 1000);
  const touch = (p) => {
    for (const e of fs.readdirSync(p, { withFileTypes: true })) {
      if (e.isDirectory()) touch(path.join(p, e.name));
      fs.utimesSync(path.join(p, e.name), old, old);
    }
  };
  touch(into);
}

const shown = (page) => page.evaluate(() => ({
  page: document.querySelector('meta[name=build]')?.content,
  script: window.bqBuild,
}));

await runCase(async () => {
  // The test's own folder, made anew.
  fs.rmSync(opt.out, { recursive: true, force: true });
  const work = path.join(opt.out, 'sites');
  fs.mkdirSync(work, { recursive: true });
  makeBuild('A', path.join(work, 'A'), 60);
  makeBuild('B', path.join(work, 'B'), 30);
  // The server serves work/; work/site is A, then B, as a deploy replaces the site's files.
  const site = path.join(work, 'site');
  fs.symlinkSync('A', site);
  const server = await serve(work, { cache });
  const url = `${server.url}site/`;
  const chromium = await launch();
  const page = await chromium.browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));

  await page.goto(url);
  await untilKeyWait(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
  assert.deepEqual(await shown(page), { page: 'A', script: 'A' }, 'the first visit');
  assert.equal(await page.$('#new-version'), null, 'a first visit is offered a new version');

  fs.unlinkSync(site);
  fs.symlinkSync('B', site);

  // The next visit: the page is A's, kept for offline play; B's worker installs meanwhile.
  await page.goto(url);
  await untilKeyWait(page);
  assert.deepEqual(await shown(page), { page: 'A', script: 'A' }, 'the next visit, before the update');
  await page.evaluate(() => { window.sameVisit = true; });
  await page.keyboard.press('Space');
  const offer = await page.waitForSelector('#new-version', { timeout: 20000 });
  assert.equal(await offer.evaluate((e) => e.textContent), 'A new version is ready: reload');
  await page.screenshot({ path: path.join(opt.out, 'offer.png') });
  const during = await page.evaluate(() => ({ same: window.sameVisit, status: window.bibleQuiz.status }));
  assert.deepEqual(during, { same: true, status: 'running' }, 'the offer interrupted the game');

  await Promise.all([page.waitForNavigation(), page.click('#new-version button')]);
  await untilKeyWait(page);
  assert.deepEqual(await shown(page), { page: 'B', script: 'B' }, `with Cache-Control ${cache}, the reload`);
  const kept = await page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('bible-quiz ')));
  assert.equal(kept.length, 1, `the caches left: ${kept.join(', ')}`);
  assert.match(kept[0], / build-B$/);
  assert.deepEqual(problems, []);
  process.stdout.write(`update with Cache-Control ${cache}: the next visit offered B, its reload showed it\n`);
  await chromium.close();
  await server.stop();
});
