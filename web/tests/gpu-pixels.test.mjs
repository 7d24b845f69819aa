// The WebGL path's menu, level and panels against the software path's, frame for frame: both draw
// straight pictures from the same whole-pixel copies, so they differ only by their blending's rounding.
// So do the software path's own blend (WebAssembly's SIMD) and SDL's, which a browser without SIMD gets.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, test } from 'node:test';
import * as chromium from './engines/chromium.mjs';
import { servedSiteAndEngine } from './fixture.mjs';
import * as lockstep from './lockstep.mjs';
import { decodePng, difference } from './pictures.mjs';
import { kPhoneGpu } from './phone-gpu.mjs';
import * as site from './site.mjs';

// A phone of 720 x 1280 pixels, whole device pixels: the browser shows the canvas pixel for pixel, so
// the pictures differ only where the game's two drawing paths do, not where the browser scales a WebGL
// canvas and a 2D one differently. Fewer pixels than the other phones, since the CPU draws the WebGL.
const kSize = { name: '360x640', width: 360, height: 640, dpr: 2 };
// A mean difference of this many of 255 per colour channel, over the whole picture and over any
// block of kBlock pixels square, is as close as two renderers' rounding can be asked to come.
const kTolerance = 2;
const kBlock = 32;
// Both software blends draw the very same places: a copy one pixel off shows within blocks this small.
const kFineBlock = 8;
const kPaths = ['webgl', 'software', 'software without SIMD'];
// Which pictures are compared, and over which blocks.
const kPairs = [[0, 1, kBlock], [1, 2, kFineBlock]];
const kSettleFrames = 120;

before(() => site.requireNative());
const shared = servedSiteAndEngine(chromium);


// Runs in a page before its own scripts: a browser whose WebAssembly has no SIMD, as the game asks it.
function withoutSimd() {
  WebAssembly.validate = () => false;
}

// The paths' pages, given the same steps at once.
class LockstepPaths {
  constructor(pages) {
    this.pages = pages;
    this.differences = [];
  }

  each(action) {
    return Promise.all(this.pages.map(action));
  }

  step(n) {
    return this.each((page) => lockstep.step(page, n));
  }

  async until(what, predicate) {
    return (await this.each((page) => lockstep.stepUntil(page, what, predicate)))[0];
  }

  tap(x, y) {
    return this.each((page) => lockstep.tap(page, x, y));
  }

  // The state all show, which must agree for their pictures to be comparable.
  async scene(what) {
    const states = await this.each((page) => site.state(page));
    const scene = (s) => JSON.stringify({ scene: s.scene, panel: s.panel, level: s.level, cells: s.cells,
                                          timeBar: s.timeBar });
    for (const [k, s] of states.entries())
      assert.equal(scene(s), scene(states[0]), 'the ' + kPaths[k] + ' path shows another scene at ' + what);
    assert.deepEqual(states.map((s) => s.renderer), ['webgl', 'software', 'software']);
    return states[0];
  }

  async picture(name) {
    fs.mkdirSync(site.kShots, { recursive: true });
    const pictures = await this.each(async (page, k) => {
      const file = 'chromium-' + kSize.name + '-lockstep-' + kPaths[k].replaceAll(' ', '-') + '-' + name + '.png';
      return decodePng(await page.screenshot({ path: path.join(site.kShots, file) }));
    });
    for (const [a, b, block] of kPairs)
      this.differences.push({ name: kPaths[a] + ' / ' + kPaths[b] + ' ' + name,
                              ...difference(pictures[a], pictures[b], block) });
  }
}

function words(d) {
  const channels = (mean) => mean.map((m) => m.toFixed(2)).join('/');
  return d.name + ': mean ' + channels(d.mean) + ', worst block at ' + d.worst.x + ',' + d.worst.y + ' ' +
         channels(d.worst.mean);
}

test('the WebGL path draws the menu, a level, the pause and the game-over panels as the software path does, ' +
     'and the software path\'s SIMD blend as SDL\'s', { timeout: 300000 * site.kBoundScale }, async (t) => {
  const phones = await Promise.all(kPaths.map(() => shared.browser.phone(kSize)));
  try {
    const paths = new LockstepPaths(await Promise.all(phones.map(async (phone, k) => {
      const page = await phone.newPage();
      await page.addInitScript(lockstep.holdFrames, 20261226);
      await page.addInitScript(site.kEveryPixelKept.fn);
      if (k === 0)
        await page.addInitScript(kPhoneGpu.fn, kPhoneGpu.arg);
      if (k === 2)
        await page.addInitScript(withoutSimd);
      return page.raw;
    })));

    await paths.each((page) => page.goto(shared.server.url));
    await paths.each((page) => site.waitForPage(page, 'the module', () => !!(window.Module && Module.fruitlinkState),
                                               undefined, 30000));
    await paths.until('menu', (s) => s.scene === 'Menu' && s.firstMenuFrameMs != null && site.findButton(s, 'Button/1'));
    await paths.step(kSettleFrames);
    await paths.each((page) => site.waitForPage(page, 'the loading words to go',
                                               () => document.getElementById('status').hidden));
    const menu = await paths.scene('the menu');
    await paths.picture('menu');

    const mode = site.findButton(menu, 'Button/1');
    await paths.tap(mode.x, mode.y);
    await paths.until('level', (s) => s.scene === 'GameLayer' && s.cells && s.cells.length > 0 && s.panel === 'none');
    await paths.step(kSettleFrames);
    await paths.scene('the level');
    await paths.picture('level');

    await paths.each((page) => site.setHidden(page, true));
    await paths.step(1);
    await paths.each((page) => site.setHidden(page, false));
    await paths.until('pause panel', (s) => s.panel === 'pause');
    await paths.step(kSettleFrames);
    const paused = await paths.scene('the pause panel');
    await paths.picture('pause');

    const resume = site.findButton(paused, 'GamePause/1');
    await paths.tap(resume.x, resume.y);
    let s = await paths.until('the level to resume', (u) => u.panel === 'none');
    const end = site.deadline(120000);
    while (s.panel !== 'gameover') {
      assert.ok(Date.now() < end, 'the level is not over in time; ' + site.linkablePairs(s).length + ' pairs');
      s = await paths.scene('the level in play');
      const [pair] = site.linkablePairs(s);
      if (!pair) {
        // The game deals the board again when it has no pair left.
        s = await paths.until('a linkable pair', (u) => u.panel !== 'none' || site.linkablePairs(u).length > 0);
        continue;
      }
      const [a, b] = pair;
      await paths.tap(a.x, a.y);
      await paths.tap(b.x, b.y);
      s = await paths.until('the pair ' + [a.i, a.j, b.i, b.j].join(',') + ' to go', (u) => u.panel !== 'none' ||
        !u.cells.some((c) => (c.i === a.i && c.j === a.j) || (c.i === b.i && c.j === b.j)));
    }
    await paths.step(kSettleFrames);
    await paths.scene('the game-over panel');
    await paths.picture('gameover');

    for (const d of paths.differences)
      t.diagnostic(words(d));
    const far = paths.differences.filter((d) => Math.max(...d.mean, ...d.worst.mean) > kTolerance);
    assert.deepEqual(far.map(words), [], 'all: ' + paths.differences.map(words).join('; '));
  } finally {
    await Promise.all(phones.map((phone) => phone.close()));
  }
});
