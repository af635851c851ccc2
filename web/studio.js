// The question studio: a teacher's own questions (the game's .dat files, a spreadsheet's CSV, a
// Moodle GIFT export, an Aiken file) read and checked in the page by quizpack's own code, built
// to WebAssembly (quizpack-studio.wasm, loaded only when files are given), and kept in this
// browser (IndexedDB) for the next visit. Nothing leaves the machine.
'use strict';

(() => {
  const CATEGORIES = ['Old Testament', 'Old Testament 2', 'Geography, etc.', 'Life of Jesus',
    'New Testament'];
  const ACCEPT = '.dat,.csv,.tsv,.gift,.txt';
  const DB_NAME = 'bible-quiz';
  const DB_STORE = 'own-questions';
  const DB_KEY = 'bank';
  // Far more than any teacher's bank; a larger file is no question file.
  const MOST_BYTES = 16 << 20;
  // What a message's field is, in a teacher's words.
  const FIELDS = {
    level: 'the level', question: 'the question', a: 'answer a', b: 'answer b', c: 'answer c',
    d: 'answer d', answer: "the right answer's letter", reference: 'the reference',
    header: 'the first line', row: 'this line', csv: 'this line', category: 'the category',
    file: 'the file',
  };

  let hooks = null;       // the page's side (page.js)
  let sources = [];       // the files given: { name, bytes, category } (category 0: by its name)
  let made = null;        // the last reading: { result, dat: Map, csv: Map }
  let keptSince = null;   // when the bank was first kept in this browser
  let studio = null;      // the WebAssembly module, once loaded
  const state = { inUse: 'bundled', categories: [], messages: [], refused: [], busy: false };

  // The dialog, made here so the page's own HTML stays the game's.
  const dialog = document.createElement('dialog');
  dialog.id = 'studio';
  dialog.setAttribute('aria-labelledby', 'studio-title');
  dialog.innerHTML = `
    <h2 id="studio-title">Your own questions</h2>
    <p id="studio-in-use" role="status"></p>
    <p>Give the page your questions: a spreadsheet saved as CSV, a Moodle export (GIFT), an Aiken
      file, or the game's own question files <code>cat1.dat</code> to <code>cat5.dat</code>.
      Choose them or drop them on the page. They are read here, in this browser, and kept in it
      for your next visit; nothing is sent anywhere.</p>
    <p><a id="studio-template" href="question-template.csv" download="my-questions.csv">Download a
      template</a> (ten questions over the four levels, to open in a spreadsheet) &middot;
      <a href="question-files.txt" target="_blank" rel="noopener">How to write the file</a></p>
    <p><label class="studio-button" id="studio-choose">Choose files&hellip;
      <input id="studio-input" type="file" accept="${ACCEPT}" multiple></label></p>
    <div id="studio-files"></div>
    <table id="studio-categories"><caption>The questions the game will ask</caption>
      <thead><tr><th scope="col">Category</th><th scope="col">From</th><th scope="col">Questions</th></tr></thead>
      <tbody></tbody></table>
    <div id="studio-messages"></div>
    <p class="studio-actions">
      <button type="button" id="studio-play">Play these questions</button>
      <button type="button" id="studio-save">Save question files</button>
      <button type="button" id="studio-bundled">Use the game's own questions</button>
      <button type="button" id="studio-close">Close</button>
    </p>`;
  const $ = (id) => dialog.querySelector(`#${id}`);

  function el(tag, text, cls) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    if (cls) e.className = cls;
    return e;
  }

  // Keeping the bank: the files as given, with what they made, so that the next visit plays
  // them at once, without loading the studio.
  function openDb() {
    return new Promise((resolve, reject) => {
      const r = indexedDB.open(DB_NAME, 1);
      r.onupgradeneeded = () => r.result.createObjectStore(DB_STORE);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }
  async function dbDo(mode, action) {
    const db = await openDb();
    try {
      return await new Promise((resolve, reject) => {
        const t = db.transaction(DB_STORE, mode);
        const r = action(t.objectStore(DB_STORE));
        t.oncomplete = () => resolve(r.result);
        t.onerror = () => reject(t.error);
      });
    } finally {
      db.close();
    }
  }
  const keepBank = (bank) => dbDo('readwrite', (s) => s.put(bank, DB_KEY));
  const keptBank = () => dbDo('readonly', (s) => s.get(DB_KEY));
  const forgetBank = () => dbDo('readwrite', (s) => s.delete(DB_KEY));

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`${src} could not be loaded`));
      document.head.append(s);
    });
  }

  async function loadStudio() {
    if (!studio) {
      await loadScript('quizpack-studio.js');
      studio = await window.createQuizpackStudio();
    }
    return studio;
  }

  let runs = 0;
  // quizpack's reading of the files: the result, and the .dat and CSV of each category made.
  async function read(files) {
    const m = await loadStudio();
    const dir = `/in${++runs}`;
    m.FS.mkdir(dir);
    let list = '';
    files.forEach((f, i) => {
      m.FS.writeFile(`${dir}/${i}`, f.bytes);
      list += `${f.category || 0}\t${dir}/${i}\t${f.name.replace(/[\t\n]/g, ' ')}\n`;
    });
    m.FS.writeFile(`${dir}/list`, list);
    if (m.FS.readdir('/').includes('out')) {
      for (const n of m.FS.readdir('/out')) if (n !== '.' && n !== '..') m.FS.unlink(`/out/${n}`);
    }
    m.ccall('studioRun', 'number', ['string'], [`${dir}/list`]);
    for (const [i] of files.entries()) m.FS.unlink(`${dir}/${i}`);
    const result = JSON.parse(m.FS.readFile('/out/result.json', { encoding: 'utf8' }));
    if (result.failed) throw new Error(result.failed);
    const dat = new Map();
    const csv = new Map();
    result.categories.forEach((c, i) => {
      if (!c) return;
      dat.set(`cat${i + 1}.dat`, m.FS.readFile(`/out/cat${i + 1}.dat`));
      csv.set(`cat${i + 1}.csv`, m.FS.readFile(`/out/cat${i + 1}.csv`));
    });
    return { result, dat, csv };
  }

  // The files of one choosing or drop, added to those given before: a later file for a
  // category takes its place.
  async function take(fileList) {
    if (!hooks.canTake()) {
      $('studio-in-use').textContent = 'A game is on: give your questions at the title picture, or once the game has ended.';
      open();
      return;
    }
    const refusedEarly = [];
    for (const f of fileList) {
      if (f.size > MOST_BYTES) {
        refusedEarly.push({ file: f.name, reason: `is ${f.size} bytes: no file of questions is so large` });
        continue;
      }
      const source = { name: f.name, bytes: new Uint8Array(await f.arrayBuffer()), category: 0 };
      // A file whose name gives no category goes to the first category no other file has;
      // she can choose another (a CSV's own category column still comes first).
      if (!categoryOf(source)) {
        const used = new Set(sources.map(categoryOf));
        source.category = [1, 2, 3, 4, 5].find((k) => !used.has(k)) || 1;
      }
      sources.push(source);
    }
    await rebuild(refusedEarly);
    open();
  }

  async function rebuild(refusedEarly = []) {
    state.busy = true;
    show();
    try {
      made = await read(sources);
    } catch (err) {
      state.busy = false;
      $('studio-in-use').textContent = `The questions could not be read: ${err.message || err}`;
      return;
    }
    state.busy = false;
    made.result.refused.push(...refusedEarly);
    // A file that gave nothing is no use to keep.
    const refused = new Set(made.result.refused.map((r) => r.file));
    sources = sources.filter((s) => !refused.has(s.name));
    if (made.dat.size) {
      keptSince = keptSince || new Date().toISOString();
      try {
        await keepBank({ sources, dat: made.dat, csv: made.csv, result: made.result, keptSince });
      } catch {
        // A browser that keeps nothing (private windows) still plays them now.
      }
    }
    hooks.setOwn(made.dat);
    show();
  }

  function categoryOf(source) {
    if (source.category) return source.category;
    const m = /^cat([1-5])(?![0-9])/i.exec(source.name);
    return m ? Number(m[1]) : 0;
  }

  function describeInUse() {
    const own = made ? made.result.categories : [];
    const names = own.map((c, i) => (c ? `${c.file} for ${CATEGORIES[i]}` : null)).filter(Boolean);
    if (!names.length) {
      state.inUse = 'bundled';
      return "In use: the game's own questions.";
    }
    state.inUse = 'own';
    const rest = CATEGORIES.length - names.length;
    const since = keptSince ? `, kept in this browser since ${new Date(keptSince).toLocaleDateString()}` : '';
    return `In use: your questions (${names.join('; ')})${rest ? `, and the game's own for the other ${rest === 1 ? 'category' : `${rest} categories`}` : ''}${since}.`;
  }

  function showFiles() {
    const box = $('studio-files');
    box.replaceChildren();
    if (!sources.length) return;
    box.append(el('h3', 'Your files'));
    const list = el('ul');
    for (const s of sources) {
      const li = el('li');
      li.append(el('span', s.name, 'studio-file'), ' for ');
      const select = el('select');
      select.setAttribute('aria-label', `The category of ${s.name}`);
      const auto = el('option', s.name.toLowerCase().endsWith('.csv') ? 'its name or category column' : 'its name');
      auto.value = '0';
      select.append(auto);
      CATEGORIES.forEach((c, i) => {
        const o = el('option', c);
        o.value = String(i + 1);
        select.append(o);
      });
      select.value = String(s.category || 0);
      select.addEventListener('change', () => {
        s.category = Number(select.value);
        rebuild();
      });
      const remove = el('button', 'Remove');
      remove.type = 'button';
      remove.setAttribute('aria-label', `Remove ${s.name}`);
      remove.addEventListener('click', () => {
        sources = sources.filter((x) => x !== s);
        if (sources.length) rebuild();
        else useBundled();
      });
      li.append(select, ' ', remove);
      list.append(li);
    }
    box.append(list);
  }

  function showCategories() {
    const body = $('studio-categories').querySelector('tbody');
    body.replaceChildren();
    state.categories = CATEGORIES.map((name, i) => {
      const c = made && made.result.categories[i];
      const tr = el('tr');
      tr.append(el('th', name));
      tr.lastChild.scope = 'row';
      let count = '160';
      if (c) {
        const filled = c.filled.map(([level, n]) => `level ${level}: ${n}`);
        count = `${c.questions}${filled.length ? `; short levels repeat their questions to fill their 40 places (${filled.join(', ')})` : ''}`;
      }
      tr.append(el('td', c ? c.file : "the game's own"), el('td', count));
      body.append(tr);
      return { name, file: c ? c.file : null, questions: c ? c.questions : null, filled: c ? c.filled : [] };
    });
  }

  function showMessages() {
    const box = $('studio-messages');
    box.replaceChildren();
    const result = made ? made.result : { messages: [], refused: [] };
    state.messages = result.messages;
    state.refused = result.refused;
    if (!result.messages.length && !result.refused.length) return;
    box.append(el('h3', 'What the check found'));
    for (const r of result.refused) {
      box.append(el('p', `${r.file} was not taken: it ${r.reason.replace(/^is /, 'is ')}.`, 'studio-refused'));
    }
    const byFile = new Map();
    for (const m of result.messages) {
      if (!byFile.has(m.file)) byFile.set(m.file, []);
      byFile.get(m.file).push(m);
    }
    for (const [file, messages] of byFile) {
      box.append(el('h4', file));
      const list = el('ul');
      for (const m of messages) {
        const where = m.line > 0 ? `Line ${m.line}` : 'The file';
        const what = m.line > 0 && FIELDS[m.field] && m.field !== 'file' ? `, ${FIELDS[m.field]}` : '';
        const li = el('li', null, m.warning ? 'studio-note' : 'studio-error');
        li.append(el('strong', `${m.warning ? 'Note' : 'To mend'}: ${where}${what}: `), m.message.replace(/ \(--[^)]*\)/g, ''));
        if (m.question) li.append(el('q', m.question));
        list.append(li);
      }
      box.append(list);
    }
  }

  function show() {
    $('studio-in-use').textContent = state.busy ? 'Reading your files…' : describeInUse();
    showFiles();
    showCategories();
    showMessages();
    $('studio-save').disabled = !made || !made.dat.size;
    $('studio-play').disabled = !made || !made.dat.size;
    $('studio-bundled').disabled = state.inUse === 'bundled' && !sources.length;
    hooks.ownChanged(describeInUse());
  }

  function open() {
    if (!dialog.open) dialog.showModal();
  }

  function close() {
    if (dialog.open) dialog.close();
  }

  async function useBundled() {
    sources = [];
    made = null;
    keptSince = null;
    try {
      await forgetBank();
    } catch {
      // Nothing kept.
    }
    hooks.setOwn(new Map());
    show();
  }

  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = el('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The five .dat files the game reads (the game's own where no file of hers took its place),
  // and the CSV source of each of her categories.
  async function save() {
    for (let k = 1; k <= CATEGORIES.length; k++) {
      const name = `cat${k}.dat`;
      download(name, made.dat.get(name) || hooks.bundled(name), 'application/octet-stream');
      await new Promise((r) => setTimeout(r, 100));
    }
    for (const [name, bytes] of made.csv) {
      download(name, bytes, 'text/csv');
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  $('studio-input').addEventListener('change', async (e) => {
    const files = [...e.target.files];
    e.target.value = '';
    await take(files);
  });
  $('studio-close').addEventListener('click', () => {
    close();
    hooks.focusGame();
  });
  $('studio-play').addEventListener('click', () => {
    close();
    hooks.play();
  });
  $('studio-save').addEventListener('click', save);
  $('studio-bundled').addEventListener('click', useBundled);
  dialog.addEventListener('close', () => hooks.focusGame());

  // Files dropped anywhere on the page.
  document.addEventListener('dragover', (e) => {
    if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', (e) => {
    if (!e.dataTransfer || !e.dataTransfer.files.length) return;
    e.preventDefault();
    if (hooks.canTake()) take([...e.dataTransfer.files]);
  });

  window.bibleQuizStudio = {
    state,
    // page.js: { setOwn(map), ownChanged(text), bundled(name), canTake(), play(), focusGame() }
    attach(pageHooks) {
      hooks = pageHooks;
      document.body.append(dialog);
    },
    // The bank kept at an earlier visit, in use again before the game starts.
    async restore() {
      let bank;
      try {
        // Opening makes the database, which takes longer than asking whether it is there: on a
        // first visit, the game starts without waiting for either.
        if (indexedDB.databases && !(await indexedDB.databases()).some((d) => d.name === DB_NAME)) return;
        bank = await keptBank();
      } catch {
        return;
      }
      if (!bank) return;
      sources = bank.sources;
      keptSince = bank.keptSince;
      made = { result: bank.result, dat: bank.dat, csv: bank.csv };
      hooks.setOwn(made.dat);
      show();
    },
    take,
    open,
    describe: describeInUse,
    categoryOf,
  };
})();
