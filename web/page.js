// The page around the game: loads its files, runs it (bible-quiz.js, built from the game's own
// code), draws its screen, hands it the keys and plays its beep. Nothing leaves the page.
'use strict';

(() => {
  const WIDTH = 640;
  const HEIGHT = 350;
  // The game's WebAssembly and files, on their way since the page began (boot.js).
  const loading = window.bibleQuizLoading;
  const QUESTION_FILES = loading.questions;
  // Keys the browser keeps even while the game has them: reload, full screen, its tools.
  const OWN_TITLE = 'Your questions: a spreadsheet (CSV), a Moodle export (GIFT), an Aiken file or the game\'s cat1.dat to cat5.dat';
  const BROWSER_KEYS = new Set(['F5', 'F11', 'F12']);
  // Events the game has not taken yet; the PC buffers 15 keys, so more would only be lost.
  const MAX_QUEUED_KEYS = 64;
  const BEEP_LEVEL = 0.08;
  // The sound device sleeps this long after the last beep: a running one costs a thread.
  const AUDIO_LINGER_MS = 5000;

  const stage = document.getElementById('stage');
  // The part of the stage the screen has; beside it, the buttons of play by touch (touch.js).
  const screenArea = document.getElementById('screen-area');
  const canvas = document.getElementById('screen');
  const focusHint = document.getElementById('focus-hint');
  const fullScreenButton = document.getElementById('full-screen');
  const ownControl = document.getElementById('own-questions-control');
  const ownInput = document.getElementById('own-questions');
  const playAgain = document.getElementById('play-again');
  const statusLine = document.getElementById('status');
  // The screen's text, the game's words for it, speech and high contrast (a11y.js).
  const access = window.bibleQuizAccess;

  const ctx = canvas.getContext('2d', { alpha: false });
  // The emulated screen at its own size, as the game last drew it: the game puts only the rows it
  // changed into it, and only those are enlarged into the canvas.
  const frame = document.createElement('canvas');
  frame.width = WIDTH;
  frame.height = HEIGHT;
  const frameCtx = frame.getContext('2d', { alpha: false });

  // What the page is doing, for the player's status line and for the browser tests.
  const state = {
    status: 'loading',   // loading, running, ended, failed
    exitStatus: null,
    frames: 0,
    firstFrameAt: null,  // ms since the page started loading
    lastFrameAt: null,
    blinkOn: true,
    blinking: false,     // something on the screen blinks
    keyWait: false,      // the game waits for a key with nothing else to do
    keysQueued: 0,
    keysTaken: 0,
    beeps: 0,
    games: 0,
    titleShown: false,   // the title picture is up: own questions are still taken
    ownQuestions: [],
    errors: [],
    // What the game waits for, as it describes it (src/platform/key_wait.h): kind (none, anyKey,
    // choice, name, board), keys [{code, key, label}], targets [{row, column, rows, columns,
    // label, keys}], selected, prompt, summary; waits counts the descriptions given.
    wait: { kind: 'none', keys: [], targets: [], selected: -1, prompt: '', summary: '' },
    waits: 0,
  };
  window.bibleQuiz = state;

  const params = new URLSearchParams(location.search);
  // time=HH:MM:SS fixes the time of day the game sees, as the replay tool's time step does.
  function fixedTimeOfDay() {
    const m = /^(\d\d):(\d\d):(\d\d)$/.exec(params.get('time') || '');
    if (!m) return -1;
    const [h, min, s] = [Number(m[1]), Number(m[2]), Number(m[3])];
    return h < 24 && min < 60 && s < 60 ? h * 3600 + min * 60 + s : -1;
  }

  function setStatus(text) {
    statusLine.textContent = text;
  }

  // Layout: the largest 4:3 area of the stage; the canvas enlarged by whole pixels to at least
  // that area's device pixels, so the smooth scaling only softens the pixels' edges.
  function layout() {
    const r = screenArea.getBoundingClientRect();
    let w = r.width;
    let h = (w * 3) / 4;
    if (h > r.height) {
      h = r.height;
      w = (h * 4) / 3;
    }
    const dpr = window.devicePixelRatio || 1;
    const sx = Math.max(1, Math.ceil((w * dpr) / WIDTH - 1e-6));
    const sy = Math.max(1, Math.ceil((h * dpr) / HEIGHT - 1e-6));
    if (canvas.width !== sx * WIDTH || canvas.height !== sy * HEIGHT) {
      canvas.width = sx * WIDTH;
      canvas.height = sy * HEIGHT;
    }
    canvas.style.width = `${w}px`;
    canvas.style.height = `${h}px`;
    paint(0, HEIGHT);
  }

  // Draws the screen's pixel rows [y, y + h), enlarged by whole pixels, into the canvas.
  function paint(y, h) {
    const sx = canvas.width / WIDTH;
    const sy = canvas.height / HEIGHT;
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(frame, 0, y, WIDTH, h, 0, y * sy, WIDTH * sx, h * sy);
  }

  function blank() {
    frameCtx.fillStyle = '#000';
    frameCtx.fillRect(0, 0, WIDTH, HEIGHT);
    paint(0, HEIGHT);
  }

  function frameShown(blinkOn, blinking) {
    const t = performance.now();
    state.frames++;
    state.blinkOn = blinkOn;
    state.blinking = blinking;
    state.lastFrameAt = t;
    if (state.firstFrameAt === null) {
      state.firstFrameAt = t;
      // Once the title is up, so that neither the first frame nor the first key waits for the
      // sound device, nor the first frame for the service worker's filling of its cache.
      setTimeout(() => {
        makeAudio();
        keepForOffline();
      }, 0);
    }
  }

  // Keys.
  const keys = [];
  let wake = null;
  let wakeTimer = 0;

  function wakeUp() {
    if (!wake) return;
    clearTimeout(wakeTimer);
    const w = wake;
    wake = null;
    w();
  }

  function keyFlags(e, up) {
    return (up ? 1 : 0) | (e.shiftKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) | (e.altKey ? 8 : 0) |
      (e.getModifierState('AltGraph') ? 16 : 0) | (e.getModifierState('CapsLock') ? 32 : 0) |
      (e.getModifierState('NumLock') ? 64 : 0);
  }

  function queueKey(e, up) {
    queueEvent({ code: e.code, key: e.key, flags: keyFlags(e, up) });
  }

  function queueEvent(k) {
    if (state.status !== 'running' || keys.length >= MAX_QUEUED_KEYS) return;
    keys.push(k);
    state.keysQueued++;
    wakeUp();
  }

  function isModifier(e) {
    return ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
      'ScrollLock'].includes(e.key);
  }

  canvas.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    startAudio();
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    // Tab and Shift+Tab move the focus between the game and the page's controls: the game
    // needs neither.
    if (e.code === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) return;
    // The game's keys are the game's: no scrolling, no menu bar for Alt or F10. Ctrl and the
    // system key combinations stay the browser's.
    if (!BROWSER_KEYS.has(e.code) && !e.metaKey && !(e.ctrlKey && !e.getModifierState('AltGraph'))) {
      e.preventDefault();
    }
    if (!isModifier(e)) {
      leaveTitle();
      access.keyPressed();
    }
    queueKey(e, false);
  });
  canvas.addEventListener('keyup', (e) => {
    if (e.key === 'Alt' || e.key === 'F10') e.preventDefault();
    // Only releases that matter to the PC: which Shift is held, and Alt ending a typed code.
    if (/^(Shift|Alt)(Left|Right)$/.test(e.code)) queueKey(e, true);
  });
  canvas.addEventListener('focus', () => { focusHint.hidden = true; });
  canvas.addEventListener('blur', () => { focusHint.hidden = state.status !== 'running'; });
  stage.addEventListener('mousedown', (e) => {
    if (!screenArea.contains(e.target)) return;
    e.preventDefault();
    canvas.focus();
  });
  document.addEventListener('visibilitychange', wakeUp);

  // Full screen: the stage alone, letterboxed on black.
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().then(() => canvas.focus(), () => {});
    }
  }
  fullScreenButton.addEventListener('click', () => {
    toggleFullScreen();
    canvas.focus();
  });

  // Sound: browsers let a page make sound only after the user acted. The context is made once the
  // title is up and kept suspended: a running one renders silence on a thread of its own. The
  // first key or tap lets it run once, as some browsers require of a gesture; each beep then
  // wakes it, and it sleeps again after the last.
  let audio = null;
  let audioFreeAt = 0;
  let audioSleepTimer = 0;
  let audioUnlocked = false;

  function makeAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context();
    } catch {
      audio = null;
      return;
    }
    // A browser that lets the page play at once starts it running, with nothing to play yet.
    if (audio.state === 'running') audio.suspend().catch(() => {});
  }

  function startAudio() {
    if (audioUnlocked) return;
    makeAudio();
    if (!audio) return;
    audioUnlocked = true;
    // Out of the key's own task, which then draws sooner; still within the gesture's time.
    setTimeout(() => audio.resume().then(() => {
      if (audio.currentTime >= audioFreeAt) audio.suspend().catch(() => {});
    }, () => {}), 0);
  }

  function sleepAudioLater(afterSeconds) {
    clearTimeout(audioSleepTimer);
    audioSleepTimer = setTimeout(() => {
      if (audio && audio.state === 'running') audio.suspend().catch(() => {});
    }, afterSeconds * 1000 + AUDIO_LINGER_MS);
  }

  // The tone (hz, seconds) comes from the game, which knows the PC's speaker.
  function beep(hz, seconds) {
    state.beeps++;
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    const now = audio.currentTime;
    const at = Math.max(now, audioFreeAt);
    // A player hammering a wrong key should not build up minutes of beeping.
    if (at - now > 1) return;
    const tone = audio.createOscillator();
    tone.type = 'square';
    tone.frequency.value = hz;
    const level = audio.createGain();
    level.gain.value = BEEP_LEVEL;
    tone.connect(level).connect(audio.destination);
    tone.start(at);
    tone.stop(at + seconds);
    audioFreeAt = at + seconds;
    sleepAudioLater(audioFreeAt - now);
  }

  const NO_WAIT = { kind: 'none', keys: [], targets: [], selected: -1, prompt: '', summary: '' };
  let offering = null;

  function waitDescribed(wait) {
    state.wait = wait;
    state.waits++;
    access.announce(wait.summary);
    document.dispatchEvent(new CustomEvent('bible-quiz-wait', { detail: wait }));
  }

  // The game's words for its wait and its screen go into the document (the announcement, the
  // screen's text, the touch buttons) in a task of their own, in the order given, after the
  // frame: that work takes longer than drawing the frame, which the browser may then show first.
  const toDescribe = [];
  let sleepingForKey = false;

  function describeLater(what) {
    if (!toDescribe.length) setTimeout(describeNow, 0);
    toDescribe.push(what);
  }

  function describeNow() {
    for (const what of toDescribe.splice(0)) what();
    // A key wait has begun once the page says what it takes.
    if (sleepingForKey) state.keyWait = true;
  }

  // What the page's other parts (web/touch.js) use: the game's wait, keys pressed as the
  // keyboard would press them, the elements, and whether the game has the keys.
  window.bibleQuizPage = {
    state,
    stage,
    canvas,
    // A key as a keyboard event gives it: code (the key's place), key (what it types), held
    // with Shift when shift is true.
    press(code, key, shift = false) {
      // A touch button moves the game on as a key does: it silences what is still being read.
      access.keyPressed();
      queueEvent({ code, key, flags: shift ? 2 : 0 });
    },
    leaveTitle: () => leaveTitle(),
    startAudio: () => startAudio(),
  };

  // What the game's side (src/hosts/web/web_host.cpp) calls.
  const pageApi = {
    offerWait(kind, selected, prompt, summary) {
      offering = { kind, selected, prompt, summary, keys: [], targets: [] };
    },
    offerKey(code, key, label) {
      offering.keys.push({ code, key, label });
    },
    offerTarget(row, column, rows, columns, label) {
      offering.targets.push({ row, column, rows, columns, label, keys: [] });
    },
    offerTargetKey(code, key) {
      offering.targets[offering.targets.length - 1].keys.push({ code, key });
    },
    offerDone() {
      const wait = offering;
      offering = null;
      describeLater(() => waitDescribed(wait));
    },
    fixedTime: fixedTimeOfDay(),
    takeKey() {
      if (!bankRead) return null;
      const k = keys.shift();
      if (k) state.keysTaken++;
      return k || null;
    },
    // Rows [y, y + h) of the screen, 640 RGBA pixels each, in the game's memory: put at once.
    showRows(pixels, y, h) {
      frameCtx.putImageData(new ImageData(pixels, WIDTH, h), 0, y);
      paint(y, h);
    },
    frameShown,
    wait(ms, forKey) {
      sleepingForKey = forKey;
      state.keyWait = forKey && !toDescribe.length;
      return new Promise((resolve) => {
        wake = () => {
          sleepingForKey = false;
          state.keyWait = false;
          resolve();
        };
        if (keys.length && bankRead) wakeUp();
        // Timers count whole milliseconds: rounded down, one would wake the game just before
        // the moment it waits for, only to sleep again.
        else if (ms >= 0) wakeTimer = setTimeout(wakeUp, Math.ceil(ms));
      });
    },
    beep,
    screenText: (text) => describeLater(() => access.screenText(text)),
    highContrast: () => access.highContrast(),
    programEnded(status) {
      describeNow();
      state.exitStatus = status;
      state.status = 'ended';
      state.keyWait = false;
      keys.length = 0;
      waitDescribed(NO_WAIT);
      blank();
      access.reset();
      focusHint.hidden = true;
      if (status === 0) {
        setStatus('The game has ended.');
      } else {
        setStatus(`The game stopped: ${state.errors.join(' ') || 'an error'}`);
      }
      ownControl.classList.remove('off');
      ownInput.disabled = false;
      playAgain.hidden = false;
      playAgain.focus();
      // Play again is outside the full-screen area: the page comes back around it, focused.
      if (document.fullscreenElement) {
        document.exitFullscreen().then(() => playAgain.focus(), () => {});
      }
    },
  };

  // The game's files: the bundled ones, and the player's own question files in their place.
  const bundled = new Map();
  const own = new Map();
  let bankRead = false;

  // The teacher's own questions come through the question studio (studio.js), which reads them
  // and gives the page the category files they make.
  const studio = window.bibleQuizStudio;
  studio.attach({
    setOwn(files) {
      own.clear();
      for (const [name, bytes] of files) own.set(name, bytes);
      state.ownQuestions = QUESTION_FILES.filter((n) => own.has(n));
      // The game opens its question files only after the title, so the running game takes them.
      if (state.status === 'running' && (state.titleShown || !bankRead) && running) {
        for (const n of QUESTION_FILES) running.FS.writeFile(`/game/${n}`, own.get(n) || bundled.get(n));
      }
    },
    ownChanged(text) {
      const later = state.status === 'running' && !state.titleShown && own.size
        ? ' They are played from the next game.' : '';
      setStatus(text + later);
    },
    bundled: (name) => bundled.get(name),
    // Once a key has left the title the game keeps its files, until it ends.
    canTake: () => state.status !== 'running' || state.titleShown,
    play() {
      if (state.status === 'ended') runGame();
      else canvas.focus();
    },
    focusGame: () => canvas.focus(),
  });

  document.getElementById('studio-open').addEventListener('click', () => studio.open());
  ownInput.addEventListener('change', async () => {
    const files = [...ownInput.files];
    ownInput.value = '';
    await studio.take(files);
  });

  // Once the first key has left the title, the game keeps the files it has.
  function leaveTitle() {
    if (!state.titleShown) return;
    state.titleShown = false;
    ownControl.classList.add('off');
    ownInput.disabled = true;
    ownControl.title = 'Your own questions are taken before the game starts: at the title picture, or after Play again';
  }

  let wasm = null;
  let running = null;  // the module of the game being played

  async function runGame() {
    state.status = 'running';
    state.exitStatus = null;
    state.errors = [];
    state.titleShown = true;
    state.games++;
    keys.length = 0;
    blank();
    access.reset();
    playAgain.hidden = true;
    ownControl.classList.remove('off');
    ownInput.disabled = false;
    ownControl.title = OWN_TITLE;
    await createBibleQuiz({
      page: pageApi,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance));
        return {};
      },
      preRun: [(m) => {
        running = m;
        m.FS.mkdir('/game');
        for (const [name, bytes] of new Map([...bundled, ...own])) m.FS.writeFile(`/game/${name}`, bytes);
        m.FS.chdir('/game');
      }],
      print: (text) => console.log(text),
      printErr: (text) => {
        state.errors.push(text);
        console.error(text);
      },
      onAbort: (what) => {
        state.status = 'failed';
        setStatus(`The game stopped: ${what}`);
      },
    });
    canvas.focus();
  }

  playAgain.addEventListener('click', () => {
    setStatus(studio.describe());
    runGame();
  });

  async function start() {
    // The bank kept from an earlier visit is read while the game loads and shows its title,
    // which needs no questions; the game takes no key until it is read.
    studio.restore().catch(() => {}).then(() => {
      bankRead = true;
      wakeUp();
    });
    access.attach({ wake: wakeUp });
    new ResizeObserver(layout).observe(screenArea);
    layout();
    try {
      let files;
      [wasm, files] = await Promise.all([loading.game, loading.files]);
      for (const [name, bytes] of files) bundled.set(name, bytes);
    } catch (err) {
      state.status = 'failed';
      setStatus(`The game could not be loaded: ${err.message || err}`);
      return;
    }
    if (!own.size) setStatus('');
    runGame();
  }

  // The service worker keeps the site for offline play. When a new build's worker takes over
  // from the one that served this page, the page goes on as it is (a game is not interrupted)
  // and offers the new version.
  // Watched from the first moment: the new worker may take over while the game is loading.
  const workers = 'serviceWorker' in navigator && location.protocol !== 'file:' ? navigator.serviceWorker : null;
  if (workers?.controller) workers.addEventListener('controllerchange', offerNewVersion, { once: true });
  // A returning visitor's browser is asked to look for a new build at once (it would otherwise
  // look only now and then), and to ask the server itself for the worker.
  function keepForOffline() {
    workers?.register('sw.js', { updateViaCache: 'none' })
      .then((r) => (workers.controller ? r.update() : null)).catch(() => {});
  }

  function offerNewVersion() {
    const line = document.createElement('span');
    line.id = 'new-version';
    line.setAttribute('role', 'status');
    const reload = document.createElement('button');
    reload.type = 'button';
    reload.textContent = 'reload';
    reload.addEventListener('click', () => location.reload());
    line.append('A new version is ready: ', reload);
    document.getElementById('controls').append(line);
  }

  start();
})();
