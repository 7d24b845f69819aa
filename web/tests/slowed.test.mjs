// A phone too slow for its screen: the page draws fewer of the canvas's pixels while its frames come late,
// and all of them again once it keeps time.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { servedSiteAndBrowser } from './fixture.mjs';
import * as site from './site.mjs';

const shared = servedSiteAndBrowser();

test('slowed six times, a level is drawn at fewer pixels, and at every pixel again once the page is fast', async () => {
  const size = site.kSizes[1];
  const full = Math.round(size.width * size.dpr);
  const context = await site.phone(shared.browser, size);
  try {
    const page = await context.newPage();
    const errors = site.consoleErrors(page);
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.goto(shared.server.url);
    await site.waitForMenu(page);
    await site.tapButton(page, 'Button/1');
    const level = await site.waitForLevel(page);
    assert.equal(level.drawScale, 1);
    const cdp = await context.newCDPSession(page);
    const [tile] = level.cells;
    // The canvas's width is read, not the test hook, whose reading alone would make a frame late.
    const canvasWidth = () => page.evaluate(() => document.getElementById('canvas').width);
    // Taps on one tile select and unselect it: frames that change part of the screen, which are the ones
    // timed.
    const tapUntil = async (what, predicate, timeoutMs) => {
      const end = site.deadline(timeoutMs);
      for (;;) {
        const width = await canvasWidth();
        if (predicate(width))
          return width;
        assert.ok(Date.now() < end, 'timed out waiting for ' + what + '; the canvas is ' + width + ' wide; ' +
                  lines.filter((line) => /canvas's pixels/.test(line)).join(' '));
        await site.touch(page, tile.x, tile.y);
        await page.waitForTimeout(150);
      }
    };
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    const lowered = await tapUntil('fewer pixels', (width) => width < full, 60000);
    assert.ok([0.75, 0.5].some((share) => Math.abs(lowered - full * share) <= 1), 'lowered to ' + lowered);
    await site.screenshot(page, size, 'slowed');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await tapUntil('every pixel again', (width) => width === full, 90000);
    const s = await site.state(page);
    assert.equal(s.drawScale, 1);
    assert.equal(s.screen.w, full);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
