// WebKitGTK, the engine of every iPhone browser, on an iPhone's screen: the journey, the store (one for all
// tabs) and the offline copy. It draws through WebGL, since WebKit hides the name of the CPU rasteriser
// beneath; the CPU draws that WebGL here, so the phone is a small one (an iPhone SE's screen), which keeps
// a 2-core machine's frames coming.
import { before, test } from 'node:test';
import * as webkit from './engines/webkit.mjs';
import { servedSiteAndEngine } from './fixture.mjs';
import { journey } from './journey.mjs';
import { playsOffline, tabsKeepBoth, writeKeptOverClose } from './kept.mjs';
import * as site from './site.mjs';

const kSize = { name: '375x667', width: 375, height: 667, dpr: 2 };

before(() => site.requireNative());
const shared = servedSiteAndEngine(webkit);

journey(shared, kSize, { renderer: 'webgl' });

test('WebKitGTK: a write and an immediate close of the page keep the write', async () => {
  await writeKeptOverClose(shared.browser, shared.server.url, kSize);
});

test('WebKitGTK: a win in one tab and the sound switch in another opened before it both stay, ' +
     'and a third tab sees both',
     async () => {
  await tabsKeepBoth(shared.browser, shared.server.url, kSize);
});

test('WebKitGTK: after one visit the game starts and plays a level with the server stopped', async () => {
  await playsOffline(shared.browser, kSize);
});
