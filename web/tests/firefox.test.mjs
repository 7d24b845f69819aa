// Firefox ESR (Gecko, the engine of Firefox for Android) on an Android phone's screen: the journey, the
// store (one for all tabs) and the offline copy. Headless, it has no WebGL, so the game draws in software.
import { before, test } from 'node:test';
import * as firefox from './engines/firefox.mjs';
import { servedSiteAndEngine } from './fixture.mjs';
import { journey } from './journey.mjs';
import { playsOffline, tabsKeepBoth, writeKeptOverClose } from './kept.mjs';
import * as site from './site.mjs';

const kSize = site.kSizes[1];

before(() => site.requireNative());
const shared = servedSiteAndEngine(firefox);

journey(shared, kSize, { renderer: 'software' });

test('Firefox ESR: a write and an immediate close of the page keep the write', async () => {
  await writeKeptOverClose(shared.browser, shared.server.url, kSize);
});

test('Firefox ESR: a win in one tab and the sound switch in another opened before it both stay, ' +
     'and a third tab sees both',
     async () => {
  await tabsKeepBoth(shared.browser, shared.server.url, kSize);
});

test('Firefox ESR: after one visit the game starts and plays a level with the server stopped', async () => {
  await playsOffline(shared.browser, kSize);
});
