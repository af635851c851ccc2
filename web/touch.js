// The page played by hand: buttons for exactly what the game's wait takes, taps on the screen
// where a choice stands (an answer's line, a square of the board, anywhere at "Press any key"),
// the device's own keyboard for names; and the page around the game: the first visit's line and
// the question before leaving a game under way. What a wait takes comes from the game
// (window.bibleQuiz.wait, see src/platform/key_wait.h); this file only presses the keys it names.
'use strict';

(() => {
  const page = window.bibleQuizPage;
  if (!page) return;
  const { state, canvas } = page;
  const COLUMNS = 80;
  const ROWS = 25;
  // A cell of the text screen is 8 by 14 pixels: distances on the screen in pixels.
  const CELL_WIDTH = 8;
  const CELL_HEIGHT = 14;
  const VISITED_KEY = 'bibleQuiz.visited';

  const panel = document.getElementById('touch-panel');
  const keyBox = document.getElementById('touch-keys');
  const nameField = document.getElementById('touch-name-field');
  const nameLabel = document.getElementById('touch-name-label');
  const nameInput = document.getElementById('touch-name');
  const firstVisit = document.getElementById('first-visit');

  // What the tests look at.
  const touch = { on: false, presses: [] };
  window.bibleQuizTouch = touch;

  let keyPressed = false;     // a real key was pressed: a click is then only a click
  let pendingSquare = null;   // the board's square the box is on its way to
  let typed = '';             // what the name's input held when the game last had it all

  function sendKey(k) {
    page.press(k.code, k.key);
    touch.presses.push(k.code || k.key);
  }

  // One press for one choice: a key still on its way to the game (a double tap) is not repeated.
  function choose(k) {
    if (state.status !== 'running' || state.keysQueued !== state.keysTaken) return;
    page.startAudio();
    page.leaveTitle();
    sendKey(k);
  }

  function touchOn() {
    if (touch.on) return;
    touch.on = true;
    document.body.classList.add('touch');
    panel.hidden = false;
    show(state.wait);
  }

  // Buttons for the keys of the wait, labelled in the game's words.
  function show(wait) {
    keyBox.replaceChildren();
    keyBox.dataset.kind = wait.kind;
    const naming = wait.kind === 'name';
    nameField.hidden = !naming;
    if (!touch.on) return;
    for (const k of wait.keys) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = k.label;
      b.dataset.code = k.code;
      const target = wait.targets.find((t) => t.keys.length === 1 && t.keys[0].code === k.code &&
        wait.kind !== 'board');
      if (target) b.title = target.label;
      b.addEventListener('click', () => {
        pendingSquare = null;
        choose(k);
        if (naming) {
          clearName();
          nameInput.focus({ preventScroll: true });
        } else {
          canvas.focus({ preventScroll: true });
        }
      });
      keyBox.append(b);
    }
    if (naming) {
      nameLabel.textContent = wait.prompt;
      clearName();
      nameInput.focus({ preventScroll: true });
    }
  }

  // The wait's choice at a place on the screen: the nearest target whose area, grown a little
  // for a finger, holds it; -1 for none.
  function targetAt(targets, row, column) {
    let best = -1;
    let bestDistance = Infinity;
    targets.forEach((t, i) => {
      if (row < t.row - 1 || row >= t.row + t.rows + 1) return;
      if (column < t.column - 4 || column >= t.column + t.columns + 4) return;
      const dx = (column - (t.column + t.columns / 2)) * CELL_WIDTH;
      const dy = (row - (t.row + t.rows / 2)) * CELL_HEIGHT;
      const d = dx * dx + dy * dy;
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    });
    return best;
  }

  function tap(e) {
    const wait = state.wait;
    const r = canvas.getBoundingClientRect();
    const column = ((e.clientX - r.left) / r.width) * COLUMNS + 1;
    const row = ((e.clientY - r.top) / r.height) * ROWS + 1;
    if (wait.kind === 'anyKey') {
      choose(wait.keys[0]);
      return;
    }
    const i = targetAt(wait.targets, row, column);
    if (i < 0) return;
    // A square away from the box: the box goes there, one cursor key a wait; on the box's own
    // square its key takes the question.
    if (wait.kind === 'board') pendingSquare = i === wait.selected ? null : i;
    choose(wait.targets[i].keys[0]);
  }

  canvas.addEventListener('pointerup', (e) => {
    if (e.button > 0) return;
    // A finger or a pen (a whiteboard's) before any key: the player plays by hand. Once so, a
    // click on the screen is a tap too.
    if (!touch.on && e.pointerType !== 'mouse' && !keyPressed) touchOn();
    if (!touch.on) return;
    tap(e);
  });
  document.addEventListener('keydown', (e) => {
    if (e.target !== nameInput) keyPressed = true;
  }, true);

  document.addEventListener('bible-quiz-wait', (e) => {
    const wait = e.detail;
    if (wait.kind !== 'none') hideFirstVisit();
    if (pendingSquare !== null && wait.kind !== 'none') {
      if (wait.kind !== 'board' || wait.selected === pendingSquare) {
        pendingSquare = null;
      } else {
        sendKey(wait.targets[pendingSquare].keys[0]);
      }
    }
    show(wait);
  });

  // Names from the device's keyboard: what the input gains and loses goes to the game as the
  // keys that type it (the page's host finds them in the PC's key table).
  function clearName() {
    nameInput.value = '';
    typed = '';
  }
  nameInput.addEventListener('input', () => {
    const now = nameInput.value;
    const was = [...typed];
    const is = [...now];
    let same = 0;
    while (same < was.length && same < is.length && was[same] === is[same]) same++;
    for (let i = was.length; i > same; i--) sendKey({ code: 'Backspace', key: 'Backspace' });
    for (const ch of is.slice(same)) sendKey({ code: '', key: ch });
    typed = now;
  });
  nameInput.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    if (e.key === 'Enter') {
      e.preventDefault();
      page.startAudio();
      sendKey({ code: 'Enter', key: 'Enter' });
      clearName();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      sendKey({ code: 'Escape', key: 'Escape' });
      clearName();
    }
  });

  // No scrolling, zooming, selecting or menus by accident while playing.
  const stage = page.stage;
  stage.addEventListener('contextmenu', (e) => e.preventDefault());
  stage.addEventListener('selectstart', (e) => {
    if (e.target !== nameInput) e.preventDefault();
  });
  stage.addEventListener('touchmove', (e) => {
    if (e.target !== nameInput) e.preventDefault();
  }, { passive: false });

  // A game under way lasts a quarter of an hour: leaving or reloading the page asks first,
  // unless the player asked the page itself to reload (for a new version).
  let reloadAsked = false;
  document.addEventListener('click', (e) => {
    if (e.target instanceof Element && e.target.closest('#new-version')) reloadAsked = true;
  }, true);
  window.addEventListener('beforeunload', (e) => {
    if (reloadAsked || state.status !== 'running' || state.titleShown) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // The first visit says in one line what to do, until the game has been started once.
  function visited() {
    try {
      return localStorage.getItem(VISITED_KEY) === 'yes';
    } catch {
      return false;
    }
  }
  // Its place stays, so the screen keeps its size.
  function hideFirstVisit() {
    if (firstVisit.hidden || firstVisit.style.visibility === 'hidden' || state.titleShown) return;
    firstVisit.style.visibility = 'hidden';
    try {
      localStorage.setItem(VISITED_KEY, 'yes');
    } catch {
      // A browser that keeps nothing says it again next time.
    }
  }
  firstVisit.hidden = visited();

  if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) touchOn();
})();
