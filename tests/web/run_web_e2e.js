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

// What the page must do at the least: first paint (from the server, and from the service
// worker's cache on a later visit), keeping time (also on a slow processor), download size.
// The first paints must come within firstPaintLimitMs; what they should come to (from the
// server, and kept by the service worker) is printed beside them.
const firstPaintLimitMs = 2000, firstPaintAimMs = 1000, warmFirstPaintAimMs = 300;
const wallOverIdealLimit = 1.05;
// The slowed cycles' times are measured and printed; what they should come to at the most.
const slowedLimits = [{ rate: 4, limit: 1.02 }, { rate: 6, limit: 1.05 }];  // median of three each
const wasmGzipLimit = 5 * 1000 * 1000;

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
// The main window's frame: its outermost pixels are the window's colour (the margin around
// its controls), so the frame reaches from the first to the last pixel of that colour along
// the row through the middle of where the window should be, and along the column four of its
// pixels inside its left edge. Whatever else is lit on the black (the page's button, the hint,
// the program's own things beside the window) is on neither line.
function windowFrame(img, v) {
  const want = shotBox({ x: 0, y: 0, w: W, h: H }, v);
  const row = Math.min(img.height - 1, Math.max(0, want.y + (want.h >> 1)));
  const column = Math.min(img.width - 1, Math.max(0, want.x + Math.round(4 * v.scale * v.ratio)));
  const ours = (x, y) => near(pixel(img, x, y), windowColour, 8);
  let x0 = 0, x1 = img.width - 1, y0 = 0, y1 = img.height - 1;
  while (x0 < img.width && !ours(x0, row)) x0++;
  while (x1 >= 0 && !ours(x1, row)) x1--;
  while (y0 < img.height && !ours(column, y0)) y0++;
  while (y1 >= 0 && !ours(column, y1)) y1--;
  return x1 < x0 || y1 < y0 ? null : { x: x0, y: y0, w: x1 - x0 + 1, h: y1 - y0 + 1 };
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
// Where the window is on a page: the program scales it uniformly to the largest size at which
// it fits the page, centred. x, y, scale in CSS pixels; ratio: device pixels per CSS pixel
// (screenshots are in device pixels, the mouse and fingers in CSS pixels).
function fitted(size, ratio = 1) {
  const scale = Math.min(size.width / W, size.height / H);
  return { x: (size.width - W * scale) / 2, y: (size.height - H * scale) / 2, scale, ratio };
}
let view = fitted(viewport);  // the main page's, measured once the window is painted
// A point of the window, and a box's centre, on the page (CSS pixels).
const at = (p, v = view) => ({ x: v.x + p.x * v.scale, y: v.y + p.y * v.scale });
const centreOf = (box, v = view) => at({ x: box.x + box.w / 2, y: box.y + box.h / 2 }, v);
// A point and a box of the window in a screenshot (device pixels).
const shotAt = (p, v = view) => ({ x: Math.round((v.x + p.x * v.scale) * v.ratio), y: Math.round((v.y + p.y * v.scale) * v.ratio) });
const shotBox = (box, v = view) => {
  const a = shotAt(box, v), f = v.scale * v.ratio;
  return { x: a.x, y: a.y, w: Math.max(1, Math.round(box.w * f)), h: Math.max(1, Math.round(box.h * f)) };
};
const windowBox = (v = view) => shotBox({ x: 0, y: 0, w: W, h: H }, v);
// The lit area is the window where it is within two device pixels of the fitted box.
const fitsBox = (lit, want) => !!lit && ['x', 'y', 'w', 'h'].every((k) => Math.abs(lit[k] - want[k]) <= 2);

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

const chromiumOptions = {
  executablePath: process.env.TEPLOBEH_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Software WebGL at full speed (SwiftShader): without these flags it delivers about 70 ticks a second; no sandbox as root.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
};
async function newPage(options = {}) {
  const context = await browser.newContext({ viewport, locale: 'cs-CZ', deviceScaleFactor: 1, ...options });
  return preparePage(await context.newPage(), options);
}
async function preparePage(page, options = {}) {
  const v = fitted(options.viewport || viewport, options.deviceScaleFactor || 1);
  await page.addInitScript(frameProbe, { ...at(blankSpot, v), rgb: windowColour });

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
const click = (page, box) => { const c = centreOf(box); return page.mouse.click(c.x, c.y); };

// Czech OCR of a control's box in a screenshot, enlarged two and a half times with a white margin
// (tesseract wants letters larger than a window's, as in the desktop runs).
function ocr(img, box, name, v = view, lightOnDark = false, enlarge = 2.5) {
  const crop = shotBox(box, v), scale = v.scale * v.ratio;
  const raw = Buffer.alloc(crop.w * crop.h * 3);
  for (let y = 0; y < crop.h; y++)
    img.rgb.copy(raw, y * crop.w * 3, ((crop.y + y) * img.width + crop.x) * 3,
                 ((crop.y + y) * img.width + crop.x + crop.w) * 3);
  const file = path.join(outDir, 'ocr-' + name + '.png');
  execFileSync('convert', ['-size', `${crop.w}x${crop.h}`, '-depth', '8', 'rgb:-', '-resize',
    `${Math.round(100 * enlarge / scale)}%`, '-colorspace', 'Gray', ...(lightOnDark ? ['-negate'] : []), '-bordercolor', 'white', '-border', '20', file], { input: raw });
  // A control's one line, or a caption's lines (light on dark, in a band that may carry the
  // edge of what it covers above them).
  return execFileSync('tesseract', [file, '-', '-l', 'ces', '--psm', lightOnDark ? '4' : '7'], { stdio: ['ignore', 'pipe', 'ignore'] })
    .toString().replace(/\s+/g, ' ').trim();
}
// At a scale between whole pixels tesseract misreads a digit now and then (a 5 as a 9 at
// 1.34): a reading that is not the expected one is taken again at two other enlargements, and
// it is the expected text if either of those reads it so. A wrong number reads wrong at all.
function expectText(img, box, name, want, v = view) {
  let read = ocr(img, box, name, v);
  for (const enlarge of [2, 3])
    if (read !== want && ocr(img, box, name + '-' + enlarge, v, false, enlarge) === want) read = want;
  return check(read === want, `${name} reads '${read}'`, `${name}: OCR reads '${read}', expected '${want}'`);
}

let startShot = null;  // the window as it starts, "? J" results and all
const resultsUnknown = (img, box) => sameArea(img, startShot, shotBox(box));
// The results appear on the cycle's last tick: their label leaves "? J".
const cycleFinished = (img) => !resultsUnknown(img, layout.heatFromHeater);

const windowPainted = (v) => (i) => { const p = shotAt(blankSpot, v); return near(pixel(i, p.x, p.y), windowColour, 2); };
async function openProgram(page, name, v = view) {
  await page.goto(url);
  const img = await waitFor(page, windowPainted(v), 30000, name + '-no-window');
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
  check(ms <= firstPaintLimitMs, `first paint of the main window ${ms} ms after the page was asked for (at most ${firstPaintLimitMs}, aim ${firstPaintAimMs}; ` +
        `${Object.entries(measurements.startSteps).map(([k, v]) => k + ' ' + v).join(', ')})`);
  await page.waitForTimeout(300);
  const start = await shot(page, '01-start');
  startShot = start;
  const lit = windowFrame(start, view);
  const want = windowBox();
  check(fitsBox(lit, want), `main window ${boxText(lit)}, scaled by ${view.scale.toFixed(3)} to fit the black ${viewport.width}x${viewport.height} page, centred`,
        `the lit area is ${boxText(lit)}, not ${boxText(want)}`);
  // From here on the window's place as the program drew it.
  if (lit) view = { ...view, x: lit.x, y: lit.y, scale: lit.w / W };
  check(near(pixel(start, 5, 5), black, 0) && near(pixel(start, viewport.width - 5, 5), black, 0) &&
        near(pixel(start, Math.floor(view.x) - 1, Math.round(view.y + 100)), black, 0),
        'the page around the window is black');
  const dot = shotAt(startDot);
  check(near(pixel(start, dot.x, dot.y), black, 30), 'the starting dot for T1 1200 K is in the diagram',
        `no starting dot at (${startDot.x},${startDot.y}): ${pixel(start, dot.x, dot.y)}`);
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

// A default cycle started by a click, timed from the click's release in the page to the first
// frame on the screen that shows the results: the wall time, or a reason why there is none. A
// recording that lost the end is taken again (twice at most): the cycle ran to its end, only
// its time was not seen.
async function timedCycle(page) {
  let cycle = await recordCycle(page);
  for (let again = 0; again < 2 && cycle.endLost; again++) {
    console.log(`note: the recording lost the cycle's last frame (${cycle.frames.length} frames); recorded again`);
    cycle = await recordCycle(page);
  }
  if (!cycle.finished)
    return { failure: cycle.endLost ? 'the recordings of three cycles lost their last frames' : 'the cycle shows no results within 30 s' };
  const clickedAt = await page.evaluate(() => performance.timeOrigin + window.__probe.lastPointerUp);
  // The results stay once shown: the first frame after the click that shows them, by halving.
  const frames = cycle.frames.filter((f) => f.at > clickedAt);
  const shows = (i) => cycleFinished(frameImage(frames[i]));
  let low = 0, high = frames.length - 1;
  if (!frames.length || !shows(high))
    return { failure: `the screen's frames show no results (${frames.length} frames)` };
  while (low < high) {
    const mid = (low + high) >> 1;
    if (shows(mid)) high = mid; else low = mid + 1;
  }
  const wall = frames[high].at - clickedAt;
  return { wall, frames: high + 1 };
}

async function checkCycle(page) {
  const cycle = await timedCycle(page);
  if (!check(!cycle.failure, 'START by a click runs the cycle to its end and the screen shows its results', cycle.failure))
    return;
  const wall = cycle.wall, ideal = ticksOfDefaultCycle * tickMs, during = cycle.frames;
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
  const redPixels = countColour(done, shotBox(layer), red, 12);
  check(redPixels >= 5000, `red work area of ${redPixels} pixels in the diagram`);
  expectText(done, layout.heatFromHeater, 'heat-from-heater', '499,07 J');
  expectText(done, layout.heatToCooler, 'heat-to-cooler', '207,94 J');
  expectText(done, layout.efficiency, 'efficiency', '58,33 %');
  // The main window as it looks at the end of a cycle, for the README.
  const frame = windowBox();
  execFileSync('convert', [path.join(outDir, '02-finished.png'), '-crop', `${frame.w}x${frame.h}+${frame.x}+${frame.y}`, '+repage',
    path.join(outDir, 'web-main-window.png')]);
}

// The worksheet of the cycle just run, by its key, as the browser hands it over: a download of
// a two-page A4 PDF with every font embedded, the settings on the pupils' page and the ledger's
// figures on the teacher's only.
async function checkWorksheetDownload() {
  // A page of its own: the command opens the ledger panel beside the diagram, which the other
  // checks of the main page do not expect.
  const page = await newPage();
  await openProgram(page, 'worksheet-start');
  const cycle = await recordCycle(page);
  if (!check(cycle.finished || cycle.endLost, 'a cycle runs to its end before the worksheet is asked for')) {
    await page.context().close();
    return;
  }
  await worksheetDownloaded(page);
  await page.context().close();
}
async function worksheetDownloaded(page) {
  let download;
  try {
    [download] = await Promise.all([page.waitForEvent('download', { timeout: 15000 }), page.keyboard.press('Control+P')]);
  } catch (e) {
    fail('Ctrl+P after a cycle offers the worksheet as a download: ' + e.message.split('\n')[0]);
    return;
  }
  const file = path.join(outDir, 'worksheet.pdf');
  await download.saveAs(file);
  pass(`Ctrl+P after a cycle offers the worksheet as a download: ${download.suggestedFilename()}`);
  check(/^teplobeh-list-T1-1200-T2-500-V2-0,40\.pdf$/.test(download.suggestedFilename()),
        `the download is named after the settings (${download.suggestedFilename()})`);
  const info = execFileSync('pdfinfo', [file]).toString();
  check(/^Pages:\s+2$/m.test(info) && /Page size:.*\(A4\)/.test(info), 'the worksheet is two A4 pages',
        'the worksheet is not two A4 pages: ' + info.replace(/\n/g, ' | '));
  const fonts = execFileSync('pdffonts', [file]).toString().split('\n').slice(2).filter((l) => l.trim());
  check(fonts.length > 0 && fonts.every((l) => / yes +(yes|no) +(yes|no) +\d+ +\d+$/.test(l)),
        `every font of the worksheet is embedded (${fonts.length})`, 'a font of the worksheet is not embedded: ' + fonts.join(' | '));
  const pageText = (n) => execFileSync('pdftotext', ['-f', String(n), '-l', String(n), '-layout', file, '-']).toString();
  const pupils = pageText(1), teachers = pageText(2);
  check(pupils.includes('1200 K') && pupils.includes('500 K'), "the pupils' page shows the settings");
  check(teachers.includes('499,07') && teachers.includes('207,94') && teachers.includes('291,12') && !pupils.includes('499,07'),
        "the ledger's figures (499,07, 207,94, 291,12 J) are on the teacher's page only");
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
  const area = shotBox(layer);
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
  check(near(pixel(reset, shotAt(startDot).x, shotAt(startDot).y), black, 30) && !cycleFinished(reset),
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
  const ideal = ticksOfDefaultCycle * tickMs;
  measurements.slowed = {};
  for (const { rate, limit } of slowedLimits) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    const ratios = [];
    for (let run = 0; run < 3; run++) {
      // From the starting state, "? J" and all.
      await click(page, layout.resetButton);
      await page.waitForTimeout(300);
      const cycle = await timedCycle(page);
      if (cycle.failure) { fail(`with the processor slowed ${rate}-fold: ${cycle.failure}`); break; }
      ratios.push(+(cycle.wall / ideal).toFixed(3));
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    if (ratios.length < 3) continue;
    const median = [...ratios].sort((a, b) => a - b)[1];
    measurements.slowed['x' + rate] = { ratios, median };
    console.log(`measured: with the processor slowed ${rate}-fold a default cycle's wall ÷ ideal: ${ratios.join(', ')}, median ${median} (aim: at most ${limit})`);
    const img = await shot(page, `05-slowed-x${rate}`);
    expectText(img, layout.heatFromHeater, `slowed-x${rate}-heat-from-heater`, '499,07 J');
    expectText(img, layout.efficiency, `slowed-x${rate}-efficiency`, '58,33 %');
  }
  await cdp.detach();
}

async function checkSliders(page) {
  // The keys: trcT1 has the focus from the start.
  await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(200);
  let img = await shot(page, '06-key-left');
  check(near(pixel(img, shotAt(lowerDot).x, shotAt(lowerDot).y), black, 30) && !near(pixel(img, shotAt(startDot).x, shotAt(startDot).y), black, 30),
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
  await page.mouse.move(from.x + 70 * view.scale, from.y, { steps: 10 });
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
  // The projector mode is the browser's full screen, which the window fills as it fills the
  // page (headless, the full screen is as large as the viewport): the page's button and F11
  // take the page there, F11 and the browser's Esc out, and the window stays fitted.
  const want = windowBox(fitted(viewport));
  const fits = (img) => fitsBox(windowFrame(img, fitted(viewport)), want);
  const fullScreen = () => page.evaluate(() => !!document.fullscreenElement);
  const until = async (wanted) => { for (let i = 0; i < 50 && (await fullScreen()) !== wanted; i++) await page.waitForTimeout(100); return fullScreen(); };
  await page.click('#fullscreen');
  const full = await until(true);
  await page.waitForTimeout(300);
  let img = await waitFor(page, fits, 5000, '08-no-projector');
  let box = img && windowFrame(img, fitted(viewport));
  check(img !== null && full, `the page's button: full screen, the window scaled by ${fitted(viewport).scale.toFixed(3)} to ${boxText(box)}, filling the ${viewport.width}x${viewport.height} viewport, centred`,
        `full screen ${full}: the lit area is ${boxText(box)}, not ${boxText(want)}`);
  if (img) {
    fs.writeFileSync(path.join(outDir, '08-projector.png'), await page.screenshot());
    expectText(img, layout.heaterTemperatureText, 'projector-heater-temperature', '1200 K');
  }
  // F11 in the program leaves it again.
  await page.keyboard.press('F11');
  const left = !(await until(false));
  img = await waitFor(page, fits, 5000, '09-projector-stays');
  check(img !== null && left, 'F11 in the program: out of full screen, the window still fitted to the page');
  // And F11 takes it there too.
  await page.keyboard.press('F11');
  const again = await until(true);
  img = await waitFor(page, fits, 5000, '10-no-f11-projector');
  check(img !== null && again, 'F11 in the program: full screen and the projector mode');
  await page.evaluate(() => document.exitFullscreen().catch(() => {}));
  const out = !(await until(false));
  img = await waitFor(page, fits, 5000);
  check(img !== null && out, 'leaving full screen by the browser (Esc): the window fitted to the page as before');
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

// Where a caption is shown: white letters on black, in the window's caption band (the layout's
// captionBand, over the top of the diagram, where the page leaves no room under the window) or
// on the black under the window, as a box in the window's pixels; null without a caption.
function captionBand(img, v = view) {
  const f = v.scale * v.ratio;
  const areas = [layout.captionBand, { x: 0, y: H, w: W, h: 90 }].filter((a) => a);
  for (const area of areas) {
    const left = shotAt(area, v).x, width = Math.round(area.w * f);
    const top = Math.max(0, shotAt(area, v).y), bottom = Math.min(img.height, shotAt({ x: 0, y: area.y + area.h }, v).y);
    if (bottom - top < 4) continue;
    const rowOf = (y) => {
      let dark = 0, letters = 0;
      for (let x = left; x < left + width; x++) {
        const p = pixel(img, x, y);
        if (p[0] + p[1] + p[2] <= 30) dark++;
        else if (p[0] > 245 && p[1] > 245 && p[2] > 245) letters++;  // white, not the window's colour
      }
      return { dark: dark / width, letters };
    };
    let first = -1, last = -1;
    for (let y = top; y < bottom; y++) {
      const row = rowOf(y);
      if (row.dark >= 0.6 && row.letters >= 3) { if (first < 0) first = y; last = y; }
    }
    if (first < 0) continue;
    // Two pixels of the black around the letters.
    const toWindow = (y) => (y / v.ratio - v.y) / v.scale;
    const y0 = Math.max(area.y, Math.floor(toWindow(first)) - 2);
    const y1 = Math.min(area.y + area.h, Math.ceil(toWindow(last)) + 2, Math.floor(toWindow(img.height - 1)));
    return { x: area.x, y: y0, w: area.w, h: y1 - y0 };
  }
  return null;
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
  // Its captions: the first one stands white on black while it is heard (on the black page
  // where the window leaves room below it, else in the window's caption band), and goes with
  // the stop button.
  const captioned = await waitFor(page, (img) => captionBand(img) !== null, 5000, '11-no-caption');
  const band = captioned && captionBand(captioned);
  const caption = band ? ocr(captioned, band, 'caption', view, true) : '';
  check(caption.includes('Vítejte v programu Teploběh'), `the first caption, in the window's caption band or under it, reads '${caption}'`);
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
  check(captionBand(await shot(page)) === null, 'the stop button takes the caption away');
  check(state.exists && !state.playing && !state.source && state.peak < 1e-4,
        `the stop button stops it: output peak ${state.peak} afterwards`, `after the stop button: ${JSON.stringify(state)}`);
  // The hover picture: red under the pointer.
  const play = layout.commentaryPlay;
  await page.mouse.move(centreOf(play).x, centreOf(play).y);
  await page.waitForTimeout(200);
  const hover = await shot(page, '11-hover');
  const reddish = countColour(hover, shotBox(play), [200, 50, 10], 60);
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
  const reddish = countColour(down, shotBox(play), [200, 50, 10], 60);
  check(reddish > 30, `a finger on the commentary button shows its red picture (${reddish} red pixels)`);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(200);
  // A tap on START runs the cycle.
  const s = centreOf(layout.startButton);
  await page.touchscreen.tap(s.x, s.y);
  check((await waitFor(page, cycleFinished, 15000, '13-touch-not-run')) !== null, 'a tap on START runs the cycle to its end');
  await page.context().close();
}

// --- every screen: the window fitted to phones, tablets and large screens --------------------
// A screenshot of one box of the window (fast also on a 4K page), with the view to read it by.
async function boxShot(page, box, v, name) {
  const a = at(box, v);
  const clip = { x: Math.floor(a.x), y: Math.floor(a.y), width: Math.ceil(box.w * v.scale) + 1, height: Math.ceil(box.h * v.scale) + 1 };
  const img = await shot(page, name, clip);
  return { img, box: { x: 0, y: 0, w: box.w, h: box.h }, v: { x: a.x - clip.x, y: a.y - clip.y, scale: v.scale, ratio: v.ratio } };
}
const boxText1 = async (page, box, v, name) => { const b = await boxShot(page, box, v); return ocr(b.img, b.box, name, b.v); };
// The box's pixels change (a result appears, a thumb moves) within timeoutMs.
async function boxChanges(page, box, v, timeoutMs) {
  const before = (await boxShot(page, box, v)).img;
  for (const until = Date.now() + timeoutMs; Date.now() < until;) {
    await page.waitForTimeout(100);
    const now = (await boxShot(page, box, v)).img;
    if (now.width === before.width && now.height === before.height && !now.rgb.equals(before.rgb)) return true;
  }
  return false;
}
async function fingerDrag(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y }] : [] });
  await touch('touchStart', from);
  for (let i = 1; i <= 10; i++) {
    await page.waitForTimeout(16);
    await touch('touchMove', { x: from.x + (to.x - from.x) * i / 10, y: from.y + (to.y - from.y) * i / 10 });
  }
  await touch('touchEnd');
  await cdp.detach();
}
const tap = (page, box, v) => { const c = centreOf(box, v); return page.touchscreen.tap(c.x, c.y); };

// Waits until the window's frame is the one fitted to `v`: the time it took (looked at in CSS
// pixels, which a phone's screenshots take a ninth of the time to decode) and the frame in
// device pixels.
async function fittedWithin(page, v, timeoutMs, name) {
  const started = Date.now(), css = { ...v, ratio: 1 };
  for (const until = started + timeoutMs; Date.now() < until;) {
    const small = decodePng(await page.screenshot({ scale: 'css' }));
    if (fitsBox(windowFrame(small, css), windowBox(css))) {
      const ms = Date.now() - started;
      await page.waitForTimeout(300);
      const lit = windowFrame(await shot(page), v);
      return { ms: fitsBox(lit, windowBox(v)) ? ms : Infinity, lit };
    }
    await page.waitForTimeout(10);
  }
  if (name) await shot(page, name);
  return { ms: Infinity, lit: windowFrame(await shot(page), v) };
}

const screens = [
  // upright phone: the hint to turn it, every button and slider by finger, then turned
  { name: 'phone-upright', width: 390, height: 844, ratio: 3, mobile: true, hint: true, everyControl: true, turned: { width: 844, height: 390 } },
  { name: 'phone-lying', width: 844, height: 390, ratio: 3, mobile: true },
  { name: 'tablet-upright', width: 768, height: 1024, ratio: 2, mobile: true },
  { name: 'laptop', width: 1366, height: 768, ratio: 1 },
  { name: 'large-screen', width: 3840, height: 2160, ratio: 1 },
];

async function checkEveryScreen() {
  measurements.screens = {};
  for (const screen of screens) {
    const size = { width: screen.width, height: screen.height };
    const v = fitted(size, screen.ratio);
    const label = `${screen.name} ${screen.width}x${screen.height}`;
    const page = await newPage({ viewport: size, deviceScaleFactor: screen.ratio, hasTouch: true, isMobile: !!screen.mobile });
    const { img } = await openProgram(page, '20-' + screen.name, v);
    if (!check(img !== null, `${label}: the window is painted`)) { await page.context().close(); continue; }
    const seen = await fittedWithin(page, v, 3000, '20-' + screen.name + '-not-fitted');
    await shot(page, '20-' + screen.name);
    measurements.screens[screen.name] = { scale: +v.scale.toFixed(4), window: boxText(seen.lit) };
    check(seen.ms < Infinity, `${label} at ratio ${screen.ratio}: the whole window on screen, scaled by ${v.scale.toFixed(3)} to ${boxText(seen.lit)} device pixels, centred`,
          `${label}: the lit area is ${boxText(seen.lit)}, not the fitted ${boxText(windowBox(v))}`);
    const hint = await page.evaluate(() => { const h = document.getElementById('rotate-hint'); return h && getComputedStyle(h).display !== 'none' ? h.innerText : ''; });
    check(!!hint === !!screen.hint, `${label}: ${hint ? `the hint "${hint}"` : 'no hint to turn it'}`,
          `${label}: the hint to turn the phone is ${hint ? 'shown' : 'missing'}`);
    // A cycle by finger taps: START, for the upright phone Pauza and Pokračovat on the way.
    const results = boxChanges(page, layout.heatFromHeater, v, 30000);
    await tap(page, layout.startButton, v);
    if (screen.everyControl) {
      await page.waitForTimeout(500);
      await tap(page, layout.pauseButton, v);
      await page.waitForTimeout(300);
      const paused = await boxText1(page, { x: layout.pauseButton.x + 3, y: layout.pauseButton.y + 3, w: layout.pauseButton.w - 6, h: layout.pauseButton.h - 6 }, v, screen.name + '-paused');
      check(paused === 'Pokračovat', `${label}: a tap on Pauza pauses the cycle: '${paused}'`);
      await tap(page, layout.pauseButton, v);
    }
    if (check(await results, `${label}: a cycle started by a tap runs to its end`)) {
      await page.waitForTimeout(300);
      const heat = await boxText1(page, layout.heatFromHeater, v, screen.name + '-heat');
      check(heat === '499,07 J', `${label}: the result by finger taps reads '${heat}'`);
      await shot(page, '21-' + screen.name + '-finished');
    }
    if (screen.everyControl) {
      // Every slider by a finger on its thumb, where the thumb stands after Reset (the heater's
      // and the largest volume's at their right ends, the cooler's at its left, the animation
      // speed's in the middle), read out after it; then Reset by a tap.
      await tap(page, layout.resetButton, v);
      await page.waitForTimeout(300);
      for (const [slider, thumbX, readout, dx] of [
        ['heaterTemperature', (b) => b.x + b.w - 8, 'heaterTemperatureText', -40],
        ['coolerTemperature', (b) => b.x + 7, 'coolerTemperatureText', 70],
        ['largestVolume', (b) => b.x + b.w - 8, 'largestVolumeText', -40],
        ['animationSpeed', (b) => b.x + b.w / 2, null, 70],
      ]) {
        const box = layout[slider], from = at({ x: thumbX(box), y: box.y + 18 }, v);
        const before = readout && await boxText1(page, layout[readout], v, `${screen.name}-${slider}-before`);
        const changing = boxChanges(page, box, v, 1500);
        await fingerDrag(page, from, { x: from.x + dx * v.scale, y: from.y });
        const moved = await changing;
        await page.waitForTimeout(200);
        const after = readout && await boxText1(page, layout[readout], v, `${screen.name}-${slider}-after`);
        check(moved && (!readout || before !== after), `${label}: a finger drags the slider ${slider}` + (readout ? ` from '${before}' to '${after}'` : ''));
      }
      await tap(page, layout.resetButton, v);
      await page.waitForTimeout(300);
      const back = await boxText1(page, layout.coolerTemperatureText, v, screen.name + '-cooler-reset');
      check(back === '500 K', `${label}: a tap on Reset: T2 '${back}' again`);
      // The commentary's buttons by taps.
      await tap(page, layout.commentaryPlay, v);
      await page.waitForFunction(() => { const a = window.teplobeh.module.teplobehAudio; return a && a.playing; }, null, { timeout: 5000 }).catch(() => {});
      const playing = await page.evaluate(() => { const a = window.teplobeh.module.teplobehAudio; return !!(a && a.playing); });
      await tap(page, layout.commentaryStop, v);
      await page.waitForTimeout(300);
      const stopped = await page.evaluate(() => !window.teplobeh.module.teplobehAudio.playing);
      check(playing && stopped, `${label}: a tap on the commentary's button plays it (${playing}), a tap on its stop button stops it (${stopped})`);
    }
    if (screen.turned) {
      // Turned: the window is fitted to the new shape at once and the hint goes.
      const turned = fitted(screen.turned, screen.ratio);
      await page.setViewportSize(screen.turned);
      const after = await fittedWithin(page, turned, 3000, '22-' + screen.name + '-turned-not-fitted');
      await shot(page, '22-' + screen.name + '-turned');
      const stillHint = await page.evaluate(() => { const h = document.getElementById('rotate-hint'); return !!h && getComputedStyle(h).display !== 'none'; });
      measurements.screens[screen.name].turnedMs = after.ms;
      check(after.ms <= 1000 && !stillHint, `${label} turned to ${screen.turned.width}x${screen.turned.height}: fitted again to ${boxText(after.lit)} after ${after.ms} ms, no hint`,
            `${label} turned: the lit area is ${boxText(after.lit)} (want ${boxText(windowBox(turned))}), hint ${stillHint}`);
    }
    if (screen.everyControl) {
      await tap(page, layout.closeBox, screen.turned ? fitted(screen.turned, screen.ratio) : v);
      await page.waitForFunction(() => window.teplobeh.status === 'ended', null, { timeout: 5000 }).catch(() => {});
      check((await status(page)) === 'ended', `${label}: a tap on the close box ends the program`);
    }
    await page.context().close();
  }
}

// --- once visited: without the network, installable, sooner -----------------------------------
async function checkOffline() {
  // A browser profile of its own, as a pupil's browser has (Chromium installs nothing from a
  // profile that is thrown away, as playwright's contexts are).
  const profile = fs.mkdtempSync(path.join(require('os').tmpdir(), 'teplobeh-profile-'));
  const context = await chromium.launchPersistentContext(profile, { ...chromiumOptions, viewport, locale: 'cs-CZ' });
  const page = await preparePage(context.pages()[0] || await context.newPage());
  const { img } = await openProgram(page, '30-first-visit');
  if (!check(img !== null, 'the first visit paints the window')) return context.close();
  const kept = await page.waitForFunction(() => window.teplobeh.offlineReady, null, { timeout: 30000 }).then(() => true, () => false);
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = names.length === 1 ? await caches.open(names[0]) : null;
    return { names, files: cache ? (await cache.keys()).map((r) => new URL(r.url).pathname.replace(/^.*\//, '')) : [] };
  });
  check(kept && cached.names.length === 1 && /^teplobeh-\d+(\.\d+)*-[0-9a-f]{12}$/.test(cached.names[0]) &&
        ['', 'index.html', 'teplobeh.wasm', 'teplobeh.js', 'teplobeh-narration.mp3'].every((f) => cached.files.includes(f)),
        `after one visit the service worker keeps the page in the cache ${cached.names.join(', ')}: ${cached.files.length} files`,
        `after one visit: service worker ready ${kept}, caches ${JSON.stringify(cached)}`);
  // Installable: the manifest as Chromium reads it, and what it would lack for installing.
  const cdp = await page.context().newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest').catch((e) => ({ errors: [String(e)] }));
  const parsed = manifest.data ? JSON.parse(manifest.data) : {};
  const installErrors = await cdp.send('Page.getInstallabilityErrors').then((r) => r.installabilityErrors.map((e) => e.errorId), (e) => [String(e)]);
  await cdp.detach();
  check(parsed.name === 'Teploběh' && /^(standalone|fullscreen)$/.test(parsed.display) && parsed.theme_color === '#000000' &&
        parsed.background_color === '#000000' && (manifest.errors || []).length === 0 && installErrors.length === 0,
        `the manifest "${parsed.name}", display ${parsed.display}, ${(parsed.icons || []).length} icons; Chromium finds nothing against installing it`,
        `manifest ${JSON.stringify(parsed)}, errors ${JSON.stringify(manifest.errors)}, installability ${JSON.stringify(installErrors)}`);
  // A warm start: the page's files from the service worker's cache.
  const warm = await openProgram(page, '31-warm');
  measurements.warmFirstPaintMs = warm.ms;
  check(warm.ms <= firstPaintLimitMs, `with the page kept, the first paint ${warm.ms} ms after the page was asked for (at most ${firstPaintLimitMs}, aim ${warmFirstPaintAimMs}; ` +
        `${Object.entries(warm.steps).map(([k, v]) => k + ' ' + Math.round(v)).join(', ')})`);
  // And without the network at all.
  await page.context().setOffline(true);
  const offline = await openProgram(page, '32-offline');
  if (check(offline.img !== null, `with no network the page starts from what it keeps: the window painted after ${offline.ms} ms`)) {
    const before = await shot(page);
    await click(page, layout.startButton);
    const done = await waitFor(page, (i) => !sameArea(i, before, shotBox(layout.heatFromHeater)), 15000, '33-offline-no-results');
    if (check(done !== null, 'with no network a cycle runs to its end')) {
      await page.waitForTimeout(300);
      expectText(await shot(page, '33-offline'), layout.heatFromHeater, 'offline-heat-from-heater', '499,07 J');
    }
  }
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// --- screen readers and the keyboard: the page's own controls beside the canvas -------------
// What Chromium's accessibility tree holds, as a screen reader gets it: each node that is not
// ignored, with its role, name, value and whether it is disabled.
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((n) => !n.ignored && n.role).map((n) => ({
    role: n.role.value, name: n.name ? n.name.value : '', value: n.value ? n.value.value : undefined,
    disabled: (n.properties || []).some((p) => p.name === 'disabled' && p.value.value),
  }));
}
const treeNode = (tree, role, name) => tree.find((n) => n.role === role && n.name === name);
// A control the way a screen reader or a keyboard user finds it: by its role and name.
const control = (page, role, name) => page.getByRole(role, { name, exact: true });
// Chromium's DevTools tree leaves aria-valuetext out (its "valuetext" is the bare number, also
// for an ARIA slider), so what a reader says of a setting's value is read from the element.
async function valueText(page, name) {
  const range = control(page, 'slider', name);
  return (await range.count()) ? range.getAttribute('aria-valuetext') : null;
}
const liveText = (page) => page.evaluate(() => {
  const region = document.querySelector('[aria-live="polite"]:not(#loading)');
  return region ? region.textContent.trim() : null;
});
const settingsOnPage = [
  { name: 'Teplota ohřívače T1', value: 1200, text: '1200 K' },
  { name: 'Teplota chladiče T2', value: 500, text: '500 K' },
  { name: 'Největší objem V2', value: 400, text: '0,400 dm³' },
  { name: 'Rychlost animace', value: 1, text: 'střední' },
];
const commandsOnPage = ['Start', 'Pauza', 'Reset', 'Komentář', 'Zastavit komentář', 'Titulky', 'Režim pro projektor'];
const heaterName = settingsOnPage[0].name;

async function checkScreenReaders() {
  const page = await newPage();
  const { img } = await openProgram(page, '20-access-start');
  if (!check(img !== null, 'screen readers: the main window is painted'))
    return page.context().close();
  await page.waitForTimeout(300);

  // In the tree, with the desktop's texts, out of sight.
  const tree = await accessibilityTree(page);
  for (const s of settingsOnPage) {
    const node = treeNode(tree, 'slider', s.name), text = await valueText(page, s.name);
    check(node && node.value === s.value && text === s.text,
          `the tree holds the slider "${s.name}" at ${node && node.value}, said as "${text}"`,
          `no slider "${s.name}" at ${s.value} said as "${s.text}" in the tree (${node ? node.value : 'none'}, "${text}")`);
  }
  const buttons = commandsOnPage.map((name) => treeNode(tree, 'button', name));
  check(buttons.every(Boolean) && buttons[1].disabled && !buttons[0].disabled,
        `the tree holds the buttons ${commandsOnPage.map((n) => '"' + n + '"').join(', ')}, "Pauza" disabled before a cycle`,
        `buttons in the tree: ${tree.filter((n) => n.role === 'button').map((n) => n.name + (n.disabled ? ' (disabled)' : '')).join(', ')}`);
  const texts = tree.filter((n) => n.role === 'StaticText').map((n) => n.name);
  check(['Tlak 3,60 MPa', 'Teplota 1200 K', 'Teplo z ohřívače nezjištěno'].every((t) => texts.includes(t)),
        'the tree holds the read-outs with their units: "Tlak 3,60 MPa", "Teplota 1200 K", "Teplo z ohřívače nezjištěno"',
        `the read-outs are not in the tree with their units: ${texts.filter((t) => /\d|nezjištěno/.test(t)).join(' | ') || 'none'}`);
  // The part of the T1 slider that can be seen: its box cut by every box around it that clips.
  const seen = await control(page, 'slider', heaterName).evaluate((range) => {
    const r = range.getBoundingClientRect();
    let box = { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    for (let around = range.parentElement; around; around = around.parentElement) {
      const style = getComputedStyle(around);
      if (style.overflow === 'visible' && style.clipPath === 'none') continue;
      const a = around.getBoundingClientRect();
      box = { left: Math.max(box.left, a.left), top: Math.max(box.top, a.top),
              right: Math.min(box.right, a.right), bottom: Math.min(box.bottom, a.bottom) };
    }
    return { w: Math.max(0, box.right - box.left), h: Math.max(0, box.bottom - box.top) };
  }, null, { timeout: 1000 }).catch(() => null);
  check(seen && seen.w <= 1 && seen.h <= 1, `the page's controls are out of sight (of the T1 slider ${seen ? seen.w + 'x' + seen.h : 'none'} CSS pixels can be seen)`,
        `the page's controls are not out of sight (of the T1 slider ${seen ? seen.w + 'x' + seen.h : 'none'} CSS pixels can be seen)`);

  // The keyboard from the page's start: Tab to START, Enter runs the cycle.
  await page.evaluate(() => { const b = document.body; b.tabIndex = -1; b.focus(); b.removeAttribute('tabindex'); });
  const maxTabs = 20;
  const focusedName = () => page.evaluate(() => document.activeElement && document.activeElement.textContent.trim());
  let tabs = 0;
  while (tabs < maxTabs && (await focusedName()) !== 'Start') {
    await page.keyboard.press('Tab');
    tabs++;
  }
  measurements.tabsToStart = tabs;
  if (check(tabs < maxTabs, `Tab from the page's start reaches START after ${tabs} presses`, `${maxTabs} Tab presses from the page's start never reach START`))
    console.log(`measured: ${tabs} Tab presses from the page's start to START`);
  await page.evaluate(() => {
    window.__said = [];
    const region = document.querySelector('[aria-live="polite"]:not(#loading)');
    if (region)
      new MutationObserver(() => window.__said.push(region.textContent.trim())).observe(region, { childList: true, characterData: true, subtree: true });
  });
  await page.keyboard.press('Enter');
  await page.waitForTimeout(600);
  // Pausing by the keyboard: the button's name follows the command's.
  const pause = control(page, 'button', 'Pauza');
  const pauseUsable = (await pause.count()) === 1 && (await pause.isEnabled());
  check(pauseUsable, 'Enter on START: the cycle runs and the page\'s "Pauza" can be pressed');
  if (pauseUsable) {
    await pause.press('Enter');
    await page.waitForTimeout(300);
    const paused = treeNode(await accessibilityTree(page), 'button', 'Pokračovat');
    const a = await shot(page), b = (await page.waitForTimeout(400), await shot(page));
    check(!!paused && sameArea(a, b, shotBox(layout.diagramLayer)), 'Enter on "Pauza": the cycle stands still and the button is now "Pokračovat" in the tree',
          `after Enter on "Pauza": ${paused ? 'the diagram still changes' : 'no button "Pokračovat" in the tree'}`);
    if (paused)
      await control(page, 'button', 'Pokračovat').press('Enter');
    await page.waitForTimeout(300);
    check(!!treeNode(await accessibilityTree(page), 'button', 'Pauza'), 'Enter on "Pokračovat": the button is "Pauza" again');
  } else {
    fail('Enter on "Pauza" cannot be tried: no button "Pauza" to press');
  }
  let said = '';
  for (const until = Date.now() + 15000; Date.now() < until && !/58,33 %/.test(said || '');) {
    await page.waitForTimeout(100);
    said = await liveText(page);
  }
  const wanted = ['499,07 J', '207,94 J', '58,33 %'];
  check(said && wanted.every((w) => said.includes(w)) && cycleFinished(await shot(page, '21-access-finished')),
        `at the cycle's end the live region says "${said}"`, `the live region says "${said}", not the results ${wanted.join(', ')}`);
  const announcements = await page.evaluate(() => window.__said || []);
  measurements.liveAnnouncements = announcements;
  check(announcements.length >= 4 && announcements.length <= 12,
        `the live region spoke ${announcements.length} times in the cycle (its stages' ends and the results, not every tick): ${announcements.join(' | ')}`);

  // Again from the page's buttons, with a Reset in the middle of a cycle first: what a cycle
  // leaves behind is no stage's end of the next, which says just what the first one said.
  const button = (name) => control(page, 'button', name);
  if ((await button('Start').count()) === 1 && (await button('Reset').count()) === 1) {
    await button('Start').press('Enter');
    await page.waitForTimeout(700);
    await button('Reset').press('Enter');
    await page.waitForTimeout(300);
    await page.evaluate(() => { window.__said.length = 0; });
    await button('Start').press('Enter');
    let again = [];
    for (const until = Date.now() + 15000; Date.now() < until && !/58,33 %/.test(again[again.length - 1] || '');) {
      await page.waitForTimeout(100);
      again = await page.evaluate(() => window.__said);
    }
    check(JSON.stringify(again) === JSON.stringify(announcements),
          `a cycle after another and a Reset is said as the first (${again.length} times)`,
          `a cycle after another and a Reset is said otherwise than the first: ${again.join(' | ')}`);
  } else {
    fail('no buttons "Start" and "Reset" on the page: a second cycle cannot be run from it');
  }
  await checkHeaterFromPage(page);
  await checkCommentaryFromPage(page);
  await page.context().close();
}

// The heater's setting from the page: by the keyboard, and set as a screen reader sets it.
async function checkHeaterFromPage(page) {
  const heater = control(page, 'slider', heaterName);
  if ((await heater.count()) !== 1)
    return fail(`no slider "${heaterName}" on the page: ArrowLeft on it, a value off the grid and T1 below T2 + 20 K cannot be tried`);
  await heater.press('ArrowLeft');
  await page.waitForTimeout(300);
  let shown = await shot(page, '22-access-key-left');
  expectText(shown, layout.heaterTemperatureText, 'access-heater-after-key', '1180 K');
  check(await valueText(page, heaterName) === '1180 K', `ArrowLeft on the page's T1 slider: it says "${await valueText(page, heaterName)}"`);
  // A value off the 20 K grid (the input's step lifted, so that the browser does not snap it
  // first): the program keeps one on its grid and the input shows it.
  const setHeater = (value, unstepped) => heater.evaluate((range, [v, free]) => {
    if (free) range.step = '1';
    range.value = String(v);
    range.dispatchEvent(new Event('input', { bubbles: true }));
  }, [value, unstepped]);
  await setHeater(1150, true);
  await page.waitForTimeout(300);
  const snapped = { value: await heater.inputValue(), text: await valueText(page, heaterName), step: await heater.getAttribute('step') };
  check(['1140', '1160'].includes(snapped.value) && snapped.text === snapped.value + ' K' && snapped.step === '20',
        `T1 set to 1150 on the page comes back snapped to the program's ${snapped.text} (step ${snapped.step})`,
        `T1 set to 1150 on the page: the input holds ${snapped.value}, says "${snapped.text}", step ${snapped.step}`);
  expectText(await shot(page), layout.heaterTemperatureText, 'access-heater-snapped', snapped.text);
  // T1 stays 20 K above T2 (500 K).
  await setHeater(500, false);
  await page.waitForTimeout(300);
  const coupled = { value: await heater.inputValue(), text: await valueText(page, heaterName) };
  check(coupled.value === '520' && coupled.text === '520 K', `T1 set to 500 K with T2 at 500 K: the program keeps ${coupled.text}`,
        `T1 set to 500 K with T2 at 500 K: the input holds ${coupled.value}, says "${coupled.text}", not 520 K`);
  expectText(await shot(page, '23-access-coupled'), layout.heaterTemperatureText, 'access-heater-coupled', '520 K');
}

// The commentary from the page's button, by the keyboard: its sound (the key press is the
// gesture the browser asks for) and its captions said in the live region; its stop button.
async function checkCommentaryFromPage(page) {
  const play = control(page, 'button', 'Komentář'), stop = control(page, 'button', 'Zastavit komentář');
  if ((await play.count()) !== 1 || (await stop.count()) !== 1)
    return fail('no buttons "Komentář" and "Zastavit komentář" on the page: the commentary cannot be tried from it');
  await play.press('Enter');
  let sound = {}, caption = '';
  for (const until = Date.now() + 8000; Date.now() < until && !(sound.playing && /Vítejte v programu Teploběh/.test(caption));) {
    await page.waitForTimeout(100);
    [sound, caption] = [await audioState(page), await liveText(page)];
  }
  check(sound.playing && sound.peak > 0.01 && /Vítejte v programu Teploběh/.test(caption),
        `Enter on the page's "Komentář": it sounds (peak ${sound.peak && sound.peak.toFixed(3)}) and the live region says its caption "${caption}"`,
        `Enter on the page's "Komentář": sound ${JSON.stringify(sound)}, the live region says "${caption}"`);
  await stop.press('Enter');
  await page.waitForTimeout(300);
  sound = await audioState(page);
  check(sound.exists && !sound.playing, 'Enter on the page\'s "Zastavit komentář" stops it', `after Enter on "Zastavit komentář": ${JSON.stringify(sound)}`);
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
  check(!windowPainted(view)(img), 'no window is drawn after the end');
  await page.getByRole('button', { name: 'Spustit znovu' }).click();
  const again = await waitFor(page, windowPainted(view), 30000, '15-not-again');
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
  // A page as wide as the window and a little wider: the window at its own size, twice as
  // many device pixels each way.
  const size = { width: 1000, height: H };
  const v = fitted(size, 2);
  const page = await newPage({ viewport: size, deviceScaleFactor: 2 });
  const { img } = await openProgram(page, '17-dpr2', v);
  if (!check(img !== null, 'at device pixel ratio 2 the page starts')) return page.context().close();
  await page.waitForTimeout(500);
  const big = await shot(page, '17-dpr2');
  const lit = windowFrame(big, v);
  const want = windowBox(v);
  check(v.scale === 1 && boxText(lit) === boxText(want) && want.w === 2 * W, `device pixel ratio 2: the window drawn in ${boxText(lit)} device pixels, centred`,
        `device pixel ratio 2: the lit area is ${boxText(lit)}, not ${boxText(want)}`);
  // Crisp: the window's edge is one device pixel from black to the window colour, and the
  // read-outs are drawn at twice the size (OCR reads them without enlarging them as much).
  const edge = [pixel(big, want.x - 1, want.y + 1100), pixel(big, want.x, want.y + 1100)];
  check(near(edge[0], black, 0) && near(edge[1], windowColour, 2), `the window's edge is sharp in device pixels (${edge[0]} | ${edge[1]})`);
  expectText(big, layout.heaterTemperatureText, 'dpr2-heater-temperature', '1200 K', v);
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
  browser = await chromium.launch(chromiumOptions);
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
    await checkScreenReaders();
    await checkTouch();
    await checkUnsupported();
    await checkDevicePixelRatio();
    await checkEveryScreen();
    await checkOffline();
    await checkWorksheetDownload();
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
