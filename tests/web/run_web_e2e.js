// End-to-end run of the browser build in Debian's Chromium, headless, driven by playwright-core
// (tests/web/package.json; no browser download): the page served on 127.0.0.1 from the built
// folder, seen by its pixels and read with Czech OCR (tesseract), as the desktop runs are.
//
// Usage: node run_web_e2e.js URL SITE_DIR OUTDIR
// Needs TEPLOBEH_WINDOW_LAYOUT (<native build>/tools/layout/window-layout.sh): the controls'
// boxes as the program lays them out. Each check prints one line; the run ends with a line
// "N passed, N failed" and status 1 when a check failed. Screenshots stay in OUTDIR, with
// web-main-window.png (the window at the end of a cycle) and measurements.json.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const [url, siteDir, outDir] = process.argv.slice(2);
if (!url || !siteDir || !outDir) {
  console.error('usage: node run_web_e2e.js URL SITE_DIR OUTDIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

// --- the window's layout, from the native build ------------------------------------------
function loadLayout(file) {
  if (!file || !fs.existsSync(file)) {
    console.error('TEPLOBEH_WINDOW_LAYOUT must name <build>/tools/layout/window-layout.sh');
    process.exit(2);
  }
  const boxes = {};
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const m = /^layout_(\w+)="(-?\d+) (-?\d+) (\d+) (\d+)"/.exec(line);
    if (m) boxes[m[1]] = { x: +m[2], y: +m[3], w: +m[4], h: +m[5] };
  }
  return boxes;
}
const layout = loadLayout(process.env.TEPLOBEH_WINDOW_LAYOUT);
const W = layout.window.w, H = layout.window.h;

// Places and colours the desktop runs check too (tests/e2e/run_e2e.sh).
const startDot = { x: 131, y: 107 };      // T1 = 1200 K
const lowerDot = { x: 131, y: 112 };      // T1 = 1180 K
const blankSpot = { x: 470, y: 590 };     // window colour, no control there
const windowColour = [247, 247, 239], red = [255, 0, 0], black = [0, 0, 0];
const viewport = { width: 1280, height: 800 };
const ticksOfDefaultCycle = 62 + 71 + 61 + 71, tickMs = 10;

// What the page must do at the least: first paint, keeping time, download size.
const firstPaintLimitMs = 2000;
const wallOverIdealLimit = 1.05;
const wasmGzipLimit = 6 * 1000 * 1000;

// --- results ---------------------------------------------------------------------------------
let passed = 0, failedCount = 0;
const measurements = {};
function pass(text) { passed++; console.log('PASS: ' + text); }
function fail(text) { failedCount++; console.log('FAIL: ' + text); }
function check(ok, good, bad) { ok ? pass(good) : fail(bad || good); return ok; }

// --- pixels ----------------------------------------------------------------------------------
// A PNG as Chromium writes it (8-bit RGB or RGBA, not interlaced), decoded to RGB rows.
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, colourType = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG format');
      colourType = body[9];
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const channels = colourType === 6 ? 4 : colourType === 2 ? 3 : 0;
  if (!channels) throw new Error('unexpected PNG colour type ' + colourType);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgb = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let v = row[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++)
      line.copy(rgb, (y * width + x) * 3, x * channels, x * channels + 3);
    [previous, line] = [line, previous];
  }
  return { width, height, rgb };
}
const pixel = (img, x, y) => {
  const i = (y * img.width + x) * 3;
  return [img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]];
};
const near = (a, b, tolerance = 8) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
// The bounding box of every pixel that is not black (the main window on the black page),
// leaving out the rectangles given (the page's own button).
let pageButton = [];  // the page's own button, which is not the program's
function litBox(img, leaveOut = pageButton) {
  let x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (let y = 0; y < img.height; y++)
    for (let x = 0; x < img.width; x++) {
      const i = (y * img.width + x) * 3;
      if (img.rgb[i] + img.rgb[i + 1] + img.rgb[i + 2] <= 24) continue;
      if (leaveOut.some((r) => x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)) continue;
      if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y;
    }
  return x1 < 0 ? null : { x: x0, y: y0, w: x1 - x0 + 1, h: y1 - y0 + 1 };
}
const boxText = (b) => (b ? `${b.w}x${b.h}+${b.x}+${b.y}` : 'none');
function countColour(img, box, colour, tolerance = 8) {
  let n = 0;
  for (let y = box.y; y < box.y + box.h; y++)
    for (let x = box.x; x < box.x + box.w; x++)
      if (near(pixel(img, x, y), colour, tolerance)) n++;
  return n;
}
function sameArea(a, b, box) {
  for (let y = box.y; y < box.y + box.h; y++)
    for (let x = box.x; x < box.x + box.w; x++)
      if (!near(pixel(a, x, y), pixel(b, x, y), 0)) return false;
  return true;
}

