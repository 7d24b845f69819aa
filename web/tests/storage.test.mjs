// The preferences store in the browser: a change is kept when the page closes right after it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { servedSiteAndBrowser } from './fixture.mjs';
import * as site from './site.mjs';

const shared = servedSiteAndBrowser();

test('a write and an immediate close of the page keep the write', async () => {
  const context = await site.phone(shared.browser, site.kSizes[1]);
  try {
    const page = await context.newPage();
    await page.goto(shared.server.url);
    const menu = await site.waitForMenu(page);
    const before = menu.prefs.AbleMusic;
    await site.tapButton(page, 'Button/SoundButton');
    const changed = await site.waitFor(page, 'the sound setting to change', (s) => s.prefs.AbleMusic !== before, 5000);
    await page.close();

    const again = await context.newPage();
    await again.goto(shared.server.url);
    const reopened = await site.waitForMenu(again);
    assert.equal(reopened.prefs.AbleMusic, changed.prefs.AbleMusic);
    assert.notEqual(reopened.prefs.AbleMusic, before);
  } finally {
    await context.close();
  }
});
