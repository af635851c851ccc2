// The first script of the page, run before the rest have arrived: it sends for the game's
// WebAssembly, compiling it as it comes, and for the game's files, so that they load while the
// page's own scripts and styles do. page.js takes them from window.bibleQuizLoading.
'use strict';

(() => {
  const pictures = ['blue', 'green', 'red', 'bright'];
  const questions = ['cat1.dat', 'cat2.dat', 'cat3.dat', 'cat4.dat', 'cat5.dat'];

  async function compileGame() {
    try {
      return await WebAssembly.compileStreaming(fetch('bible-quiz.wasm'));
    } catch {
      // A server that does not call it application/wasm.
      return WebAssembly.compile(await (await fetch('bible-quiz.wasm')).arrayBuffer());
    }
  }

  // The title needs only its pictures: the question files, read after it, give way to them.
  async function fetchFile(name, priority) {
    const r = await fetch(`data/${name}`, { priority });
    if (!r.ok) throw new Error(`${name}: ${r.status} ${r.statusText}`);
    return [name, new Uint8Array(await r.arrayBuffer())];
  }

  const game = compileGame();
  const files = Promise.all([...pictures.map((n) => fetchFile(n, 'high')),
    ...questions.map((n) => fetchFile(n, 'low'))]).then((list) => new Map(list));
  // Failures are the page's to report, once it runs.
  game.catch(() => {});
  files.catch(() => {});
  window.bibleQuizLoading = { pictures, questions, game, files };
})();