// --- the page --------------------------------------------------------------------------------
let browser;
const origin = { x: (viewport.width - W) / 2 | 0, y: (viewport.height - H) / 2 | 0 };
const at = (p) => ({ x: origin.x + p.x, y: origin.y + p.y });
const centreOf = (box) => at({ x: box.x + (box.w >> 1), y: box.y + (box.h >> 1) });

// The first paint, seen in the page itself: until the window is there, every animation-frame
// callback (the program draws in those) is followed by a look at one pixel of the canvas
// before the browser shows it, so its time is known to the frame; and the time of the last
// mouse button release. Put into the page by the test only; the page and the program know
// nothing of it.
function frameProbe(spot) {
  const probe = { firstWindowPaint: null, lastPointerUp: null };
  window.__probe = probe;
  const gl = () => {
    const canvas = document.querySelector('#screen canvas');
    if (!canvas) return null;
    return { canvas, context: canvas.getContext('webgl2') || canvas.getContext('webgl') };
  };
  const read = (g, r) => {
    const ratio = window.devicePixelRatio || 1;
    const x = Math.round(r.x * ratio), w = Math.max(1, Math.round(r.w * ratio));
    const h = Math.max(1, Math.round(r.h * ratio));
    const y = g.canvas.height - Math.round(r.y * ratio) - h;
    const data = new Uint8Array(w * h * 4);
    g.context.readPixels(x, y, w, h, g.context.RGBA, g.context.UNSIGNED_BYTE, data);
    return data;
  };
  const look = () => {
    const g = gl();
    if (probe.firstWindowPaint !== null || !g || !g.context) return;
    const now = performance.now();
    {
      const p = read(g, { x: spot.x, y: spot.y, w: 1, h: 1 });
      if (Math.abs(p[0] - spot.rgb[0]) <= 2 && Math.abs(p[1] - spot.rgb[1]) <= 2 && Math.abs(p[2] - spot.rgb[2]) <= 2)
        probe.firstWindowPaint = now;
    }
  };
  const original = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => original((time) => { callback(time); look(); });
  // Pointer events: the program takes them, and the browser then sends no mouse events.
  window.addEventListener('pointerup', () => { probe.lastPointerUp = performance.now(); }, true);
}

async function newPage(options = {}) {
  const context = await browser.newContext({ viewport, locale: 'cs-CZ', deviceScaleFactor: 1, ...options });
  const page = await context.newPage();
  await page.addInitScript(frameProbe, { x: origin.x + blankSpot.x, y: origin.y + blankSpot.y, rgb: windowColour });

  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => page.consoleLines.push('pageerror: ' + e.message));
  return page;
}
async function shot(page, name, clip) {
  const buffer = await page.screenshot(clip ? { clip } : {});
  if (name) fs.writeFileSync(path.join(outDir, name + '.png'), buffer);
  return decodePng(buffer);
}
async function waitFor(page, test, timeoutMs, name) {
  const until = Date.now() + timeoutMs;
  let img;
  do {
    img = await shot(page);
    if (test(img)) return img;
    await page.waitForTimeout(20);
  } while (Date.now() < until);
  if (name) fs.writeFileSync(path.join(outDir, name + '.png'), await page.screenshot());
  return null;
}
const status = (page) => page.evaluate(() => window.teplobeh && window.teplobeh.status);
async function buttonBox(page) {
  return page.evaluate(() => {
    const b = document.getElementById('fullscreen');
    if (!b || b.hidden) return null;
    const r = b.getBoundingClientRect();
    return { x: Math.floor(r.left), y: Math.floor(r.top), w: Math.ceil(r.width) + 1, h: Math.ceil(r.height) + 1 };
  });
}
async function litArea(page, img) {
  const leave = await buttonBox(page);
  return litBox(img, leave ? [leave] : []);
}
const click = (page, box) => { const c = centreOf(box); return page.mouse.click(c.x, c.y); };

