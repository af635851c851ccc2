// The least a page can do to show the game's screen, the floor its figures are judged against
// (tests/web/perf.mjs): a 640x350 canvas shown at the size the game's takes, a first frame drawn
// as the page loads, and every key answered by filling the whole picture with a new colour and
// putting it into the canvas. No frames of its own: it sleeps between keys.
'use strict';

(() => {
  const WIDTH = 640;
  const HEIGHT = 350;
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const image = ctx.createImageData(WIDTH, HEIGHT);
  const pixels = new Uint32Array(image.data.buffer);
  const state = { frames: 0, firstFrameAt: null, lastFrameAt: null };
  window.canvasFloor = state;

  // Shown as large as the game's screen (perf.mjs gives its size), else the window's 4:3 area.
  const params = new URLSearchParams(location.search);
  const w = Number(params.get('width')) || Math.min(innerWidth, (innerHeight * 4) / 3);
  const h = Number(params.get('height')) || (w * 3) / 4;
  canvas.style.width = `${w}px`;
  canvas.style.height = `${h}px`;

  let colour = 0;
  function draw() {
    colour = (colour + 0x10305) & 0xffffff;
    pixels.fill(0xff000000 | colour);
    ctx.putImageData(image, 0, 0);
    const t = performance.now();
    state.frames++;
    state.lastFrameAt = t;
    if (state.firstFrameAt === null) state.firstFrameAt = t;
  }

  canvas.addEventListener('keydown', (e) => {
    e.preventDefault();
    draw();
  });
  draw();
  canvas.focus();
})();
