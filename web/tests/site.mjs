// Shared steps of the browser tests and measurements: the site, the server, Debian's chromium with
// phone emulation, the module's state hook, touches at on-screen places and the native game's answers.
// The steps that read the state or touch take a Playwright page or a page of any engine in engines/.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

export const kRepo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const kSite = path.resolve(process.env.FRUITLINK_SITE || path.join(kRepo, 'build-web', 'site'));
export const kShots = path.resolve(process.env.FRUITLINK_SHOTS || path.join(kRepo, 'build-web', 'screenshots'));
export const kNative = path.resolve(process.env.FRUITLINK_NATIVE || path.join(kRepo, 'build', 'fruitlink'));

// The three phones and tablets of the tests: CSS size and devicePixelRatio.
export const kSizes = [
  { name: '360x640', width: 360, height: 640, dpr: 3 },
  { name: '412x915', width: 412, height: 915, dpr: 2.625 },
  { name: '768x1024', width: 768, height: 1024, dpr: 2 },
];

// A program Debian installed: $variable, else the first of names on PATH. Never a downloaded browser.
export function installedProgram(variable, names, packageName) {
  if (process.env[variable]) {
    assert.ok(fs.existsSync(process.env[variable]), variable + '=' + process.env[variable] + ' does not exist');
    return process.env[variable];
  }
  for (const name of names) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const candidate = path.join(dir, name);
      if (dir && fs.existsSync(candidate))
        return candidate;
    }
  }
  assert.fail('no ' + names.join(' or ') + ' on PATH (bash scripts/setup ' + packageName + ', or set ' + variable + ')');
}

export function chromiumPath() {
  return installedProgram('CHROMIUM', ['chromium'], 'chromium');
}

// Fails (never skips) when the built site is missing.
export function requireSite(site = kSite) {
  for (const name of ['index.html', 'loader.js', 'sw.js', 'fruitlink.js', 'fruitlink.wasm', 'fruitlink.data'])
    assert.ok(fs.existsSync(path.join(site, name)), 'the site has no ' + name + ' in ' + site + ' (run bash scripts/web)');
  return site;
}

export function requireNative() {
  assert.ok(fs.existsSync(kNative), 'no native game at ' + kNative + ' (run bash scripts/test)');
  return kNative;
}

export async function startServer(site = kSite, port = 0) {
  return serve(requireSite(site), port);
}

export async function launch(args = []) {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

export async function phone(browser, size, options = {}) {
  return browser.newContext({
    viewport: { width: size.width, height: size.height },
    deviceScaleFactor: size.dpr,
    isMobile: true,
    hasTouch: true,
    locale: 'zh-CN',
    ...options,
  });
}

// Runs in a page before its own scripts: its last visit drew every pixel in time, so that a page drawing
// in software starts at them instead of low (a later item, the page's own, is kept).
function keepEveryPixel() {
  if (localStorage.getItem('fruitlink-draw-share') === null)
    localStorage.setItem('fruitlink-draw-share', '0 10');
}
export const kEveryPixelKept = { fn: keepEveryPixel };

// Every console error and uncaught page error from the moment it is called.
export function consoleErrors(page) {
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error')
      errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push('uncaught: ' + error.message));
  page.on('response', (response) => {
    if (response.status() >= 400)
      errors.push('HTTP ' + response.status() + ' ' + response.url());
  });
  return errors;
}

export async function state(page) {
  return page.evaluate(() => (window.Module && typeof Module.fruitlinkState === 'function'
                                  ? Module.fruitlinkState()
                                  : null));
}

// How far the waits' bounds stretch: on a machine of two cores (CI's smallest, which may build while it
// tests) a page that draws its WebGL on the CPU shows a few frames a second. A passing test never waits
// for the bound, so stretching it only delays the report of a failure.
export const kBoundScale = os.availableParallelism() <= 2 ? 4 : 1;

