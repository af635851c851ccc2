// The question studio as a teacher uses it: her files (a spreadsheet's CSV, a Moodle export, an
// Aiken file) read in the page by quizpack's own code built to WebAssembly, their messages shown
// by line, played to the first question of each level as the replay tool plays the same file,
// saved as the same bytes `quizpack build` writes, kept across a reload; and files that are no
// question files refused with the reason. The node case builds the shipped bank through the
// same WebAssembly and compares the bytes with the native build.
//
// Usage: node studio_test.mjs CASE --site DIR --replay TOOL --data DIR --quizpack TOOL --out DIR
//   (BQ_STUDIO_SCREENSHOTS=DIR also writes the documentation's pictures there)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {
  captureScreen, caseOptions, firstDifference, log, openGame, pressKey, readPng, replay,
  runNamedCase, sha256, sourceDir, untilKeyWait, writePng,
} from './browser.mjs';
import { loadStudio } from './studio.mjs';

const { name, opt } = caseOptions();
const TIME = '09:00:00';
const fixtures = path.join(sourceDir, 'tests/web/fixtures');


function quizpack(args) {
  const r = spawnSync(opt.quizpack, args, { encoding: 'utf8' });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

// What `quizpack build` makes of a teacher's file, as the studio reads it: a GIFT or Aiken file
// imported with --levels any, then built with --fill.
function nativeBuild(file, kind, dir) {
  let csv = file;
  if (kind !== 'csv') {
    const imported = quizpack(['import', '--format', kind, '--levels', 'any', file]);
    csv = path.join(dir, `${path.basename(file)}.csv`);
    fs.writeFileSync(csv, imported.out);
  }
  const dat = path.join(dir, `${path.basename(file)}.dat`);
  const built = quizpack(['build', '--fill', csv, dat]);
  assert.equal(built.status, 0, `quizpack build of ${file}: ${built.err}`);
  return dat;
}

function screenshot(page, name) {
  const file = path.join(opt.out, name);
  return page.screenshot({ path: file }).then(() => {
    if (process.env.BQ_STUDIO_SCREENSHOTS) {
      fs.copyFileSync(file, path.join(process.env.BQ_STUDIO_SCREENSHOTS, name));
    }
  });
}

const studioState = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.bibleQuizStudio.state)));

async function give(page, files) {
  const input = await page.$('#own-questions');
  await input.uploadFile(...files);
  await page.waitForFunction(() => {
    const s = window.bibleQuizStudio.state;
    return !s.busy && document.getElementById('studio').open;
  }, { timeout: 30000 });
}

// The game from the title to the first question of each level of category k, the screen of
// each question compared with the replay tool's of the same keys on the file `quizpack build`
// made.
async function playEachLevel(page, label, k, dat) {
  const steps = ['Space', '1', 'E', 'v', 'e', 'Enter', '1'];
  const marks = [];
  for (let i = 1; i < k; i++) steps.push('Right');
  for (let level = 1; level <= 4; level++) {
    if (level > 1) steps.push('Down');
    steps.push('Insert');
    marks.push(steps.length);
    steps.push('a', 'Space', 'Space');
  }
  let script = `time ${TIME}\n`;
  steps.forEach((s, i) => {
    script += `key ${s}\n`;
    if (marks.includes(i + 1)) script += `png q${marks.indexOf(i + 1) + 1}.png\n`;
  });
  const r = replay(opt.replay, opt.data, script, { extraFiles: { [`cat${k}.dat`]: dat } });
  assert.equal(r.status, 3, `the replay of ${label} ended ${r.status}: ${r.stderr}`);
  await page.click('#screen');
  for (const [i, s] of steps.entries()) {
    // The game throws away keys typed ahead of some of its waits, as the PC did: one at a time.
    await pressKey(page, s);
    await untilKeyWait(page);
    const level = marks.indexOf(i + 1) + 1;
    if (!level) continue;
    const shot = await captureScreen(page);
    const expected = readPng(path.join(r.dir, `q${level}.png`));
    if (shot.hash !== sha256(expected.pixels)) {
      const file = path.join(opt.out, `${label}-level${level}`);
      writePng(`${file}-page.png`, shot.pixels);
      fs.copyFileSync(path.join(r.dir, `q${level}.png`), `${file}-replay.png`);
      assert.fail(`${label}: the first question of level ${level} differs from the replay's, first at ` +
        `${firstDifference(shot.pixels, expected.pixels)} (both in ${file}-*.png)`);
    }
    if (level === 1) writePng(path.join(opt.out, `${label}-question.png`), shot.pixels);
  }
  fs.rmSync(r.dir, { recursive: true, force: true });
  log(`${label}: the first question of each level as the replay shows it`);
}

