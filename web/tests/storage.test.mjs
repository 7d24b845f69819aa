// The preferences store in the browser: a change is kept when the page closes right after it.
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

test('a write and an immediate close of the page keep the write', async () => {
  const context = await site.phone(browser, site.kSizes[1]);
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    const menu = await site.waitForMenu(page);
    const before = menu.prefs.AbleMusic;
    await site.tapButton(page, 'Button/SoundButton');
    const changed = await site.waitFor(page, 'the sound setting to change', (s) => s.prefs.AbleMusic !== before, 5000);
    await page.close();

    const again = await context.newPage();
    await again.goto(server.url);
    const reopened = await site.waitForMenu(again);
    assert.equal(reopened.prefs.AbleMusic, changed.prefs.AbleMusic);
    assert.notEqual(reopened.prefs.AbleMusic, before);
  } finally {
    await context.close();
  }
});
