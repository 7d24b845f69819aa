// The WebGL path's menu, level and panels against the software path's, frame for frame: both draw
// straight pictures from the same whole-pixel copies, so they differ only by their blending's rounding.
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
const kSettleFrames = 120;

before(() => site.requireNative());
const shared = servedSiteAndEngine(chromium);


// The two paths' pages, given the same steps at once.
class BothPaths {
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

  // The state both show, which must agree for their pictures to be comparable.
  async scene(what) {
    const [webgl, software] = await this.each((page) => site.state(page));
    const scene = (s) => JSON.stringify({ scene: s.scene, panel: s.panel, level: s.level, cells: s.cells,
                                          timeBar: s.timeBar });
    assert.equal(scene(webgl), scene(software), 'the two paths show different scenes at ' + what);
    assert.deepEqual([webgl.renderer, software.renderer], ['webgl', 'software']);
    return webgl;
  }

  async picture(name) {
    fs.mkdirSync(site.kShots, { recursive: true });
    const [webgl, software] = await this.each(async (page, k) => {
      const file = 'chromium-' + kSize.name + '-lockstep-' + ['webgl', 'software'][k] + '-' + name + '.png';
      return decodePng(await page.screenshot({ path: path.join(site.kShots, file) }));
    });
    this.differences.push({ name, ...difference(webgl, software, kBlock) });
  }
}

function words(d) {
  const channels = (mean) => mean.map((m) => m.toFixed(2)).join('/');
  return d.name + ': mean ' + channels(d.mean) + ', worst block at ' + d.worst.x + ',' + d.worst.y + ' ' +
         channels(d.worst.mean);
}

test('the WebGL path draws the menu, a level, the pause and the game-over panels as the software path does',
     { timeout: 300000 * site.kBoundScale }, async (t) => {
  const phones = await Promise.all(['webgl', 'software'].map(() => shared.browser.phone(kSize)));
  try {
    const both = new BothPaths(await Promise.all(phones.map(async (phone, k) => {
      const page = await phone.newPage();
      await page.addInitScript(lockstep.holdFrames, 20261226);
      await page.addInitScript(site.kEveryPixelKept.fn);
      if (k === 0)
        await page.addInitScript(kPhoneGpu.fn, kPhoneGpu.arg);
      return page.raw;
    })));

    await both.each((page) => page.goto(shared.server.url));
    await both.each((page) => site.waitForPage(page, 'the module', () => !!(window.Module && Module.fruitlinkState),
                                               undefined, 30000));
    await both.until('menu', (s) => s.scene === 'Menu' && s.firstMenuFrameMs != null && site.findButton(s, 'Button/1'));
    await both.step(kSettleFrames);
    await both.each((page) => site.waitForPage(page, 'the loading words to go',
                                               () => document.getElementById('status').hidden));
    const menu = await both.scene('the menu');
    await both.picture('menu');

    const mode = site.findButton(menu, 'Button/1');
    await both.tap(mode.x, mode.y);
    await both.until('level', (s) => s.scene === 'GameLayer' && s.cells && s.cells.length > 0 && s.panel === 'none');
    await both.step(kSettleFrames);
    await both.scene('the level');
    await both.picture('level');

    await both.each((page) => site.setHidden(page, true));
    await both.step(1);
    await both.each((page) => site.setHidden(page, false));
    await both.until('pause panel', (s) => s.panel === 'pause');
    await both.step(kSettleFrames);
    const paused = await both.scene('the pause panel');
    await both.picture('pause');

    const resume = site.findButton(paused, 'GamePause/1');
    await both.tap(resume.x, resume.y);
    let s = await both.until('the level to resume', (u) => u.panel === 'none');
    const end = site.deadline(120000);
    while (s.panel !== 'gameover') {
      assert.ok(Date.now() < end, 'the level is not over in time; ' + site.linkablePairs(s).length + ' pairs');
      s = await both.scene('the level in play');
      const [pair] = site.linkablePairs(s);
      if (!pair) {
        // The game deals the board again when it has no pair left.
        s = await both.until('a linkable pair', (u) => u.panel !== 'none' || site.linkablePairs(u).length > 0);
        continue;
      }
      const [a, b] = pair;
      await both.tap(a.x, a.y);
      await both.tap(b.x, b.y);
      s = await both.until('the pair ' + [a.i, a.j, b.i, b.j].join(',') + ' to go', (u) => u.panel !== 'none' ||
        !u.cells.some((c) => (c.i === a.i && c.j === a.j) || (c.i === b.i && c.j === b.j)));
    }
    await both.step(kSettleFrames);
    await both.scene('the game-over panel');
    await both.picture('gameover');

    for (const d of both.differences)
      t.diagnostic(words(d));
    const far = both.differences.filter((d) => Math.max(...d.mean, ...d.worst.mean) > kTolerance);
    assert.deepEqual(far.map(words), [], 'all: ' + both.differences.map(words).join('; '));
  } finally {
    await Promise.all(phones.map((phone) => phone.close()));
  }
});