// The saved files, as the browser downloads them: the five .dat files and the CSV of each
// category of hers.
async function save(browser, page, dir, csvs) {
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  await page.click('#studio-save');
  const wanted = ['cat1.dat', 'cat2.dat', 'cat3.dat', 'cat4.dat', 'cat5.dat', ...csvs];
  for (let i = 0; i < 600 && !wanted.every((f) => fs.existsSync(path.join(dir, f))); i++) {
    await new Promise((r) => setTimeout(r, 50));
  }
  return fs.readdirSync(dir).sort();
}

const cases = {
  // The shipped bank, the page's template and the teachers' files through the WebAssembly
  // build, byte for byte as the native tool builds them.
  async 'studio-node'() {
    const studio = await loadStudio(opt.site);
    const shipped = [1, 2, 3, 4, 5].map((k) => ({
      name: `cat${k}.csv`, bytes: fs.readFileSync(path.join(sourceDir, `data/questions/cat${k}.csv`)),
    }));
    const { result, made } = studio.run(shipped);
    assert.deepEqual(result.messages.filter((m) => !m.warning), []);
    for (let k = 1; k <= 5; k++) {
      assert.ok(made[`cat${k}.dat`].equals(fs.readFileSync(path.join(opt.data, `cat${k}.dat`))),
        `cat${k}.dat from the WebAssembly build differs from the native build`);
    }
    const dir = fs.mkdtempSync(path.join(opt.out, 'node-'));
    const teachers = [
      ['question-template.csv', path.join(sourceDir, 'web/question-template.csv'), 'csv'],
      ['class-1252.csv', path.join(fixtures, 'class-1252.csv'), 'csv'],
      ['moodle.gift', path.join(fixtures, 'moodle.gift'), 'gift'],
      ['aiken.txt', path.join(fixtures, 'aiken.txt'), 'aiken'],
    ];
    for (const [name, file, kind] of teachers) {
      const r = studio.run([{ name, bytes: fs.readFileSync(file), category: 1 }]);
      assert.ok(r.made['cat1.dat'], `${name}: nothing made: ${JSON.stringify(r.result)}`);
      assert.ok(r.made['cat1.dat'].equals(fs.readFileSync(nativeBuild(file, kind, dir))),
        `${name}: the WebAssembly build differs from quizpack's`);
    }
    log('studio-node: the shipped bank, the template and the teachers\' files build to the native bytes');
  },

  async studio(browser, url) {
    const dir = fs.mkdtempSync(path.join(opt.out, 'studio-'));
    const { page, problems } = await openGame(browser, url, { time: TIME });

    // A class's 25 questions, saved by an older Excel with German settings: semicolons,
    // Windows-1252, rows of empty cells at the end.
    const csv = path.join(dir, 'class-1252.csv');
    fs.copyFileSync(path.join(fixtures, 'class-1252.csv'), csv);
    await give(page, [csv]);
    let s = await studioState(page);
    assert.equal(s.refused.length, 0, JSON.stringify(s.refused));
    assert.deepEqual(s.categories[0], { name: 'Old Testament', file: 'class-1252.csv', questions: 25, filled: [[1, 7], [2, 6], [3, 6], [4, 6]] });
    const lines = s.messages.map((m) => `${m.line} ${m.field}${m.warning ? ' warning' : ''}`);
    assert.ok(lines.includes('9 file warning'), `the Windows-1252 notice by its line: ${lines}`);
    assert.ok(lines.includes('9 question warning'), `the typographic quote by its line: ${lines}`);
    assert.equal(s.messages.filter((m) => /Windows-1252/.test(m.message)).length, 1, 'one notice of the encoding');
    const shown = await page.$eval('#studio-messages', (e) => e.innerText);
    assert.match(shown, /Line 9, the question: column 18: ’ written as '/);
    assert.match(shown, /Who was Abraham’s son of the promise\?/);
    await screenshot(page, 'studio.png');
    await page.$eval('#studio-messages', (e) => e.scrollIntoView());
    await screenshot(page, 'studio-messages.png');
    const saved = await save(browser, page, path.join(dir, 'saved'), ['cat1.csv']);
    assert.deepEqual(saved, ['cat1.csv', 'cat1.dat', 'cat2.dat', 'cat3.dat', 'cat4.dat', 'cat5.dat']);
    const native = nativeBuild(csv, 'csv', dir);
    assert.ok(fs.readFileSync(path.join(dir, 'saved/cat1.dat')).equals(fs.readFileSync(native)),
      'the saved cat1.dat differs from quizpack build of the same file');
    for (const k of [2, 3, 4, 5]) {
      assert.ok(fs.readFileSync(path.join(dir, `saved/cat${k}.dat`)).equals(fs.readFileSync(path.join(opt.data, `cat${k}.dat`))),
        `the saved cat${k}.dat is not the game's own`);
    }
    // The saved CSV builds the same file again.
    assert.ok(fs.readFileSync(nativeBuild(path.join(dir, 'saved/cat1.csv'), 'csv', path.join(dir, 'saved')))
      .equals(fs.readFileSync(native)), 'the saved cat1.csv does not build the same file');
    await page.click('#studio-play');
    await playEachLevel(page, 'class', 1, native);
    if (process.env.BQ_STUDIO_SCREENSHOTS) {
      fs.copyFileSync(path.join(opt.out, 'class-question.png'),
        path.join(process.env.BQ_STUDIO_SCREENSHOTS, 'studio-question.png'));
    }

    // A reload keeps the bank, and says which is in use. The game is under way: the page asks.
    page.once('dialog', (d) => d.accept());
    await page.reload();
    await untilKeyWait(page);
    assert.deepEqual(await page.evaluate(() => window.bibleQuiz.ownQuestions), ['cat1.dat']);
    assert.match(await page.$eval('#status', (e) => e.textContent),
      /^In use: your questions \(class-1252\.csv for Old Testament\), and the game's own for the other 4 categories, kept in this browser since /);
    // The kept bank is read while the title shows: the game plays it, not its own.
    await playEachLevel(page, 'class-kept', 1, native);
    page.once('dialog', (d) => d.accept());
    await page.reload();
    await untilKeyWait(page);

    // A Moodle export for Life of Jesus, its answers in [html] and one with part marks; and an
    // Aiken file for Geography, as the files' names do not say.
    const gift = path.join(dir, 'moodle.gift');
    fs.copyFileSync(path.join(fixtures, 'moodle.gift'), gift);
    const aiken = path.join(dir, 'aiken.txt');
    fs.copyFileSync(path.join(fixtures, 'aiken.txt'), aiken);
    await give(page, [gift, aiken]);
    s = await studioState(page);
    assert.deepEqual(s.refused, []);
    for (const [file, category] of [['moodle.gift', 4], ['aiken.txt', 3]]) {
      await page.evaluate((f, k) => {
        const select = [...document.querySelectorAll('#studio-files select')].find((e) => e.getAttribute('aria-label').endsWith(f));
        select.value = String(k);
        select.dispatchEvent(new Event('change'));
      }, file, category);
      await page.waitForFunction((k, f) => window.bibleQuizStudio.state.categories[k - 1].file === f,
        { timeout: 30000 }, category, file);
    }
    s = await studioState(page);
    const said = (file) => s.messages.filter((m) => m.file === file).map((m) => `${m.line}: ${m.message}`);
    assert.ok(said('moodle.gift').includes('23: not taken: an answer gives part marks (%50%): the game knows one right answer'), said('moodle.gift').join('\n'));
    assert.ok(said('moodle.gift').some((m) => /^5: taken as Moodle shows it: HTML reduced to its text in the question, answers a, b, c, d and the general feedback$/.test(m)), said('moodle.gift').join('\n'));
    assert.ok(said('aiken.txt').includes('15: not taken: it has 3 answers: the game asks four'), said('aiken.txt').join('\n'));
    assert.deepEqual(s.categories.map((c) => c.file), ['class-1252.csv', null, 'aiken.txt', 'moodle.gift', null]);
    assert.deepEqual(s.categories[3].filled, [[1, 4], [2, 4], [3, 4], [4, 4]]);
    const again = await save(browser, page, path.join(dir, 'saved2'), ['cat1.csv', 'cat3.csv', 'cat4.csv']);
    assert.deepEqual(again, ['cat1.csv', 'cat1.dat', 'cat2.dat', 'cat3.csv', 'cat3.dat', 'cat4.csv', 'cat4.dat', 'cat5.dat']);
    for (const [k, file, kind] of [[4, gift, 'gift'], [3, aiken, 'aiken']]) {
      assert.ok(fs.readFileSync(path.join(dir, `saved2/cat${k}.dat`)).equals(fs.readFileSync(nativeBuild(file, kind, dir))),
        `the saved cat${k}.dat differs from quizpack import --levels any and build --fill of ${path.basename(file)}`);
    }
    await page.click('#studio-play');
    await playEachLevel(page, 'moodle', 4, nativeBuild(gift, 'gift', dir));

    // Play again, then the Aiken file's category.
    await page.keyboard.press('F10');
    await pressKey(page, 'y');
    await untilKeyWait(page).catch(() => {});
    await pressKey(page, 'Space');
    await page.waitForFunction(() => window.bibleQuiz.status === 'ended');
    await page.click('#play-again');
    await untilKeyWait(page);
    await playEachLevel(page, 'aiken', 3, nativeBuild(aiken, 'aiken', dir));

    // Files that are no question files: random bytes of a question file's size, a picture
    // renamed. Refused with the reason; the bank stays as it was.
    await page.keyboard.press('F10');
    await pressKey(page, 'y');
    await untilKeyWait(page).catch(() => {});
    await pressKey(page, 'Space');
    await page.waitForFunction(() => window.bibleQuiz.status === 'ended');
    const garbage = path.join(dir, 'cat2.dat');
    let seed = 7;
    fs.writeFileSync(garbage, Buffer.from(Array.from({ length: 160 * 214 }, () => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed >> 16 & 255;
    })));
    const png = path.join(dir, 'cat5 (1).dat');
    fs.copyFileSync(path.join(sourceDir, 'docs/screenshots/web.png'), png);
    await give(page, [garbage, png]);
    s = await studioState(page);
    const reasons = Object.fromEntries(s.refused.map((r) => [r.file, r.reason]));
    assert.match(reasons['cat2.dat'] || '', /^is not a question file: \d+ of its 160 records have no answer letter a to d at byte 201/, JSON.stringify(s.refused));
    assert.match(reasons['cat5 (1).dat'] || '', /^is not a question file: \d+ bytes, where a question file has up to 160 records of 214 bytes \(34240 bytes\); it is a PNG picture$/, JSON.stringify(s.refused));
    assert.match(await page.$eval('#studio-messages', (e) => e.innerText), /cat5 \(1\)\.dat was not taken: it is not a question file: .* it is a PNG picture/);
    assert.deepEqual(s.categories.map((c) => c.file), ['class-1252.csv', null, 'aiken.txt', 'moodle.gift', null]);
    await screenshot(page, 'studio-refused.png');

    // Back to the bundled questions.
    await page.click('#studio-bundled');
    await page.waitForFunction(() => window.bibleQuiz.ownQuestions.length === 0);
    await page.reload();
    await untilKeyWait(page);
    assert.deepEqual(await page.evaluate(() => window.bibleQuiz.ownQuestions), []);
    assert.deepEqual(problems.filter((p) => !/favicon/.test(p)), [], 'the page reported problems');
  },
};

await runNamedCase('studio_test', cases, name, opt.site, { withoutBrowser: ['studio-node'] });