// Czech OCR of a control's box in a screenshot, enlarged two and a half times with a white margin
// (tesseract wants letters larger than a window's, as in the desktop runs).
function ocr(img, box, name, scale = 1, offset = origin, lightOnDark = false) {
  const crop = {
    x: Math.round(offset.x + box.x * scale), y: Math.round(offset.y + box.y * scale),
    w: Math.round(box.w * scale), h: Math.round(box.h * scale) };
  const raw = Buffer.alloc(crop.w * crop.h * 3);
  for (let y = 0; y < crop.h; y++)
    img.rgb.copy(raw, y * crop.w * 3, ((crop.y + y) * img.width + crop.x) * 3,
                 ((crop.y + y) * img.width + crop.x + crop.w) * 3);
  const file = path.join(outDir, 'ocr-' + name + '.png');
  execFileSync('convert', ['-size', `${crop.w}x${crop.h}`, '-depth', '8', 'rgb:-', '-resize',
    `${Math.round(250 / scale)}%`, '-colorspace', 'Gray', ...(lightOnDark ? ['-negate'] : []), '-bordercolor', 'white', '-border', '20', file], { input: raw });
  return execFileSync('tesseract', [file, '-', '-l', 'ces', '--psm', '7'], { stdio: ['ignore', 'pipe', 'ignore'] })
    .toString().replace(/\s+/g, ' ').trim();
}
function expectText(img, box, name, want, scale, offset) {
  const read = ocr(img, box, name, scale, offset);
  return check(read === want, `${name} reads '${read}'`, `${name}: OCR reads '${read}', expected '${want}'`);
}

let startShot = null;  // the window as it starts, "? J" results and all
const resultsUnknown = (img, box) => sameArea(img, startShot, { x: origin.x + box.x, y: origin.y + box.y, w: box.w, h: box.h });
// The results appear on the cycle's last tick: their label leaves "? J".
const cycleFinished = (img) => !resultsUnknown(img, layout.heatFromHeater);

async function openProgram(page, name) {
  await page.goto(url);
  const img = await waitFor(page, (i) => near(pixel(i, at(blankSpot).x, at(blankSpot).y), windowColour, 2), 30000, name + '-no-window');
  // From the start of the navigation (the page's time origin) to the frame that first showed
  // the window, and the page's own steps on the way.
  const seen = await page.evaluate(() => ({ paint: window.__probe.firstWindowPaint, steps: window.teplobeh.timing }));
  return { img, ms: seen.paint === null ? Infinity : Math.round(seen.paint), steps: seen.steps };
}

// --- the checks ------------------------------------------------------------------------------
async function checkStartAndLayout() {
  const page = await newPage();
  const { img, ms, steps } = await openProgram(page, '01-start');
  if (!check(img !== null, 'the main window is painted', 'the main window is never painted: ' + page.consoleLines.join(' | ')))
    return page;
  measurements.firstPaintMs = ms;
  measurements.startSteps = Object.fromEntries(Object.entries(steps).map(([k, v]) => [k, Math.round(v)]));
  check(ms <= firstPaintLimitMs, `first paint of the main window ${ms} ms after the page was asked for (at most ${firstPaintLimitMs}; ` +
        `${Object.entries(measurements.startSteps).map(([k, v]) => k + ' ' + v).join(', ')})`);
  await page.waitForTimeout(300);
  const start = await shot(page, '01-start');
  startShot = start;
  const button = await buttonBox(page);
  pageButton = button ? [button] : [];
  const lit = litBox(start);
  const want = { x: origin.x, y: origin.y, w: W, h: H };
  check(boxText(lit) === boxText(want), `main window ${boxText(lit)}, centred on the black ${viewport.width}x${viewport.height} page`,
        `the lit area is ${boxText(lit)}, not ${boxText(want)}`);
  check(near(pixel(start, 5, 5), black, 0) && near(pixel(start, viewport.width - 5, 5), black, 0) &&
        near(pixel(start, origin.x - 1, origin.y + 100), black, 0),
        'the page around the window is black');
  check(near(pixel(start, at(startDot).x, at(startDot).y), black, 30), 'the starting dot for T1 1200 K is in the diagram',
        `no starting dot at (${startDot.x},${startDot.y}): ${pixel(start, at(startDot).x, at(startDot).y)}`);
  expectText(start, layout.pressureReadout, 'pressure', '3,60');
  expectText(start, layout.heaterTemperatureText, 'heater-temperature', '1200 K');
  const meta = await page.evaluate(() => ({ lang: document.documentElement.lang, title: document.title }));
  check(meta.lang === 'cs' && /Teploběh/.test(meta.title), `page lang="${meta.lang}", title "${meta.title}"`);
  return page;
}

