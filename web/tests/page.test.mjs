// The page around the game: turning the phone keeps the game in portrait and in its own shape, letterboxed.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { servedSiteAndBrowser } from './fixture.mjs';
import * as site from './site.mjs';

const shared = servedSiteAndBrowser();

test('turned to landscape, the game keeps its shape in a box in the middle, plays there, and follows the turn back', async () => {
  const size = site.kSizes[1];
  const { context, page, errors, level: upright } = await site.levelOnPhone(shared.browser, shared.server.url, size);
  try {
    const aspect = upright.screen.w / upright.screen.h;
    await page.setViewportSize({ width: size.height, height: size.width });
    const wide = await site.waitFor(page, 'the screen to turn', (s) => s.screen.h === Math.round(size.width * size.dpr * s.drawScale));
    const box = await page.locator('#canvas').boundingBox();
    assert.ok(Math.abs(box.height - size.width) < 1, 'box height ' + box.height);
    assert.ok(Math.abs(box.width - size.width * aspect) < 1, 'box width ' + box.width + ', not the game\'s shape');
    assert.ok(Math.abs(box.x - (size.height - box.width) / 2) < 1, 'not centred: ' + box.x);
    assert.ok(Math.abs(wide.screen.w - box.width * size.dpr * wide.drawScale) <= 1, 'drawing buffer ' + wide.screen.w);
    assert.ok(Math.abs(wide.screen.w / wide.screen.h - aspect) < 0.01, 'shape ' + wide.screen.w + ' x ' + wide.screen.h);
    // Touches land on the tiles where they are drawn in the smaller box.
    const [[a, b]] = site.linkablePairs(wide);
    await site.touch(page, a.x, a.y);
    await page.waitForTimeout(150);
    await site.touch(page, b.x, b.y);
    const cleared = await site.waitFor(page, 'the pair to go', (s) =>
      !s.cells.some((cell) => (cell.i === a.i && cell.j === a.j) || (cell.i === b.i && cell.j === b.j)));
    assert.equal(cleared.cells.length, wide.cells.length - 2);
    await site.screenshot(page, size, 'landscape');

    await page.setViewportSize({ width: size.width, height: size.height });
    await site.waitFor(page, 'the screen to turn back', (s) => Math.abs(s.screen.w - size.width * size.dpr * s.drawScale) <= 1 &&
                                                             Math.abs(s.screen.h - size.height * size.dpr * s.drawScale) <= 1);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('in a desktop browser the mouse plays: a click on the first mode and on a linkable pair', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  try {
    const page = await context.newPage();
    const errors = site.consoleErrors(page);
    await page.goto(shared.server.url);
    const menu = await site.waitForMenu(page);
    const box = await page.locator('#canvas').boundingBox();
    const mode = site.findButton(menu, 'Button/1');
    await page.mouse.click(box.x + mode.x, box.y + mode.y);
    const level = await site.waitForLevel(page);
    const [[a, b]] = site.linkablePairs(level);
    await page.mouse.click(box.x + a.x, box.y + a.y);
    await page.waitForTimeout(100);
    await page.mouse.click(box.x + b.x, box.y + b.y);
    await site.waitFor(page, 'the clicked pair to go', (s) => s.cells.length === level.cells.length - 2, 5000);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
