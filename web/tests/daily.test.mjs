// The daily puzzle in the browser: three dates deal the very boards the desktop game deals for them, and a
// finished day's result goes to the share sheet, or to the clipboard where the page has no share sheet.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { before, describe, test } from 'node:test';
import { servedSiteAndBrowser } from './fixture.mjs';
import * as site from './site.mjs';

before(() => site.requireNative());
const shared = servedSiteAndBrowser();

// 412 x 915 at devicePixelRatio 2.625: the game sees 1082 x 2402 pixels, which the desktop is given too.
const kSize = site.kSizes[1];
const kScreen = Math.round(kSize.width * kSize.dpr) + 'x' + Math.round(kSize.height * kSize.dpr);
const kDates = ['2026-03-14', '2026-03-15', '2027-01-01'];

// The desktop game's dump of the day's puzzle, opened from the menu as a player would.
function nativeDaily(date) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fruitlink-daily-'));
  try {
    const dump = path.join(dir, 'daily.json');
    const script = path.join(dir, 'daily.txt');
    fs.writeFileSync(script, ['clock ' + date + ' 12:00:00', 'frames 30', 'click Button/DailyButton', 'frames 3',
                              'click Body/Card/Play', 'wait 1.5', 'dump ' + dump, 'quit', ''].join('\n'));
    execFileSync(site.requireNative(), ['--headless', '--size', kScreen, '--data-dir', dir, '--script', script],
                 { stdio: ['ignore', 'ignore', 'pipe'] });
    const state = JSON.parse(fs.readFileSync(dump, 'utf8'));
    return { grid: state.play.board.grid, daily: state.daily };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The page's board as rows of kinds, the border ring empty, as the desktop's dump lists it.
function pageGrid(s) {
  const rows = Array.from({ length: s.grid.y }, () => new Array(s.grid.x).fill(0));
  for (const cell of s.cells)
    rows[cell.j][cell.i] = cell.kind;
  return rows;
}

// A phone whose clock reads noon of the date, on the menu, then on the day's board.
async function openDaily(date, { initScript } = {}) {
  const context = await site.phone(shared.browser, kSize);
  const page = await context.newPage();
  await page.clock.setFixedTime(new Date(date + 'T12:00:00'));
  if (initScript)
    await page.addInitScript(initScript);
  const errors = site.consoleErrors(page);
  await page.goto(shared.server.url);
  await site.waitForMenu(page);
  await site.tapButton(page, 'Button/DailyButton');
  await site.waitFor(page, 'the daily page', (s) => s.daily && s.daily.open && site.findButton(s, 'Body/Card/Play'));
  await site.tapButton(page, 'Body/Card/Play');
  const level = await site.waitForLevel(page);
  return { context, page, level, errors };
}

describe('the daily puzzle at ' + kSize.name, () => {
  for (const date of kDates) {
    test('the board of ' + date + ' is the one the desktop deals', async () => {
      const native = nativeDaily(date);
      const { context, level, errors } = await openDaily(date);
      try {
        assert.equal(level.daily.playing, date);
        assert.equal(level.daily.seed, native.daily.seed);
        assert.equal(level.daily.levelSeed, native.daily.levelSeed);
        assert.deepEqual(pageGrid(level), native.grid);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  test('a finished day goes to the share sheet, and to the clipboard without one', async () => {
    // Chromium on Linux has no share sheet: the page gets one that records what it was given.
    const { context, page, errors } = await openDaily(kDates[0], {
      initScript: () => {
        window.__shared = [];
        Object.defineProperty(navigator, 'share', {
          configurable: true,
          value: (data) => { window.__shared.push(data.text); return Promise.resolve(); },
        });
      },
    });
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: shared.server.url });
      await site.playToEnd(page);
      const over = await site.waitFor(page, "the game-over panel's buttons", (s) => s.panelReady);
      assert.ok(over.daily.result && over.daily.result.won, 'the day was not won');
      assert.equal(site.findButton(over, 'GameOver/Board/3'), undefined, 'a next level after the day');
      await site.tapButton(page, 'GameOver/Board/Share');
      const sent = await site.waitFor(page, 'the shared text', (s) => s.daily.shareVia === 'sheet');
      const texts = await page.evaluate(() => window.__shared);
      assert.equal(texts.length, 1);
      assert.equal(texts[0], sent.daily.shareText);
      assert.match(texts[0], /^水果连连看 每日挑战 2026-03-14\n★+☆* 用时 \d+'\d+'' 连击 \d+\n放大镜 0 炸弹 0 连胜 1 天$/);

      // Without a share sheet the daily page's share button copies the result.
      await page.evaluate(() => { delete navigator.share; });
      await site.tapButton(page, 'GameOver/Board/1');
      await site.waitForMenu(page, 10000);
      await site.tapButton(page, 'Button/DailyButton');
      await site.tapButton(page, 'Body/Card/Share');
      await site.waitFor(page, 'the copied text', (s) => s.daily.shareVia === 'clipboard');
      const copied = await page.evaluate(async () => {
        for (let i = 0; i < 50; ++i) {
          const text = await navigator.clipboard.readText();
          if (text)
            return text;
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
        return '';
      });
      assert.equal(copied, texts[0]);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
