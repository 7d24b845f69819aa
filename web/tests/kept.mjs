// What the browser keeps for the game, in any engine of engines/: a preference written just before the
// page closes, one store for all tabs of the site, and the offline copy that plays with the server gone.
import assert from 'node:assert/strict';
import * as site from './site.mjs';

export async function writeKeptOverClose(browser, url, size) {
  const phone = await browser.phone(size);
  try {
    const page = await phone.newPage();
    await page.goto(url);
    const menu = await site.waitForMenu(page);
    const before = menu.prefs.AbleMusic;
    await site.tapButton(page, 'Button/SoundButton');
    const changed = await site.waitFor(page, 'the sound setting to change', (s) => s.prefs.AbleMusic !== before, 5000);
    await page.close();

    const again = await phone.newPage();
    await again.goto(url);
    const reopened = await site.waitForMenu(again);
    assert.equal(reopened.prefs.AbleMusic, changed.prefs.AbleMusic);
    assert.notEqual(reopened.prefs.AbleMusic, before);
  } finally {
    await phone.close();
  }
}

const kYes = 888;

async function openGame(phone, url) {
  const page = await phone.newPage();
  await page.goto(url);
  await site.waitForMenu(page);
  return page;
}

// The demo plays level 1 to its end. A small loaded machine may give it too few frames to clear the board
// in the level's time; a lost level stores no win, so the demo is started again.
async function winLevelOne(page, url) {
  const won = (s) => s.prefs.kMode1MaxFinishLevelKey === 1 && s.prefs.MagnifierNumKey === 52;
  for (let attempt = 1; ; ++attempt) {
    await page.goto(url + '?autoplay=1');
    const end = await site.waitFor(page, 'the won level and its reward to be stored, or the level lost',
                                   (s) => won(s) || (s.panel === 'gameover' && s.timeBar === 0), 180000);
    if (won(end))
      return;
    assert.ok(attempt < 3, 'the demo lost level 1 to its time ' + attempt + ' times');
  }
}

// Three tabs of one phone, so one storage: a win in a tab opened after the first, then the sound switch
// in the first, and a third tab that reads both.
export async function tabsKeepBoth(browser, url, size) {
  const phone = await browser.phone(size);
  try {
    const earlier = await openGame(phone, url);
    // Where every page of the engine stays on screen, the earlier one waits behind, as on a phone, so
    // that the level is not played on a share of a small machine.
    await earlier.toBack?.();
    const winner = await phone.newPage();
    await winLevelOne(winner, url);
    await earlier.toFront?.();

    // The tab opened before the win reads the store, not a copy of it taken at its start.
    assert.equal((await site.state(earlier)).prefs.kMode1MaxLevelKey, 2);
    await site.tapButton(earlier, 'Button/SoundButton');
    await site.waitFor(earlier, 'the sound switch to be stored', (s) => s.prefs.AbleMusic === 0, 5000);

    const third = await openGame(phone, url);
    const p = (await site.state(third)).prefs;
    assert.deepEqual({ unlocked: p.kMode1MaxLevelKey, won: p.kMode1MaxFinishLevelKey, magnifiers: p.MagnifierNumKey,
                       gift: p.FirstEnterGame, music: p.AbleMusic, effect: p.AbleEffect },
                     { unlocked: 2, won: 1, magnifiers: 52, gift: kYes, music: 0, effect: 0 });
  } finally {
    await phone.close();
  }
}

// Serves the site itself, so that it can stop the server.
export async function playsOffline(browser, size) {
  const server = await site.startServer();
  const phone = await browser.phone(size);
  try {
    const page = await phone.newPage();
    await page.goto(server.url);
    await site.waitForMenu(page);
    await site.waitForOfflineCopy(page);
    await server.stop();
    await page.reload();
    await site.waitForMenu(page);
    await site.tapButton(page, 'Button/1');
    await site.waitForLevel(page);
    const { pairs } = await site.playToEnd(page);
    assert.ok(pairs > 0);
    assert.deepEqual(await page.errors(), []);
  } finally {
    await phone.close();
    await server.stop();
  }
}