// What reached the screen, frame by frame, as the browser's compositor shows it (DevTools'
// screencast, taken in the browser's process, so the page is not slowed by looking at it),
// each frame with the time it was shown and the time it reached this script. The browser
// drops a frame while two are unacknowledged and sends no later one for a screen that stays
// as it is, so nothing may keep this script busy while the screen changes: a frame dropped at
// the end would be the last picture lost.
async function recordFrames(page) {
  const cdp = await page.context().newCDPSession(page);
  const frames = [];
  cdp.on('Page.screencastFrame', (frame) => {
    frames.push({ at: frame.metadata.timestamp * 1000, data: frame.data, arrived: Date.now() });
    cdp.send('Page.screencastFrameAck', { sessionId: frame.sessionId }).catch(() => {});
  });
  await cdp.send('Page.startScreencast', { format: 'png', everyNthFrame: 1 });
  return { frames, stop: async () => { await cdp.send('Page.stopScreencast'); await cdp.detach(); } };
}
const frameImage = (frame) => decodePng(Buffer.from(frame.data, 'base64'));

// START by a click, recorded until the screen has stayed as it is for a second; whether the
// last frame shows the results (their label leaves "? J" on the cycle's last tick), and, when
// it does not, whether the screen itself shows them (then the recording lost the end).
async function recordCycle(page) {
  const recording = await recordFrames(page);
  await page.waitForTimeout(300);
  await click(page, layout.startButton);
  let finished = false;
  for (const until = Date.now() + 30000; !finished && Date.now() < until;) {
    await page.waitForTimeout(250);
    const last = recording.frames[recording.frames.length - 1];
    if (!last || Date.now() - last.arrived < 1000) continue;
    finished = cycleFinished(frameImage(last));
  }
  await recording.stop();
  const onScreen = finished || cycleFinished(await shot(page));
  return { frames: recording.frames, finished, endLost: !finished && onScreen };
}

async function checkCycle(page) {
  // Timed from the click's release in the page to the first frame on the screen that shows
  // the results. A recording that lost the end is taken again (twice at most): the cycle ran
  // to its end, only its time was not seen.
  let cycle = await recordCycle(page);
  for (let again = 0; again < 2 && cycle.endLost; again++) {
    console.log(`note: the recording lost the cycle's last frame (${cycle.frames.length} frames); recorded again`);
    cycle = await recordCycle(page);
  }
  if (!check(cycle.finished, 'START by a click runs the cycle to its end',
             cycle.endLost ? 'the recordings of three cycles lost their last frames' : 'the cycle shows no results within 30 s'))
    return;
  const clickedAt = await page.evaluate(() => performance.timeOrigin + window.__probe.lastPointerUp);
  // The results stay once shown: the first frame that shows them, by halving.
  const frames = cycle.frames;
  const shows = (i) => cycleFinished(frameImage(frames[i]));
  let low = 0, high = frames.length - 1;
  if (frames.length && shows(high)) {
    while (low < high) {
      const mid = (low + high) >> 1;
      if (shows(mid)) high = mid; else low = mid + 1;
    }
  } else {
    high = -1;
  }
  if (!check(high >= 0, `the screen's frames show the results (${frames.length} frames)`))
    return;
  const wall = frames[high].at - clickedAt, ideal = ticksOfDefaultCycle * tickMs;
  const during = frames.filter((f) => f.at > clickedAt && f.at <= frames[high].at).length;
  measurements.wallMs = Math.round(wall);
  measurements.wallOverIdeal = +(wall / ideal).toFixed(3);
  measurements.ticksPerSecond = +(ticksOfDefaultCycle / (wall / 1000)).toFixed(1);
  measurements.framesDuringCycle = during;
  check(wall / ideal <= wallOverIdealLimit,
        `a default cycle's wall time ${Math.round(wall)} ms ÷ ideal ${ideal} ms = ${(wall / ideal).toFixed(3)} ` +
        `(at most ${wallOverIdealLimit}; ${measurements.ticksPerSecond} ticks/s, ${during} frames shown)`);
  await page.waitForTimeout(200);
  const done = await shot(page, '02-finished');
  const layer = layout.diagramLayer;
  const redPixels = countColour(done, { x: origin.x + layer.x, y: origin.y + layer.y, w: layer.w, h: layer.h }, red, 12);
  check(redPixels >= 5000, `red work area of ${redPixels} pixels in the diagram`);
  expectText(done, layout.heatFromHeater, 'heat-from-heater', '499,07 J');
  expectText(done, layout.heatToCooler, 'heat-to-cooler', '207,94 J');
  expectText(done, layout.efficiency, 'efficiency', '58,33 %');
  // The main window as it looks at the end of a cycle, for the README.
  execFileSync('convert', [path.join(outDir, '02-finished.png'), '-crop', `${W}x${H}+${origin.x}+${origin.y}`, '+repage',
    path.join(outDir, 'web-main-window.png')]);
}