// The moment a wait of this many milliseconds ends.
export function deadline(timeoutMs) {
  return Date.now() + timeoutMs * kBoundScale;
}

// Polls the hook until the predicate holds; the last state is in the failure message.
export async function waitFor(page, what, predicate, timeoutMs = 20000) {
  const end = deadline(timeoutMs);
  let first = null;
  let last = null;
  while (Date.now() < end) {
    last = await state(page).catch(() => null);
    first = first || last;
    if (last && predicate(last))
      return last;
    await page.waitForTimeout(50);
  }
  // Whether the page went on stepping while it waited tells a lost input from a stalled page.
  const brief = last && { scene: last.scene, gameState: last.gameState, panel: last.panel, level: last.level,
                          cells: last.cells && last.cells.length, timeBar: last.timeBar, prefs: last.prefs,
                          frames: [first.frames, last.frames], seconds: [first.seconds, last.seconds],
                          selected: last.selected, drawScale: last.drawScale };
  assert.fail('timed out waiting for ' + what + '; last state: ' + JSON.stringify(brief));
}

export async function waitForMenu(page, timeoutMs = 30000) {
  return waitFor(page, 'the first drawn menu frame',
                 (s) => s.scene === 'Menu' && s.firstMenuFrameMs != null && findButton(s, 'Button/1'), timeoutMs);
}

export async function waitForLevel(page, timeoutMs = 20000) {
  return waitFor(page, 'a level in play', (s) => s.scene === 'GameLayer' && s.cells && s.cells.length > 0 &&
                                                    s.panel === 'none', timeoutMs);
}

// A Chromium phone's page on level 1 of the first mode, with its console errors collected; the caller
// closes `context`.
export async function levelOnPhone(browser, url, size, { initScripts = [] } = {}) {
  const context = await phone(browser, size);
  try {
    const page = await context.newPage();
    for (const script of initScripts)
      await page.addInitScript(script.fn, script.arg);
    const errors = consoleErrors(page);
    await page.goto(url);
    await waitForMenu(page);
    await tapButton(page, 'Button/1');
    return { context, page, errors, level: await waitForLevel(page) };
  } catch (error) {
    await context.close();
    throw error;
  }
}

export function findButton(s, name) {
  return (s.buttons || []).find((b) => b.live && (b.path === name || b.path.endsWith('/' + name)));
}

// A finger held for a few frames at a canvas place (CSS pixels from its top-left), as a player taps;
// an engine's page taps with what its engine offers. Given the canvas's offset (canvasOffset), chromium
// is not asked for the canvas's place first: that asking costs the page's main thread more than the
// touch, which a measure of a slowed page must not count.
export async function touch(page, x, y, holdMs = 50, offset = null) {
  if (typeof page.pointerTap === 'function')
    return page.pointerTap(x, y, holdMs);
  await fingerDown(page, x, y, offset);
  await page.waitForTimeout(holdMs);
  await fingerUp(page);
}

// Where the canvas's top-left corner lies in the page's viewport, in CSS pixels.
export function canvasOffset(page) {
  return page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { x: box.x, y: box.y };
  });
}

// The two halves of a touch in chromium, for tests that choose what happens between them.
export async function fingerDown(page, x, y, offset = null) {
  const box = offset || (await page.locator('#canvas').boundingBox());
  const point = { x: box.x + x, y: box.y + y, radiusX: 4, radiusY: 4, force: 1, id: 0 };
  await (await touchSession(page)).send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
}

