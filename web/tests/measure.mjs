// Measures the web build in headless chromium:
//   node web/tests/measure.mjs [--runs N] [--profile] [--only visits|level|map|throttled|memory]
//   [--rates 4,6] [--paths software,webgl]
// Prints the README's web rows and writes build-web/measure.json (and a .cpuprofile with --profile).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { kPhoneGpu } from './phone-gpu.mjs';
import * as site from './site.mjs';

const argv = process.argv.slice(2);
const kRuns = Number(argv[argv.indexOf('--runs') + 1] || 0) || 5;
const kProfile = argv.includes('--profile');
const kOnly = argv.includes('--only') ? argv[argv.indexOf('--only') + 1] : null;
const measured = (part) => kOnly === null || kOnly === part;
const kLevelSize = site.kSizes[1];
const kFrames = 600;
const listed = (flag, all) => (argv.includes(flag) ? argv[argv.indexOf(flag) + 1].split(',') : all);
const kRates = listed('--rates', ['4', '6']).map(Number);
const kPaths = listed('--paths', ['software', 'webgl']);

const median = (values) => quantile(values, 0.5);
function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  if (sorted.length === 0)
    return NaN;
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1))];
}
const ms = (v) => v.toFixed(1) + ' ms';
const mb = (v) => (v / 1e6).toFixed(2) + ' MB';

