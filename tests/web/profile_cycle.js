// Where the time of a default cycle goes in the browser, with the processor slowed (CDP's CPU
// throttling): Chromium's sampling profiler over one cycle, its samples summed by function
// (self time) and by the page's own frames' callers, the top printed. Function names of the
// program come with a build linked with --profiling-funcs (see README, the browser section).
//
// Usage: node profile_cycle.js URL [RATE] [TOP]
// Needs TEPLOBEH_WINDOW_LAYOUT as run_web_e2e.js does, for the place of START.
'use strict';

const fs = require('fs');
const { chromium } = require('playwright-core');

const [url, rateText = '6', topText = '25'] = process.argv.slice(2);
if (!url) {
  console.error('usage: node profile_cycle.js URL [RATE] [TOP]');
  process.exit(2);
}
const layout = {};
for (const line of fs.readFileSync(process.env.TEPLOBEH_WINDOW_LAYOUT, 'utf8').split('\n')) {
  const m = /^layout_(\w+)="(-?\d+) (-?\d+) (\d+) (\d+)"/.exec(line);
  if (m) layout[m[1]] = { x: +m[2], y: +m[3], w: +m[4], h: +m[5] };
}
const viewport = { width: 1280, height: 800 };
const W = layout.window.w, H = layout.window.h;
const scale = Math.min(viewport.width / W, viewport.height / H);
const at = (box) => ({ x: (viewport.width - W * scale) / 2 + (box.x + box.w / 2) * scale,
                       y: (viewport.height - H * scale) / 2 + (box.y + box.h / 2) * scale });
const cycleMs = 2650;

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.TEPLOBEH_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'] });
  const page = await (await browser.newContext({ viewport, locale: 'cs-CZ' })).newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.teplobeh && window.teplobeh.timing.started, null, { timeout: 30000 });
  await page.waitForTimeout(1500);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: +rateText });
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  const start = at(layout.startButton);
  await page.mouse.click(start.x, start.y);
  await page.waitForTimeout(cycleMs * +rateText / 2);
  const { profile } = await cdp.send('Profiler.stop');
  await browser.close();

  // Self time per function, and the time under each function (its own and its callees').
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const hits = new Map();
  for (const id of profile.samples) hits.set(id, (hits.get(id) || 0) + 1);
  const name = (n) => `${n.callFrame.functionName || '(anonymous)'} ${n.callFrame.url ? n.callFrame.url.replace(/^.*\//, '') : ''}`.trim();
  const self = new Map(), total = new Map();
  let all = 0;
  for (const [id, count] of hits) {
    all += count;
    const n = byId.get(id);
    self.set(name(n), (self.get(name(n)) || 0) + count);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const k = name(byId.get(at));
      if (!seen.has(k)) { seen.add(k); total.set(k, (total.get(k) || 0) + count); }
    }
  }
  const top = +topText;
  const print = (title, map) => {
    console.log(`${title} (of ${all} samples, ${(profile.endTime - profile.startTime) / 1000 | 0} ms):`);
    for (const [k, v] of [...map].sort((a, b) => b[1] - a[1]).slice(0, top))
      console.log(`  ${(100 * v / all).toFixed(1).padStart(5)} %  ${k}`);
  };
  print(`self time, CPU slowed ${rateText}-fold`, self);
  print('total time (with callees)', total);
})();