export async function fingerUp(page) {
  await (await touchSession(page)).send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const kSessions = new WeakMap();
async function touchSession(page) {
  if (!kSessions.has(page))
    kSessions.set(page, await page.context().newCDPSession(page));
  return kSessions.get(page);
}

export async function tapButton(page, name, timeoutMs = 10000) {
  const s = await waitFor(page, 'the button ' + name, (t) => findButton(t, name), timeoutMs);
  const button = findButton(s, name);
  await touch(page, button.x, button.y);
  return button;
}

// The grid and the linkable pairs of the shown board, from the native game's own link rule.
export function linkablePairs(s) {
  const kinds = new Map();
  const rows = Array.from({ length: s.grid.y }, () => new Array(s.grid.x).fill(0));
  for (const cell of s.cells) {
    rows[cell.j][cell.i] = cell.kind;
    if (!kinds.has(cell.kind))
      kinds.set(cell.kind, []);
    kinds.get(cell.kind).push(cell);
  }
  const pairs = [];
  for (const cells of kinds.values()) {
    for (let a = 0; a < cells.length; ++a) {
      for (let b = a + 1; b < cells.length; ++b)
        pairs.push([cells[a], cells[b]]);
    }
  }
  if (pairs.length === 0)
    return [];
  const input = ['grid ' + s.grid.x + ' ' + s.grid.y, ...rows.map((row) => row.join(' ')),
                 ...pairs.map(([a, b]) => 'link ' + a.i + ' ' + a.j + ' ' + b.i + ' ' + b.j)].join('\n') + '\n';
  const run = spawnSync(requireNative(), ['rule'], { input, encoding: 'utf8' });
  assert.equal(run.status, 0, 'fruitlink rule failed: ' + run.stderr);
  const answers = run.stdout.trim().split('\n');
  assert.equal(answers.length, pairs.length, 'fruitlink rule answered ' + answers.length + ' of ' + pairs.length);
  return pairs.filter((_, k) => answers[k].startsWith('link'));
}

// Clears the board by touching linkable pairs at their places until the game-over panel shows.
export async function playToEnd(page, { maxPairs = 1000, timeoutMs = 120000 } = {}) {
  const end = deadline(timeoutMs);
  let pairs = 0;
  while (Date.now() < end) {
    const s = await state(page);
    if (s.panel === 'gameover')
      return { state: s, pairs };
    if (s.panel !== 'none' || !s.cells || s.cells.length === 0) {
      await page.waitForTimeout(100);
      continue;
    }
    const [pair] = linkablePairs(s);
    if (!pair) {
      await page.waitForTimeout(300);
      continue;
    }
    const [a, b] = pair;
    await touch(page, a.x, a.y);
    await page.waitForTimeout(40);
    await touch(page, b.x, b.y);
    const gone = (t) => t.panel !== 'none' || !t.cells.some((c) => (c.i === a.i && c.j === a.j) ||
                                                                   (c.i === b.i && c.j === b.j));
    await waitFor(page, 'the pair ' + [a.i, a.j, b.i, b.j].join(',') + ' to go', gone, 5000);
    if (++pairs > maxPairs)
      break;
  }
  assert.fail('the level did not end after ' + pairs + ' pairs');
}

// What the desktop game picks for a screen of this many pixels: its own dump of the play scene.
export function nativeGrid(width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fruitlink-grid-'));
  try {
    const dump = path.join(dir, 'play.json');
    const script = path.join(dir, 'grid.txt');
    fs.writeFileSync(script, 'frames 10\nscene GameLayer\nframes 10\ndump ' + dump + '\nquit\n');
    execFileSync(requireNative(), ['--headless', '--size', width + 'x' + height, '--data-dir', dir, '--script', script],
                 { stdio: ['ignore', 'ignore', 'pipe'] });
    const board = JSON.parse(fs.readFileSync(dump, 'utf8')).play.board;
    return { x: board.mMaxXNum, y: board.mMaxYNum };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Leaves or comes back to the page as a phone does when the player switches apps: the document turns
// hidden (or visible), the window loses (or regains) the focus, and the browser's events fire.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new Event(h ? 'blur' : 'focus'));
  }, hidden);
}

