// The page around the game: turning the phone keeps the game in portrait, letterboxed.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import * as site from './site.mjs';

let server;
let browser;

before(async () => {
  server = await site.startServer();
  browser = await site.launch();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test('turned to landscape, the game stays a portrait box in the middle and follows the turn back', async () => {
  const size = site.kSizes[1];
  const context = await site.phone(browser, size);
  try {
    const page = await context.newPage();
    const errors = site.consoleErrors(page);
    await page.goto(server.url);
    await site.waitForMenu(page);
    await page.setViewportSize({ width: size.height, height: size.width });
    const wide = await site.waitFor(page, 'the screen to turn', (s) => s.screen.w < s.screen.h &&
                                                                     s.screen.h === Math.round(size.width * size.dpr));
    const box = await page.locator('#canvas').boundingBox();
    assert.equal(box.height, size.width);
    assert.ok(Math.abs(box.width - size.width * 9 / 16) < 1, 'box width ' + box.width);
    assert.ok(Math.abs(box.x - (size.height - box.width) / 2) < 1, 'not centred: ' + box.x);
    assert.ok(Math.abs(wide.screen.w - box.width * size.dpr) <= 1, 'drawing buffer ' + wide.screen.w);
    await site.screenshot(page, size, 'landscape');

    await page.setViewportSize({ width: size.width, height: size.height });
    await site.waitFor(page, 'the screen to turn back', (s) => s.screen.w === Math.round(size.width * size.dpr) &&
                                                               s.screen.h === Math.round(size.height * size.dpr));
    await site.tapButton(page, 'Button/1');
    await site.waitForLevel(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('in a desktop browser the mouse plays: a click on the first mode and on a linkable pair', async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  try {
    const page = await context.newPage();
    const errors = site.consoleErrors(page);
    await page.goto(server.url);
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
