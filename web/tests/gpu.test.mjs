// The drawing path of a phone with a GPU. The page is told a phone GPU's name for its WebGL, so the game
// takes its WebGL path (which chromium's CPU rasteriser then draws): the journey on it, and its menu,
// level and panels against the software path's, frame for frame.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, test } from 'node:test';
import * as chromium from './engines/chromium.mjs';
import { servedSiteAndEngine } from './fixture.mjs';
import { journey } from './journey.mjs';
import * as lockstep from './lockstep.mjs';
import { decodePng, difference } from './pictures.mjs';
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

// Runs in the page before its own scripts: its WebGL names a GPU as a phone's does.
function reportGpu(name) {
  const kUnmaskedRenderer = 0x9246;
  for (const type of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!type)
      continue;
    const getParameter = type.prototype.getParameter;
    type.prototype.getParameter = function (parameter) {
      return parameter === kUnmaskedRenderer ? name : getParameter.call(this, parameter);
    };
  }
}
const kPhoneGpu = { fn: reportGpu, arg: 'Adreno (TM) 640' };

before(() => site.requireNative());
const shared = servedSiteAndEngine(chromium);

journey(shared, kSize, { initScripts: [kPhoneGpu], renderer: 'webgl', label: 'webgl' });

// The same steps on both pages, at once.
function both(pages, action) {
  return Promise.all(pages.map(action));
}

// Both pages' states, which must agree on the board for the pictures to be comparable.
async function sameScene(pages, what) {
  const [webgl, software] = await both(pages, (page) => site.state(page));
  const scene = (s) => JSON.stringify({ scene: s.scene, panel: s.panel, level: s.level, cells: s.cells, timeBar: s.timeBar });
  assert.equal(scene(webgl), scene(software), 'the two paths show different scenes at ' + what);
  assert.deepEqual([webgl.renderer, software.renderer], ['webgl', 'software']);
  return webgl;
}

test('the WebGL path draws the menu, a level, the pause and the game-over panels as the software path does', async () => {
  const phones = await both(['webgl', 'software'], () => shared.browser.phone(kSize));
  try {
    const pages = await both(phones, async (phone, k) => {
      const page = await phone.newPage();
      await page.addInitScript(lockstep.holdFrames, 20261226);
      if (k === 0)
        await page.addInitScript(kPhoneGpu.fn, kPhoneGpu.arg);
      return page.raw;
    });
    const differences = [];
    const picture = async (name) => {
      const shots = await both(pages, async (page, k) => {
        const file = path.join(site.kShots, 'chromium-' + kSize.name + '-lockstep-' + ['webgl', 'software'][k] + '-' + name + '.png');
        fs.mkdirSync(site.kShots, { recursive: true });
        await page.screenshot({ path: file });
        return decodePng(fs.readFileSync(file));
      });
      const found = difference(shots[0], shots[1], kBlock);
      differences.push({ name, ...found });
    };
    const tapBoth = async (x, y) => {
      await both(pages, (page) => lockstep.tap(page, x, y));
    };
    const stepBoth = (n) => both(pages, (page) => lockstep.step(page, n));
    const untilBoth = (what, predicate) => both(pages, (page) => lockstep.stepUntil(page, what, predicate));

    await both(pages, (page) => page.goto(shared.server.url));
    await both(pages, (page) => site.waitForPage(page, 'the module', () => !!(window.Module && Module.fruitlinkState), undefined, 30000));
    await untilBoth('menu', (s) => s.scene === 'Menu' && s.firstMenuFrameMs != null && site.findButton(s, 'Button/1'));
    await stepBoth(kSettleFrames);
    await both(pages, (page) => site.waitForPage(page, 'the loading words to go', () => document.getElementById('status').hidden));
    const menu = await sameScene(pages, 'the menu');
    await picture('menu');

    const mode = site.findButton(menu, 'Button/1');
    await tapBoth(mode.x, mode.y);
    await untilBoth('level', (s) => s.scene === 'GameLayer' && s.cells && s.cells.length > 0 && s.panel === 'none');
    await stepBoth(kSettleFrames);
    await sameScene(pages, 'the level');
    await picture('level');

    await both(pages, (page) => site.setHidden(page, true));
    await stepBoth(1);
    await both(pages, (page) => site.setHidden(page, false));
    await untilBoth('pause panel', (s) => s.panel === 'pause');
    await stepBoth(kSettleFrames);
    const paused = await sameScene(pages, 'the pause panel');
    await picture('pause');

    const resume = site.findButton(paused, 'GamePause/1');
    await tapBoth(resume.x, resume.y);
    let s = (await untilBoth('level to resume', (t) => t.panel === 'none'))[0];
    while (s.panel !== 'gameover') {
      s = await sameScene(pages, 'the level in play');
      const [pair] = site.linkablePairs(s);
      if (!pair) {
        // The game deals the board again when it has no pair left.
        s = (await untilBoth('a linkable pair', (t) => t.panel !== 'none' || site.linkablePairs(t).length > 0))[0];
        continue;
      }
      const [a, b] = pair;
      await tapBoth(a.x, a.y);
      await tapBoth(b.x, b.y);
      const gone = (t) => t.panel !== 'none' ||
                          !t.cells.some((c) => (c.i === a.i && c.j === a.j) || (c.i === b.i && c.j === b.j));
      s = (await untilBoth('the pair ' + [a.i, a.j, b.i, b.j].join(',') + ' to go', gone))[0];
      if (s.panel !== 'none' && s.panel !== 'gameover')
        s = (await untilBoth('the level after the pair', (t) => t.panel === 'none' || t.panel === 'gameover'))[0];
    }
    await stepBoth(kSettleFrames);
    await sameScene(pages, 'the game-over panel');
    await picture('gameover');

    const far = differences.filter((d) => Math.max(...d.mean) > kTolerance || Math.max(...d.worst.mean) > kTolerance);
    const words = (d) => d.name + ': mean ' + d.mean.map((m) => m.toFixed(2)).join('/') + ', worst block at ' +
                         d.worst.x + ',' + d.worst.y + ' ' + d.worst.mean.map((m) => m.toFixed(2)).join('/');
    assert.deepEqual(far.map(words), [], 'all: ' + differences.map(words).join('; '));
  } finally {
    await both(phones, (phone) => phone.close());
  }
});