async function checkPauseAndReset(page) {
  await click(page, layout.startButton);
  await page.waitForTimeout(600);
  await click(page, layout.pauseButton);
  await page.waitForTimeout(300);
  const a = await shot(page, '03-paused');
  await page.waitForTimeout(500);
  const b = await shot(page, '03-paused-later');
  const layer = layout.diagramLayer;
  const area = { x: origin.x + layer.x, y: origin.y + layer.y, w: layer.w, h: layer.h };
  check(sameArea(a, b, area) && !cycleFinished(b), 'Pauza stops the cycle: the diagram stays as it is',
        'the diagram still changes after Pauza');
  const inside = (box, m) => ({ x: box.x + m, y: box.y + m, w: box.w - 2 * m, h: box.h - 2 * m });
  expectText(b, inside(layout.pauseButton, 3), 'pause-button', 'Pokračovat');
  await click(page, layout.pauseButton);
  const done = await waitFor(page, cycleFinished, 15000, '04-not-continued');
  if (check(done !== null, 'Pokračovat runs the cycle on to its end')) {
    await page.waitForTimeout(200);
    expectText(await shot(page, '04-continued'), layout.heatFromHeater, 'heat-after-pause', '499,07 J');
  }
  // Reset in the middle of a cycle.
  await click(page, layout.startButton);
  await page.waitForTimeout(700);
  await click(page, layout.resetButton);
  await page.waitForTimeout(300);
  const reset = await shot(page, '05-reset');
  check(near(pixel(reset, at(startDot).x, at(startDot).y), black, 30) && !cycleFinished(reset),
        'Reset in the middle of a cycle: the starting dot again');
  check(resultsUnknown(reset, layout.heatFromHeater) && resultsUnknown(reset, layout.efficiency),
        'Reset: the results read "? J", "? J", "? %" again, as at the start');
  await page.waitForTimeout(400);
  check(sameArea(reset, await shot(page), area), 'after Reset no tick changes the diagram');
}

// A slowed browser (the processor held to a sixth, as a busy school computer or a tab the
// browser throttles): the cycle takes longer, but every timer tick is one model tick, in
// order, none skipped or doubled, so the results are those of the 265 ticks.
async function checkSlowed(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
  const started = Date.now();
  await click(page, layout.startButton);
  const done = await waitFor(page, cycleFinished, 60000, '05-slowed-not-finished');
  const took = Date.now() - started;
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await cdp.detach();
  if (check(done !== null, `with the processor slowed sixfold the cycle still runs to its end (${took} ms)`)) {
    await page.waitForTimeout(200);
    const img = await shot(page, '05-slowed');
    expectText(img, layout.heatFromHeater, 'slowed-heat-from-heater', '499,07 J');
    expectText(img, layout.efficiency, 'slowed-efficiency', '58,33 %');
  }
}

async function checkSliders(page) {
  // The keys: trcT1 has the focus from the start.
  await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(200);
  let img = await shot(page, '06-key-left');
  check(near(pixel(img, at(lowerDot).x, at(lowerDot).y), black, 30) && !near(pixel(img, at(startDot).x, at(startDot).y), black, 30),
        'ArrowLeft on the heater slider: the starting dot moves down to 1180 K');
  expectText(img, layout.heaterTemperatureText, 'heater-after-key', '1180 K');
  await page.keyboard.press('ArrowRight');
  await page.waitForTimeout(200);
  img = await shot(page);
  expectText(img, layout.heaterTemperatureText, 'heater-after-key-back', '1200 K');
  // A drag: the cooler's thumb from its left end to the right.
  const s = layout.coolerTemperature;
  const from = at({ x: s.x + 7, y: s.y + 18 });  // the thumb at the slider's minimum
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + 70, from.y, { steps: 10 });
  await page.mouse.up();
  await page.waitForTimeout(200);
  img = await shot(page, '07-dragged');
  const cooler = ocr(img, layout.coolerTemperatureText, 'cooler-after-drag');
  const kelvin = /^(\d+) ?K$/.exec(cooler);
  check(kelvin && +kelvin[1] > 500 && +kelvin[1] % 20 === 0, `dragging the cooler's thumb: T2 reads '${cooler}'`,
        `after dragging the cooler's thumb T2 reads '${cooler}', not a higher multiple of 20 K`);
  await click(page, layout.resetButton);
  await page.waitForTimeout(300);
  expectText(await shot(page), layout.coolerTemperatureText, 'cooler-after-reset', '500 K');
}

