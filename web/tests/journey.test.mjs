// A player's first visits on three screens: menu, the first mode, level 1 won by touch, the game-over
// panel, a reload with the progress kept, and leaving the page in the middle of a level.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { servedSiteAndBrowser } from './fixture.mjs';
import * as site from './site.mjs';

before(() => site.requireNative());
const shared = servedSiteAndBrowser();

for (const size of site.kSizes) {
  describe('journey at ' + size.name + ' devicePixelRatio ' + size.dpr, () => {
    let context;
    let page;
    let errors;

    before(async () => {
      context = await site.phone(shared.browser, size);
      page = await context.newPage();
      errors = site.consoleErrors(page);
    });

    after(async () => {
      await context?.close();
    });

    test('first visit shows progress, then the menu at the device pixels', async () => {
      await page.addInitScript(() => {
        window.__statusTexts = [];
        document.addEventListener('DOMContentLoaded', () => {
          const message = document.getElementById('message');
          new MutationObserver(() => window.__statusTexts.push(message.textContent))
              .observe(message, { childList: true, characterData: true, subtree: true });
        });
      });
      await page.goto(shared.server.url, { waitUntil: 'commit' });
      await page.locator('#status').waitFor({ state: 'visible', timeout: 5000 });
      assert.match(await page.locator('#message').innerText(), /载入|下载|启动/);
      const menu = await site.waitForMenu(page);
      const texts = await page.evaluate(() => window.__statusTexts);
      assert.ok(texts.some((text) => /正在下载 \d+\.\d \/ \d+\.\d MB/.test(text)), 'no download progress: ' + texts);
      assert.equal(menu.screen.w, Math.round(size.width * size.dpr));
      assert.equal(menu.screen.h, Math.round(size.height * size.dpr));
      await page.locator('#status').waitFor({ state: 'hidden', timeout: 5000 });
      await site.screenshot(page, size, 'menu');
    });

    test('the canvas fills the page and never scrolls, zooms, selects or opens a menu', async () => {
      const layout = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const box = canvas.getBoundingClientRect();
        const style = getComputedStyle(canvas);
        return {
          box: [box.x, box.y, box.width, box.height],
          viewport: [innerWidth, innerHeight],
          scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
          touchAction: style.touchAction,
          userSelect: style.userSelect || style.webkitUserSelect,
          callout: style.webkitTouchCallout,
          overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY,
          meta: document.querySelector('meta[name=viewport]').content,
          menuCancelled: !canvas.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
        };
      });
      assert.deepEqual(layout.box, [0, 0, size.width, size.height]);
      assert.deepEqual(layout.viewport, [size.width, size.height]);
      assert.ok(layout.scroll[0] <= size.width && layout.scroll[1] <= size.height, 'scrollable: ' + layout.scroll);
      assert.equal(layout.touchAction, 'none');
      assert.equal(layout.userSelect, 'none');
      assert.equal(layout.overscroll, 'none');
      assert.match(layout.meta, /user-scalable=no/);
      assert.ok(layout.menuCancelled, 'a long press would open the context menu');
      const swipe = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
      assert.deepEqual(swipe, [0, 0, 1]);
    });

    test('touching the first mode starts level 1 on the grid the desktop picks for this screen', async () => {
      await site.tapButton(page, 'Button/1');
      const level = await site.waitForLevel(page);
      assert.equal(level.mode, 1);
      assert.equal(level.level, 1);
      assert.deepEqual(level.grid, site.nativeGrid(level.screen.w, level.screen.h));
      for (const cell of level.cells) {
        assert.ok(cell.x > 0 && cell.x < size.width && cell.y > 0 && cell.y < size.height,
                  'tile ' + cell.i + ',' + cell.j + ' off screen at ' + cell.x + ',' + cell.y);
      }
      await page.waitForTimeout(2000);
      await site.screenshot(page, size, 'level');
    });

    test('hiding the page pauses the level and stops the music; showing it shows the pause panel', async () => {
      const playing = await site.waitFor(page, 'the music and the time bar running',
                                         (s) => s.musicPlaying && s.panel === 'none' && s.timeBar < 1);
      await site.setHidden(page, true);
      const hidden = await site.waitFor(page, 'the music to stop', (s) => !s.musicPlaying, 3000);
      await page.waitForTimeout(1500);
      const held = await site.state(page);
      assert.equal(held.musicPlaying, false, 'music while hidden');
      assert.equal(held.timeBar, hidden.timeBar, 'the time bar ran while hidden');
      assert.ok(Math.abs(hidden.timeBar - playing.timeBar) < 0.02, 'the time bar jumped on leaving');

      await site.setHidden(page, false);
      await site.waitFor(page, 'the pause panel', (s) => s.panel === 'pause', 5000);
      // It stays paused on its own.
      await page.waitForTimeout(1000);
      const shown = await site.state(page);
      assert.equal(shown.panel, 'pause', 'the game resumed by itself');
      assert.equal(shown.timeBar, hidden.timeBar, 'the time bar ran behind the pause panel');
      await site.screenshot(page, size, 'pause');

      await site.tapButton(page, 'GamePause/1');
      const resumed = await site.waitFor(page, 'the level to resume', (s) => s.panel === 'none' && s.musicPlaying);
      await page.waitForTimeout(1000);
      const later = await site.state(page);
      assert.ok(Math.abs(resumed.timeBar - hidden.timeBar) < 0.01, 'the time bar did not continue where it stood');
      assert.notEqual(later.timeBar, hidden.timeBar, 'the time bar stands still after resuming');
      assert.ok(Math.abs(later.timeBar - hidden.timeBar) < 0.05, 'the time bar jumped after resuming');
    });

    test('level 1 is won by touching pairs, and the game-over panel offers the next level', async () => {
      const { state, pairs } = await site.playToEnd(page);
      assert.ok(pairs > 0);
      await page.waitForTimeout(1500);
      const over = await site.state(page);
      assert.equal(over.panel, 'gameover');
      assert.ok(site.findButton(over, 'GameOver/Board/3'), 'no next-level button after a win');
      assert.equal(site.findButton(over, 'GameOver/Board/2'), undefined, 'a retry button after a win');
      assert.equal(Number(state.prefs.kMode1MaxLevelKey), 2);
      await site.screenshot(page, size, 'gameover');
    });

    test('after a reload the progress is kept and the first mode offers level 2', async () => {
      await page.reload();
      const menu = await site.waitForMenu(page);
      assert.equal(Number(menu.prefs.kMode1MaxLevelKey), 2, 'level 2 is not unlocked');
      assert.equal(Number(menu.prefs.kMode1MaxFinishLevelKey), 1);
      assert.equal(Number(menu.prefs.MagnifierNumKey), 50 + 2);
      await site.tapButton(page, 'Button/1');
      const level = await site.waitForLevel(page);
      assert.equal(level.level, 2);
      assert.equal(level.magnifiers, 52);
    });

    test('no error reached the console', () => {
      assert.deepEqual(errors, []);
    });
  });
}