function siteBytes() {
  const worker = fs.readFileSync(path.join(site.kSite, 'sw.js'), 'utf8');
  const files = JSON.parse(/const kFiles = (\[.*\]);/.exec(worker)[1]).concat('sw.js');
  const sizes = files.map((name) => {
    const bytes = fs.readFileSync(path.join(site.kSite, name));
    return { name, bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  return { files: sizes, bytes: sizes.reduce((s, f) => s + f.bytes, 0), gzip: sizes.reduce((s, f) => s + f.gzip, 0) };
}

// First visit (fresh browser profile, offline copy filled) and later visits (from the offline copy).
async function visits(browser, server) {
  const first = [];
  const later = [];
  const laterSteps = [];
  let transferred = 0;
  let startProfile = null;
  for (let run = 0; run < kRuns; ++run) {
    const context = await site.phone(browser, kLevelSize);
    const page = await context.newPage();
    server.resetBytes();
    await page.goto(server.url);
    first.push((await site.waitForMenu(page)).firstMenuFrameMs);
    await site.waitForOfflineCopy(page);
    transferred = Math.max(transferred, server.bytes());
    for (let again = 0; again < 3; ++again) {
      await page.reload();
      later.push((await site.waitForMenu(page)).firstMenuFrameMs);
      laterSteps.push(await startSteps(page));
    }
    if (kProfile && run === 0) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
      await page.reload();
      await site.waitForMenu(page);
      startProfile = (await cdp.send('Profiler.stop')).profile;
      fs.writeFileSync(path.join(site.kRepo, 'build-web', 'start.cpuprofile'), JSON.stringify(startProfile));
    }
    await context.close();
  }
  return { first, later, laterSteps, transferred, startProfile };
}

// When each step of a start was reached: the page's and the module's marks, and the module's files
// received (ms from navigation).
function startSteps(page) {
  return page.evaluate(() => {
    const steps = {};
    for (const entry of performance.getEntriesByType('resource')) {
      const name = entry.name.split('/').pop();
      if (/^fruitlink\.(js|wasm|data)$/.test(name))
        steps[name + ' received'] = entry.responseEnd;
    }
    for (const mark of performance.getEntriesByType('mark')) {
      if (mark.name.startsWith('fruitlink:'))
        steps[mark.name.slice('fruitlink:'.length)] = mark.startTime;
    }
    return steps;
  });
}

// The median time of each step over the starts, in the order reached.
function medianSteps(starts) {
  const names = [...new Set(starts.flatMap((steps) => Object.keys(steps)))];
  const rows = names.map((name) => [name, median(starts.map((steps) => steps[name]).filter((t) => t !== undefined))]);
  return Object.fromEntries(rows.sort((a, b) => a[1] - b[1]).map(([name, t]) => [name, +t.toFixed(1)]));
}

// A pair touched as a quick player does, at the canvas offset read once (site.touch).
async function touchPair(page, [a, b], offset) {
  await site.touch(page, a.x, a.y, undefined, offset);
  await page.waitForTimeout(120);
  await site.touch(page, b.x, b.y, undefined, offset);
  await page.waitForTimeout(250);
}

// requestAnimationFrame intervals and the game's own work per frame, over kFrames frames of a level.
async function levelFrames(page, touching) {
  await page.evaluate((count) => {
    window.__frames = [];
    const step = (t) => {
      window.__frames.push(t);
      if (window.__frames.length <= count)
        requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }, kFrames);
  const startFrames = (await site.state(page)).frames;
  const offset = await site.canvasOffset(page);
  // The hook is read once per batch of pairs (a read costs the page about 9 ms): pairs that link stay
  // linkable while other tiles go, so every disjoint linkable pair of one reading is touched in turn.
  const framesSoFar = () => page.evaluate(() => window.__frames.length);
  while ((await framesSoFar()) <= kFrames) {
    const pairs = touching ? disjoint(site.linkablePairs(await site.state(page))) : [];
    if (pairs.length === 0)
      await page.waitForTimeout(200);
    for (const pair of pairs) {
      await touchPair(page, pair, offset);
      if ((await framesSoFar()) > kFrames)
        break;
    }
  }
  const times = await page.evaluate(() => window.__frames);
  const s = await site.state(page);
  const intervals = times.slice(1).map((t, k) => t - times[k]);
  const ran = Math.min(s.frames - startFrames, s.frameWorkMs.length);
  const work = s.frameWorkMs.slice(-ran);
  return { intervals, work, renderer: s.renderer, panel: s.panel };
}

function disjoint(pairs) {
  const used = new Set();
  return pairs.filter(([a, b]) => {
    const keys = [a.i + ',' + a.j, b.i + ',' + b.j];
    if (keys.some((key) => used.has(key)))
      return false;
    keys.forEach((key) => used.add(key));
    return true;
  });
}

async function level(browser, server) {
  const context = await site.phone(browser, kLevelSize);
  const page = await context.newPage();
  await page.goto(server.url);
  await site.waitForMenu(page);
  await site.tapButton(page, 'Button/1');
  await site.waitForLevel(page);
  await page.waitForTimeout(1000);
  let profile = null;
  let cdp = null;
  if (kProfile) {
    cdp = await context.newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  const active = await levelFrames(page, true);
  if (cdp) {
    profile = (await cdp.send('Profiler.stop')).profile;
    fs.writeFileSync(path.join(site.kRepo, 'build-web', 'level.cpuprofile'), JSON.stringify(profile));
  }
  // The idle level: a fresh level left untouched (the first one may have ended under the touches).
  await page.reload();
  await site.waitForMenu(page);
  await site.tapButton(page, 'Button/1');
  await site.waitForLevel(page);
  await page.waitForTimeout(1000);
  const idle = await levelFrames(page, false);
  const shots = [];
  for (let k = 0; k < 3; ++k) {
    shots.push(await page.locator('#canvas').screenshot());
    await page.waitForTimeout(500);
  }
  idle.unchangedShots = shots.slice(1).every((shot) => shot.equals(shots[0]));
  await context.close();
  return { active, idle, profile };
}

// The level map: the work of the frame that opens it (the touch reaches the game in the next frame), and
// the frames while a finger drags the list and lets it fling, then while it slows down, kRuns times. The
// sound switch is pressed off and on first, so that the click's audio start-up is not counted; the state
// hook is not read while the list moves, which would stall the frames measured. With --profile the first
// open is profiled into build-web/map.cpuprofile.
async function levelMap(browser, server) {
  const context = await site.phone(browser, kLevelSize);
  const page = await context.newPage();
  await page.goto(server.url);
  await site.waitForMenu(page);
  for (let k = 0; k < 2; ++k) {
    const clicks = (await site.state(page)).prefs.AbleEffect;
    await site.tapButton(page, 'Button/SoundButton');
    await site.waitFor(page, 'the sound switch', (s) => s.prefs.AbleEffect !== clicks);
  }
  const cdp = await context.newCDPSession(page);
  const box = await page.locator('#canvas').boundingBox();
  const frames = (count) => page.evaluate((n) => new Promise((resolve) => {
    let left = n;
    const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
  const opens = [];
  const intervals = [];
  const work = [];
  let stopped = true;
  let profile = null;
  for (let run = 0; run < kRuns; ++run) {
    const before = (await site.state(page)).frames;
    if (kProfile && run === 0) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
      await cdp.send('Profiler.start');
    }
    await site.tapButton(page, 'Button/MapButton');
    const open = await site.waitFor(page, 'the level map', (s) => s.map && s.map.open);
    if (kProfile && run === 0) {
      profile = (await cdp.send('Profiler.stop')).profile;
      fs.writeFileSync(path.join(site.kRepo, 'build-web', 'map.cpuprofile'), JSON.stringify(profile));
    }
    const built = Math.min(open.frames - before, open.frameWorkMs.length);
    opens.push(Math.max(...open.frameWorkMs.slice(-built)));
    await frames(30);
    const startFrames = (await site.state(page)).frames;
    await page.evaluate(() => {
      window.__frames = [];
      window.__stopFrames = false;
      const step = (t) => {
        window.__frames.push(t);
        if (!window.__stopFrames)
          requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
    // Up the screen (towards the higher levels) and back down, letting go while moving each time.
    for (const direction of [-1, 1]) {
      const x = box.width / 2;
      let y = box.height * (direction < 0 ? 0.7 : 0.3);
      const point = () => [{ x: box.x + x, y: box.y + y, radiusX: 4, radiusY: 4, force: 1, id: 0 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point() });
      for (let k = 0; k < 12; ++k) {
        await frames(1);
        y += direction * 24;
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point() });
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      // A fling of this speed slows to a stop within two and a half seconds.
      await frames(150);
    }
    await page.evaluate(() => { window.__stopFrames = true; });
    const times = await page.evaluate(() => window.__frames);
    intervals.push(...times.slice(1).map((t, k) => t - times[k]));
    const s = await site.state(page);
    stopped = stopped && !s.map.moving;
    work.push(...s.frameWorkMs.slice(-Math.min(s.frames - startFrames, s.frameWorkMs.length)));
    await site.tapButton(page, 'LevelMap/BottomUI/Back');
    await site.waitFor(page, 'the menu again', (t) => t.map && !t.map.open);
  }
  await context.close();
  return { opens, intervals, work, stopped, profile };
}

// A phone composites on its GPU. Without one here chromium composites in software and reads every changed
// WebGL frame back on the page's main thread, a cost that the slowing multiplies and no phone pays;
// SwiftShader stands in for the phone's GPU in compositing as it does for WebGL.
const kGpuCompositing = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// A level played by touch on a slower phone: the page's main thread slowed `rate` times by chromium
// (4 a mid-tier phone, 6 a low-tier one) from the navigation on, drawing in software or on the WebGL path
// a phone GPU takes, on a first visit and on the next, which starts at the drawn share the first ended
// with. The test hook's readings (which cost the page far more than a frame) run at full speed, between
// batches of pairs, and their frames are left out.
async function throttledLevel(browser, server, rate, gpu) {
  const context = await site.phone(browser, kLevelSize);
  if (gpu)
    await context.addInitScript(kPhoneGpu.fn, kPhoneGpu.arg);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  const cdp = await context.newCDPSession(page);
  let slowed = 1;
  const throttle = async (r) => {
    if (r !== slowed)
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: r });
    slowed = r;
  };
  // The reading leaves the page garbage to collect: collected at full speed too, not in the frames after.
  const read = async () => {
    await throttle(1);
    const s = await site.state(page).catch(() => null);
    await page.evaluate(() => window.gc && window.gc());
    await throttle(rate);
    return s;
  };
  const until = async (what, predicate) => {
    const end = Date.now() + 120000;
    for (;;) {
      const s = await read();
      if (s && predicate(s))
        return s;
      if (Date.now() > end)
        throw new Error('slowed ' + rate + '×: timed out waiting for ' + what);
      await page.waitForTimeout(250);
    }
  };
  const now = () => page.evaluate(() => performance.now());
  await throttle(rate);
  const visits = [];
  for (const visit of ['first', 'later']) {
    if (visit === 'first')
      await page.goto(server.url);
    else
      await page.reload();
    lines.length = 0;
    const menu = await until('the menu', (s) => s.scene === 'Menu' && s.firstMenuFrameMs != null && site.findButton(s, 'Button/1'));
    await page.evaluate(() => {
      window.__frames = [];
      const step = (t) => {
        window.__frames.push(t);
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
    // The level's start: the curtain, the scene's build and its reveal.
    const startFrom = await now();
    const mode = site.findButton(menu, 'Button/1');
    await site.touch(page, mode.x, mode.y);
    await until('a level in play', (s) => s.scene === 'GameLayer' && s.cells.length > 0 && s.panel === 'none');
    // The start ends with the curtain's reveal, which slowed takes seconds: once the curtain has gone and
    // nearly all of the last 30 frames of the untouched level have come in time, or after 30 s at most.
    // Its frames can come within 50 ms each, so only the page tells that it has gone; that reading's
    // frames fall after the start.
    const end = Date.now() + 30000;
    const inTime = () => page.evaluate(() => {
      const last = window.__frames.slice(-31);
      return last.length === 31 && last.filter((t, k) => k > 0 && t - last[k - 1] > 50).length <= 3;
    });
    let startTo;
    for (;;) {
      while (!(await inTime()) && Date.now() < end)
        await page.waitForTimeout(250);
      startTo = await now();
      const s = await read();
      if (Date.now() >= end || (s && !s.curtain))
        break;
      await page.waitForTimeout(250);
    }
    const offset = await site.canvasOffset(page);
    let profile = null;
    if (kProfile) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
    }
    const windows = [];
    const work = [];
    let last = null;
    let pairsTouched = 0;
    const inWindows = (frames) => windows.reduce((n, [from, to]) => n + frames.filter((t) => t >= from && t <= to).length, 0);
    while (inWindows(await page.evaluate(() => window.__frames)) <= kFrames) {
      const before = await read();
      last = before;
      if (before.panel !== 'none')
        break;
      // The last pair stays: the game-over panel that a cleared board opens is not play.
      const pairs = disjoint(site.linkablePairs(before)).slice(0, Math.max(0, before.cells.length / 2 - 1));
      if (before.cells.length <= 2)
        break;
      if (pairs.length === 0) {
        await page.waitForTimeout(200);
        continue;
      }
      pairsTouched += pairs.length;
      // For a few hundred ms after a reading (a long task), slowed or not, chromium skips the odd frame:
      // unslowed, 1 % of the frames measured came late that way. The touches start once that has passed.
      await page.waitForTimeout(600);
      const from = await now();
      for (const pair of pairs)
        await touchPair(page, pair, offset);
      windows.push([from, await now()]);
      const after = await read();
      last = after;
      work.push(...after.frameWorkMs.slice(-Math.min(after.frames - before.frames, after.frameWorkMs.length)));
    }
    if (kProfile) {
      profile = (await cdp.send('Profiler.stop')).profile;
      fs.writeFileSync(path.join(site.kRepo, 'build-web', 'throttled-' + rate + (gpu ? '-webgl-' : '-software-') + visit + '.cpuprofile'),
                       JSON.stringify(profile));
    }
    await throttle(1);
    const frames = await page.evaluate(() => window.__frames);
    await throttle(rate);
    const intervalsWithin = (from, to) => {
      const inside = frames.filter((t) => t >= from && t <= to);
      return inside.slice(1).map((t, k) => t - inside[k]);
    };
    const intervals = windows.flatMap(([from, to]) => intervalsWithin(from, to));
    const start = intervalsWithin(startFrom, startTo);
    visits.push({ rate, visit, renderer: last.renderer, drawScale: last.drawScale, screen: last.screen, intervals, work, start,
                  pairsTouched, scaleLines: lines.filter((line) => /of the canvas's pixels along each side/.test(line)),
                  profile });
  }
  await context.close();
  return visits;
}

function throttledSummary(run) {
  const over = (values, ms) => values.filter((v) => v > ms).length / Math.max(1, values.length);
  return {
    rate: run.rate, visit: run.visit, renderer: run.renderer, drawScale: run.drawScale, screen: run.screen, scaleLines: run.scaleLines,
    frames: run.intervals.length, pairs: run.pairsTouched,
    over20: over(run.intervals, 20), rafMedian: median(run.intervals), rafP99: quantile(run.intervals, 0.99),
    workMedian: median(run.work), workP99: quantile(run.work, 0.99), workMax: Math.max(...run.work),
    startFrames: run.start.length, startOver20: over(run.start, 20), startLongest: Math.max(...run.start),
    profile: run.profile ? topFunctions(run.profile) : null,
  };
}

// Self time per function of the profile, the heaviest first.
function topFunctions(profile, count = 15) {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map();
  const deltas = profile.timeDeltas;
  profile.samples.forEach((id, k) => {
    const frame = byId.get(id).callFrame;
    const name = (frame.functionName || '(anonymous)') + ' ' + (frame.url.split('/').pop() || '') ;
    self.set(name, (self.get(name) || 0) + (deltas[k] || 0) / 1000);
  });
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  return [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, count)
      .map(([name, t]) => ({ name: name.trim(), ms: +t.toFixed(1), share: +(100 * t / total).toFixed(1) }));
}

async function autoplayMemory(browser, server) {
  const context = await site.phone(browser, kLevelSize);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await page.goto(server.url + '?autoplay=5');
  const end = Date.now() + 600000;
  // The WebAssembly memory only grows, so its size is its own peak; the heap is malloc's share of it.
  let peak = 0;
  let peakHeap = 0;
  let s = null;
  const ended = (line) => /^autoplay: (\d+ levels|stopped)/.test(line);
  const read = (s) => {
    peak = Math.max(peak, s.memoryBytes || 0);
    peakHeap = Math.max(peakHeap, s.peakHeapBytes, s.heapBytes);
  };
  while (Date.now() < end && !lines.some(ended)) {
    s = await site.state(page).catch(() => null);
    if (s)
      read(s);
    await page.waitForTimeout(500);
  }
  s = await site.state(page).catch(() => s);
  if (s)
    read(s);
  const summary = lines.find(ended) || 'no autoplay summary within 10 minutes';
  await context.close();
  return { peak, peakHeap, summary, levels: lines.filter((line) => /^mode \d+ level \d+:/.test(line)) };
}

const server = await site.startServer();
// gc() lets the slowed level collect the test hook's garbage between touches.
const browser = await site.launch(['--js-flags=--expose-gc']);
try {
  const files = siteBytes();
  const visit = measured('visits') ? await visits(browser, server) : null;
  const frames = measured('level') ? await level(browser, server) : null;
  const map = measured('map') ? await levelMap(browser, server) : null;
  const throttled = [];
  if (measured('throttled')) {
    const phone = await site.launch(['--js-flags=--expose-gc', ...kGpuCompositing]);
    try {
      for (const drawing of kPaths) {
        for (const rate of kRates)
          throttled.push(...(await throttledLevel(phone, server, rate, drawing === 'webgl')).map(throttledSummary));
      }
    } finally {
      await phone.close();
    }
  }
  const memory = measured('memory') ? await autoplayMemory(browser, server) : null;
  const result = { date: new Date().toISOString(), chromium: browser.version(), files };
  const rows = [];
  if (visit) {
    Object.assign(result, {
      firstVisitBytes: visit.transferred,
      firstMenuMs: { first: median(visit.first), later: median(visit.later), firstAll: visit.first, laterAll: visit.later },
      laterStartSteps: medianSteps(visit.laterSteps),
      startProfile: visit.startProfile ? topFunctions(visit.startProfile) : null,
    });
    rows.push(
      ['bytes a first visit transfers (all files, the offline copy filled, gzip where the server sends it; ' +
       mb(files.bytes) + ' uncompressed)', mb(visit.transferred), '≤ 6 MB'],
      ['navigation to the first drawn menu frame, first visit (median of ' + visit.first.length + ')', ms(result.firstMenuMs.first), '≤ 1.5 s'],
      ['navigation to the first drawn menu frame, later visit (median of ' + visit.later.length + ')', ms(result.firstMenuMs.later), '≤ 0.5 s']);
  }
  if (frames) {
    Object.assign(result, {
      level: {
        renderer: frames.active.renderer,
        rafMedian: median(frames.active.intervals), rafP99: quantile(frames.active.intervals, 0.99),
        workMedian: median(frames.active.work), workP99: quantile(frames.active.work, 0.99),
        frames: frames.active.intervals.length, workFrames: frames.active.work.length,
      },
      idle: {
        rafMedian: median(frames.idle.intervals), workMedian: median(frames.idle.work),
        workP99: quantile(frames.idle.work, 0.99), unchangedShots: frames.idle.unchangedShots,
      },
      profile: frames.profile ? topFunctions(frames.profile) : null,
    });
    rows.push(
      ['requestAnimationFrame interval in a level with touches, 412 × 915 at 2.625, median / 99th percentile',
       ms(result.level.rafMedian) + ' / ' + ms(result.level.rafP99), '≤ 17 / 25 ms'],
      ['game work per frame (update and drawing, ' + result.level.renderer + '), median / 99th percentile',
       ms(result.level.workMedian) + ' / ' + ms(result.level.workP99), '≤ 4 / 12 ms'],
      ['game work per frame in an untouched level, median / 99th percentile',
       ms(result.idle.workMedian) + ' / ' + ms(result.idle.workP99) + (result.idle.unchangedShots ? ', canvas unchanged' : ', canvas changed'), '']);
  }
  if (map) {
    result.map = {
      openFirst: map.opens[0], openWorkMedian: median(map.opens.slice(1)), opens: map.opens, stopped: map.stopped,
      rafMedian: median(map.intervals), rafP99: quantile(map.intervals, 0.99),
      workMedian: median(map.work), workP99: quantile(map.work, 0.99), frames: map.intervals.length,
      over20ms: map.intervals.filter((t) => t > 20).length / map.intervals.length,
      openProfile: map.profile ? topFunctions(map.profile) : null,
    };
    rows.push(
      ['level map: work of the frame that opens it, the first time / median of the ' + (map.opens.length - 1) + ' later times',
       ms(result.map.openFirst) + ' / ' + ms(result.map.openWorkMedian), '< 100 ms with a frame of latency'],
      ['level map dragged and flung, requestAnimationFrame interval, median / 99th percentile',
       ms(result.map.rafMedian) + ' / ' + ms(result.map.rafP99) + ', ' + (100 * result.map.over20ms).toFixed(1) +
       ' % of ' + result.map.frames + ' over 20 ms' + (map.stopped ? '' : ' (a fling had not stopped)'), '≤ 17 / 25 ms'],
      ['level map dragged and flung, game work per frame, median / 99th percentile',
       ms(result.map.workMedian) + ' / ' + ms(result.map.workP99), '']);
  }
  if (throttled.length > 0) {
    result.throttled = throttled;
    const pct = (v) => (100 * v).toFixed(1) + ' %';
    for (const t of throttled) {
      rows.push(['frames over 20 ms in a level with touches, CPU slowed ' + t.rate + '× (' + t.visit + ' visit, ' + t.renderer + ', drawn at ' +
                 t.screen.w + ' × ' + t.screen.h + ', ' + t.frames + ' frames, ' + t.pairs +
                 ' pairs); interval median / 99th percentile; game work median / 99th percentile',
                 pct(t.over20) + '; ' + ms(t.rafMedian) + ' / ' + ms(t.rafP99) + '; ' + ms(t.workMedian) + ' / ' + ms(t.workP99),
                 t.rate === 4 ? '≤ 1 %' : '≤ 5 %']);
    }
  }
  if (memory) {
    result.memory = memory;
    rows.push(['peak WebAssembly memory over a 5-level autoplay', mb(memory.peak), '≤ 128 MB'],
              ['peak malloc heap over the same autoplay', mb(memory.peakHeap), '']);
  }
  fs.mkdirSync(path.join(site.kRepo, 'build-web'), { recursive: true });
  fs.writeFileSync(path.join(site.kRepo, 'build-web', 'measure.json'), JSON.stringify(result, null, 2));
  for (const row of rows)
    console.log('| ' + row.join(' | ') + ' |');
  if (memory)
    console.log(memory.summary);
  if (visit) {
    console.log('later start, median ms from navigation: ' +
                Object.entries(result.laterStartSteps).map(([name, t]) => name + ' ' + t).join(', '));
  }
  for (const t of throttled) {
    console.log('level start slowed ' + t.rate + '× (' + t.visit + ' visit, ' + t.renderer + '): ' + t.startFrames + ' frames, ' +
                (100 * t.startOver20).toFixed(1) + ' % over 20 ms, longest ' + ms(t.startLongest) +
                '; in the level the longest work ' + ms(t.workMax) + '; ' + (t.scaleLines.join(' ') || 'every pixel drawn'));
  }
  const profiles = [['level', result.profile], ['later start', result.startProfile],
                    ['first map open', result.map && result.map.openProfile],
                    ...throttled.map((t) => ['slowed ' + t.rate + '× ' + t.renderer + ' ' + t.visit + ' visit', t.profile])];
  for (const [what, top] of profiles) {
    if (top)
      console.log(what + ': ' + top.map((f) => f.name + ' ' + f.ms + ' ms (' + f.share + ' %)').join('; '));
  }
} finally {
  await browser.close();
  await server.stop();
}