async function checkProjector(page) {
  // The page's button: the browser's full screen, which the program fills.
  await page.click('#fullscreen');
  const scale = Math.min(viewport.width / W, viewport.height / H);
  const want = { w: Math.floor(W * scale), h: Math.floor(H * scale) };
  const fits = (img) => { const b = litBox(img); return b && Math.abs(b.w - want.w) <= 2 && Math.abs(b.h - want.h) <= 2; };
  let img = await waitFor(page, fits, 5000, '08-no-projector');
  const full = await page.evaluate(() => !!document.fullscreenElement);
  let box = img && litBox(img);
  check(img !== null && full, `the page's button: full screen, the window scaled by ${scale.toFixed(3)} to ${boxText(box)}, filling the ${viewport.width}x${viewport.height} viewport`,
        `full screen ${full}: the lit area is ${boxText(box)}, not about ${want.w}x${want.h}`);
  if (img) {
    fs.writeFileSync(path.join(outDir, '08-projector.png'), await page.screenshot());
    check(Math.abs(box.x - (viewport.width - box.w) / 2) <= 2 && Math.abs(box.y - (viewport.height - box.h) / 2) <= 2,
          `the scaled window is centred at (${box.x},${box.y})`);
    expectText(img, layout.heaterTemperatureText, 'projector-heater-temperature', '1200 K', scale, { x: box.x, y: box.y });
  }
  // F11 in the program leaves it again.
  await page.keyboard.press('F11');
  img = await waitFor(page, (i) => boxText(litBox(i)) === boxText({ x: origin.x, y: origin.y, w: W, h: H }), 5000, '09-projector-stays');
  check(img !== null && !(await page.evaluate(() => !!document.fullscreenElement)),
        'F11 in the program: out of full screen, the window at its own size again');
  // And F11 takes it there too.
  await page.keyboard.press('F11');
  img = await waitFor(page, fits, 5000, '10-no-f11-projector');
  check(img !== null, 'F11 in the program: full screen and the projector mode');
  await page.evaluate(() => document.exitFullscreen().catch(() => {}));
  img = await waitFor(page, (i) => boxText(litBox(i)) === boxText({ x: origin.x, y: origin.y, w: W, h: H }), 5000);
  check(img !== null, 'leaving full screen by the browser (Esc) ends the projector mode');
}

async function audioState(page) {
  return page.evaluate(async () => {
    const audio = window.teplobeh.module && window.teplobeh.module.teplobehAudio;
    if (!audio || !audio.context) return { exists: false };
    const data = new Float32Array(audio.analyser.fftSize);
    let peak = 0;
    for (let i = 0; i < 10; i++) {
      audio.analyser.getFloatTimeDomainData(data);
      for (const v of data) peak = Math.max(peak, Math.abs(v));
      await new Promise((r) => setTimeout(r, 50));
    }
    return { exists: true, state: audio.context.state, playing: audio.playing, peak,
             source: !!audio.source, time: audio.context.currentTime };
  });
}

