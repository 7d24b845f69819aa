// What the browser keeps for the game, in any engine of engines/: a preference written just before the
// page closes, and the offline copy that plays with the server gone.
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