// Polls a function of the page until it answers something other than false, null or undefined.
export async function waitForPage(page, what, fn, arg, timeoutMs = 10000) {
  const end = deadline(timeoutMs);
  let last;
  while (Date.now() < end) {
    try {
      last = await page.evaluate(fn, arg);
      if (last !== false && last !== null && last !== undefined)
        return last;
    } catch (error) {
      last = 'the page failed: ' + error.message;
    }
    await page.waitForTimeout(50);
  }
  assert.fail('timed out waiting for ' + what + '; last answer: ' + JSON.stringify(last));
}

// An engine's page names its engine first in the file name.
export async function screenshot(page, size, name) {
  fs.mkdirSync(kShots, { recursive: true });
  const file = path.join(kShots, (page.engine ? page.engine + '-' : '') + size.name + '-' + name + '.png');
  await page.screenshot({ path: file });
  return file;
}

export async function waitForOfflineCopy(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
  });
}

// Makes the pages of a chromium context see a display of `hz` animation frames a second: before any page
// script, requestAnimationFrame is served by timers on a fixed beat, all callbacks of one beat given the
// beat's time, and a beat missed by a busy page is skipped, as a display's refresh is. Without `hz` the
// browser's own frames are kept (an engine's page may be given too). Either way `window.__displayFrames`
// lists the times of the frames that ran callbacks.
export async function emulateDisplay(contextOrPage, hz = null) {
  await contextOrPage.addInitScript((hz) => {
    const frames = [];
    window.__displayFrames = frames;
    if (hz === null) {
      const own = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => own((t) => {
        if (frames.length === 0 || frames[frames.length - 1] !== t)
          frames.push(t);
        callback(t);
      });
      return;
    }
    const period = 1000 / hz;
    const start = performance.now();
    const queue = new Map();
    let nextId = 1;
    let timer = null;
    let lastBeat = -1;
    let pendingBeat = 0;
    const beat = () => {
      timer = null;
      // Timers round their delay down to whole milliseconds, so a beat may fire a little before its time;
      // a late one shows the latest beat that has come.
      lastBeat = Math.max(pendingBeat, Math.floor((performance.now() - start) / period));
      const time = start + lastBeat * period;
      const callbacks = [...queue.values()];
      queue.clear();
      frames.push(time);
      for (const callback of callbacks) {
        try {
          callback(time);
        } catch (error) {
          setTimeout(() => { throw error; });
        }
      }
    };
    const schedule = () => {
      if (timer !== null)
        return;
      pendingBeat = Math.max(lastBeat + 1, Math.ceil((performance.now() - start) / period));
      timer = setTimeout(beat, Math.max(0, start + pendingBeat * period - performance.now()));
    };
    window.requestAnimationFrame = (callback) => {
      queue.set(nextId, callback);
      schedule();
      return nextId++;
    };
    window.cancelAnimationFrame = (id) => queue.delete(id);
  }, hz);
}

// Over `seconds` of a page under emulateDisplay: the frames and the game's steps a second, the game's own
// seconds per wall-clock second, and the frames' times (ms) in that span. The game is read in an
// animation frame, after the step of that frame, so that both ends of the span fall on frames.
export async function stepRates(page, seconds) {
  const read = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame((t) => {
    const s = Module.fruitlinkState();
    resolve({ steps: s.frames, seconds: s.seconds, wall: t });
  })));
  const first = await read();
  await waitForPage(page, 'the display\'s frames over ' + seconds + ' s',
                    (end) => window.__displayFrames[window.__displayFrames.length - 1] >= end,
                    first.wall + seconds * 1000, 3 * seconds * 1000);
  const last = await read();
  const frames = await page.evaluate(([from, to]) => window.__displayFrames.filter((t) => t > from && t <= to),
                                     [first.wall, last.wall]);
  const wall = (last.wall - first.wall) / 1000;
  return { display: frames.length / wall, steps: (last.steps - first.steps) / wall,
           clock: (last.seconds - first.seconds) / wall, frames, from: first.wall, to: last.wall };
}