async function checkCommentary(page) {
  let state = await page.evaluate(() => !!(window.teplobeh.module && window.teplobeh.module.teplobehAudio));
  check(!state, 'no AudioContext before the commentary is asked for');
  await click(page, layout.commentaryPlay);
  const until = Date.now() + 5000;
  do {
    state = await audioState(page);
  } while (!(state.exists && state.state === 'running' && state.peak > 0.01) && Date.now() < until);
  check(state.exists && state.state === 'running' && state.playing && state.peak > 0.01,
        `the commentary button: AudioContext ${state.state}, output peak ${state.peak && state.peak.toFixed(3)}`,
        `after the commentary button: ${JSON.stringify(state)}`);
  // Its captions: the first one stands under the window, white on the black page, while it is
  // heard, and goes with the stop button.
  const below = { x: 0, y: H + 2, w: W, h: Math.min(80, viewport.height - origin.y - H - 4) };
  const captionShown = (img) =>
    countColour(img, { x: origin.x + below.x, y: origin.y + below.y, w: below.w, h: below.h }, [255, 255, 255], 60) > 50;
  const captioned = await waitFor(page, captionShown, 5000, '11-no-caption');
  const caption = captioned ? ocr(captioned, below, 'caption', 1, origin, true) : '';
  check(caption.includes('Vítejte v programu Teploběh'), `the first caption under the window reads '${caption}'`);
  // A second click starts it again from the beginning: a new source.
  const firstSource = await page.evaluate(() => { const a = window.teplobeh.module.teplobehAudio; a.firstSource = a.source; return !!a.source; });
  await page.waitForTimeout(300);
  await click(page, layout.commentaryPlay);
  await page.waitForTimeout(300);
  const restarted = await page.evaluate(() => { const a = window.teplobeh.module.teplobehAudio; return !!a.source && a.source !== a.firstSource && a.playing; });
  check(firstSource && restarted, 'a second click starts the commentary again with a new source');
  await click(page, layout.commentaryStop);
  await page.waitForTimeout(300);
  state = await audioState(page);
  check(!captionShown(await shot(page)), 'the stop button takes the caption away');
  check(state.exists && !state.playing && !state.source && state.peak < 1e-4,
        `the stop button stops it: output peak ${state.peak} afterwards`, `after the stop button: ${JSON.stringify(state)}`);
  // The hover picture: red under the pointer.
  const play = layout.commentaryPlay;
  await page.mouse.move(centreOf(play).x, centreOf(play).y);
  await page.waitForTimeout(200);
  const hover = await shot(page, '11-hover');
  const reddish = countColour(hover, { x: origin.x + play.x, y: origin.y + play.y, w: play.w, h: play.h }, [200, 50, 10], 60);
  check(reddish > 30, `the commentary button lights up red under the pointer (${reddish} red pixels)`);
}

async function checkTouch() {
  const page = await newPage({ hasTouch: true });
  const { img } = await openProgram(page, '12-touch-start');
  if (!check(img !== null, 'with a touch screen the page starts')) return page.context().close();
  // A finger on the commentary button shows its red picture while it is down.
  const cdp = await page.context().newCDPSession(page);
  const p = centreOf(layout.commentaryPlay);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  await page.waitForTimeout(250);
  const down = await shot(page, '12-finger-down');
  const play = layout.commentaryPlay;
  const reddish = countColour(down, { x: origin.x + play.x, y: origin.y + play.y, w: play.w, h: play.h }, [200, 50, 10], 60);
  check(reddish > 30, `a finger on the commentary button shows its red picture (${reddish} red pixels)`);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(200);
  // A tap on START runs the cycle.
  const s = centreOf(layout.startButton);
  await page.touchscreen.tap(s.x, s.y);
  check((await waitFor(page, cycleFinished, 15000, '13-touch-not-run')) !== null, 'a tap on START runs the cycle to its end');
  await page.context().close();
}

async function checkCloseBox(page) {
  await click(page, layout.closeBox);
  await page.waitForFunction(() => window.teplobeh.status !== 'running', null, { timeout: 5000 }).catch(() => {});
  const ended = await page.evaluate(() => ({
    status: window.teplobeh.status, shown: !document.getElementById('ended').hidden,
    text: document.getElementById('ended').innerText, canvases: document.querySelectorAll('canvas').length }));
  const img = await shot(page, '14-ended');
  check(ended.status === 'ended' && ended.shown && ended.canvases === 0,
        `the close box ends the program; the page says "${ended.text.split('\n')[0]}"`, `after the close box: ${JSON.stringify(ended)}`);
  check(!near(pixel(img, at(blankSpot).x, at(blankSpot).y), windowColour, 2), 'no window is drawn after the end');
  await page.getByRole('button', { name: 'Spustit znovu' }).click();
  const again = await waitFor(page, (i) => near(pixel(i, at(blankSpot).x, at(blankSpot).y), windowColour, 2), 30000, '15-not-again');
  check(again !== null && (await status(page)) === 'running', '"Spustit znovu" starts the program again');
}

