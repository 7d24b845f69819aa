// A phone too slow for its screen: the page draws fewer of the canvas's pixels while its frames come late,
// and all of them again once it keeps time.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { servedSiteAndBrowser } from './fixture.mjs';
import * as site from './site.mjs';

const shared = servedSiteAndBrowser();

test('slowed six times, a level is drawn at fewer pixels, the next visit starts at them, and every pixel is drawn again once the page is fast', async () => {
  const size = site.kSizes[1];
  const full = Math.round(size.width * size.dpr);
  const { context, page, errors, level } = await site.levelOnPhone(shared.browser, shared.server.url, size,
                                                                      { initScripts: [site.kEveryPixelKept] });
  try {
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    assert.equal(level.drawScale, 1);
    const cdp = await context.newCDPSession(page);
    let [tile] = level.cells;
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
    // It may have gone on lower after the first change.
    const ended = await canvasWidth();
    await page.reload();
    const menu = await site.waitForMenu(page);
    assert.equal(menu.screen.w, ended, 'the next visit starts at the share the last one ended with');
    assert.ok(lines.some((line) => /as at the end of the last visit/.test(line)), lines.join('\n'));
    await site.tapButton(page, 'Button/1');
    [tile] = (await site.waitForLevel(page)).cells;
    // In software 30 s of play in time a level: up to three levels.
    await tapUntil('every pixel again', (width) => width === full, 180000);
    const s = await site.state(page);
    assert.equal(s.drawScale, 1);
    assert.equal(s.screen.w, full);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a mouse that rests on a tile while the page lowers its pixels presses that tile', async () => {
  const size = site.kSizes[1];
  const full = Math.round(size.width * size.dpr);
  const { context, page, errors, level } = await site.levelOnPhone(shared.browser, shared.server.url, size,
                                                                      { initScripts: [site.kEveryPixelKept] });
  try {
    const [first] = level.cells;
    const other = level.cells.find((cell) => cell.kind !== first.kind);
    const box = await site.canvasOffset(page);
    const at = (cell) => [box.x + cell.x, box.y + cell.y];
    const selects = (cell) => (s) => s.selected && s.selected[0] === cell.i && s.selected[1] === cell.j;
    // A selected tile's ring turns: frames that change part of the screen, which the page times.
    await page.mouse.click(...at(first));
    await site.waitFor(page, 'the first tile selected', selects(first), 5000);
    await page.mouse.move(...at(other));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    const canvasWidth = () => page.evaluate(() => document.getElementById('canvas').width);
    const end = site.deadline(60000);
    while ((await canvasWidth()) === full) {
      assert.ok(Date.now() < end, 'the page kept every pixel');
      await page.waitForTimeout(200);
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await page.mouse.down();
    await page.mouse.up();
    await site.waitFor(page, 'the tile under the resting mouse selected', selects(other), 5000);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
