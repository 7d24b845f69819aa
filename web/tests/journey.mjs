// A player's first visit on one screen, in any engine of engines/: progress, the menu, the first mode,
// level 1 won at the tiles' places, the game-over panel, a reload with the progress kept, and leaving
// the page in the middle of a level.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import * as site from './site.mjs';

// How each engine's taps reach the page, in the tests' names.
const kPointerWords = {
  touch: { verb: 'touching', why: '' },
  mouse: { verb: 'clicking', why: ' (the engine takes no touch input)' },
};

// Whether an element shows (a box with an area, not made invisible) as wanted.
function showing({ id, wanted }) {
  const element = document.getElementById(id);
  const box = element.getBoundingClientRect();
  return (box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden') === wanted;
}

// shared holds the engine, the served site and the engine's browser (fixture.servedSiteAndEngine).
// The options: scripts ({ fn, arg }) that run before the page's own, the drawing path the game is to
// take ('software' or 'webgl'), and a label for the screenshots' names.
export function journey(shared, size, { initScripts = [], renderer, label } = {}) {
  const pointer = kPointerWords[shared.engine.kPointer];
  const shot = (page, name) => site.screenshot(page, label ? { ...size, name: size.name + '-' + label } : size, name);
  describe(shared.engine.kTitle + ' journey at ' + size.name + ' devicePixelRatio ' + size.dpr +
           (renderer ? ', drawn by ' + renderer : ''), () => {
    let phone;
    let page;

    before(async () => {
      phone = await shared.browser.phone(size);
      page = await phone.newPage();
      for (const script of initScripts)
        await page.addInitScript(script.fn, script.arg);
    });

    after(async () => {
      await phone?.close();
    });

    test('first visit shows progress, then the menu at the device pixels', async () => {
      // The page notes each of its words and whether they showed: a loaded machine may hand the test the
      // page only once the menu is up.
      await page.addInitScript((showingSource) => {
        const shows = new Function('return ' + showingSource)();
        window.__statusWords = [];
        document.addEventListener('DOMContentLoaded', () => {
          const message = document.getElementById('message');
          const note = () => window.__statusWords.push({ text: message.textContent,
                                                         shown: shows({ id: 'status', wanted: true }) });
          note();
          new MutationObserver(note).observe(message, { childList: true, characterData: true, subtree: true });
        });
      }, showing.toString());
      await page.goto(shared.server.url, { waitUntil: 'commit' });
      const menu = await site.waitForMenu(page);
      const words = await page.evaluate(() => window.__statusWords);
      const shown = words.filter((w) => w.shown).map((w) => w.text);
      assert.ok(shown.some((text) => /载入|下载|启动/.test(text)), 'no loading words shown: ' + JSON.stringify(words));
      assert.ok(shown.some((text) => /正在下载 \d+\.\d \/ \d+\.\d MB/.test(text)), 'no download progress: ' + shown);
      // Every device pixel, or the share a slow page draws.
      assert.equal(menu.screen.w, Math.round(size.width * size.dpr * menu.drawScale));
      assert.equal(menu.screen.h, Math.round(size.height * size.dpr * menu.drawScale));
      if (renderer)
        assert.equal(menu.renderer, renderer);
      // Drawing in software, a first visit starts at about one pixel per CSS pixel.
      if (menu.renderer === 'software' && size.dpr >= 2)
        assert.ok(menu.drawScale * size.dpr >= 0.95 && menu.drawScale * size.dpr <= 1.5, 'drawn at ' + menu.drawScale);
      await site.waitForPage(page, 'the loading words to go', showing, { id: 'status', wanted: false }, 5000);
      await shot(page, 'menu');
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

    test(pointer.verb + ' the first mode starts level 1 on the grid the desktop picks for this screen', async () => {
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
      await shot(page, 'level');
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
      await shot(page, 'pause');

      await site.tapButton(page, 'GamePause/1');
      const resumed = await site.waitFor(page, 'the level to resume', (s) => s.panel === 'none' && s.musicPlaying);
      await page.waitForTimeout(1000);
      const later = await site.state(page);
      assert.ok(Math.abs(resumed.timeBar - hidden.timeBar) < 0.01, 'the time bar did not continue where it stood');
      assert.notEqual(later.timeBar, hidden.timeBar, 'the time bar stands still after resuming');
      assert.ok(Math.abs(later.timeBar - hidden.timeBar) < 0.05, 'the time bar jumped after resuming');
    });

    test('level 1 is won by ' + pointer.verb + ' pairs' + pointer.why + ', and the game-over panel offers the next level', async () => {
      const { state, pairs } = await site.playToEnd(page);
      assert.ok(pairs > 0);
      await page.waitForTimeout(1500);
      const over = await site.state(page);
      assert.equal(over.panel, 'gameover');
      assert.ok(site.findButton(over, 'GameOver/Board/3'), 'no next-level button after a win');
      assert.equal(site.findButton(over, 'GameOver/Board/2'), undefined, 'a retry button after a win');
      assert.equal(Number(state.prefs.kMode1MaxLevelKey), 2);
      await shot(page, 'gameover');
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

    test('no error reached the console', async () => {
      assert.deepEqual(await page.errors(), []);
    });
  });
}