async function checkUnsupported() {
  for (const [what, script, words] of [
    ['WebAssembly', () => { delete window.WebAssembly; }, /WebAssembly/],
    ['WebGL', () => { const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return /webgl/.test(kind) ? null : get.call(this, kind, ...rest); }; }, /WebGL/],
  ]) {
    const page = await newPage();
    await page.addInitScript(script);
    await page.goto(url);
    await page.waitForFunction(() => window.teplobeh.status !== 'loading', null, { timeout: 10000 }).catch(() => {});
    const seen = await page.evaluate(() => ({ status: window.teplobeh.status, text: document.getElementById('unsupported').innerText,
      shown: !document.getElementById('unsupported').hidden }));
    await shot(page, '16-no-' + what);
    check(seen.status === 'unsupported' && seen.shown && words.test(seen.text) && /prohlížeč/i.test(seen.text),
          `without ${what} the page says "${seen.text.split('\n').slice(0, 2).join(' ')}"`, `without ${what}: ${JSON.stringify(seen)}`);
    await page.context().close();
  }
}

async function checkDevicePixelRatio() {
  const page = await newPage({ deviceScaleFactor: 2 });
  const { img } = await openProgram(page, '17-dpr2');
  if (!check(img !== null, 'at device pixel ratio 2 the page starts')) return page.context().close();
  await page.waitForTimeout(500);
  const big = await shot(page, '17-dpr2');
  const lit = litBox(big, [(await buttonBox(page)) || { x: 0, y: 0, w: 0, h: 0 }].map((r) => ({ x: r.x * 2, y: r.y * 2, w: r.w * 2, h: r.h * 2 })));
  const want = { x: origin.x * 2, y: origin.y * 2, w: W * 2, h: H * 2 };
  check(boxText(lit) === boxText(want), `device pixel ratio 2: the window drawn in ${boxText(lit)} device pixels, centred`,
        `device pixel ratio 2: the lit area is ${boxText(lit)}, not ${boxText(want)}`);
  // Crisp: the window's edge is one device pixel from black to the window colour, and the
  // read-outs are drawn at twice the size (OCR reads them without enlarging them as much).
  const edge = [pixel(big, want.x - 1, want.y + 1100), pixel(big, want.x, want.y + 1100)];
  check(near(edge[0], black, 0) && near(edge[1], windowColour, 2), `the window's edge is sharp in device pixels (${edge[0]} | ${edge[1]})`);
  expectText(big, layout.heaterTemperatureText, 'dpr2-heater-temperature', '1200 K', 2, want);
  await page.context().close();
}

function checkSize() {
  const wasm = fs.statSync(path.join(siteDir, 'teplobeh.wasm')).size;
  const gz = zlib.gzipSync(fs.readFileSync(path.join(siteDir, 'teplobeh.wasm')), { level: 9 }).length;
  measurements.wasmBytes = wasm;
  measurements.wasmGzipBytes = gz;
  check(gz <= wasmGzipLimit, `teplobeh.wasm: ${(wasm / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzipped (at most ${wasmGzipLimit / 1e6} MB)`);
}

(async () => {
  browser = await chromium.launch({
    executablePath: process.env.TEPLOBEH_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Software WebGL at full speed (SwiftShader): without these flags it delivers about 70 ticks a second; no sandbox as root.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  measurements.browser = browser.version();
  console.log('Chromium ' + browser.version() + ', ' + url);
  try {
    checkSize();
    const page = await checkStartAndLayout();
    // The keys first, while the heater's slider has the focus it has at the start.
    await checkSliders(page);
    await checkCycle(page);
    await checkPauseAndReset(page);
    await checkSlowed(page);
    await checkProjector(page);
    await checkCommentary(page);
    await checkCloseBox(page);
    fs.writeFileSync(path.join(outDir, 'console.log'), page.consoleLines.join('\n') + '\n');
    await page.context().close();
    await checkTouch();
    await checkUnsupported();
    await checkDevicePixelRatio();
  } catch (error) {
    fail('the run stopped: ' + (error && error.stack || error));
  } finally {
    await browser.close();
  }
  fs.writeFileSync(path.join(outDir, 'measurements.json'), JSON.stringify(measurements, null, 2) + '\n');
  console.log('measurements: ' + JSON.stringify(measurements));
  console.log(`${passed} passed, ${failedCount} failed`);
  process.exit(failedCount ? 1 : 0);
})();
