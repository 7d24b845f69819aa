// The preferences store in the browser: a change is kept when the page closes right after it.
import { test } from 'node:test';
import * as chromium from './engines/chromium.mjs';
import { servedSiteAndEngine } from './fixture.mjs';
import { writeKeptOverClose } from './kept.mjs';
import * as site from './site.mjs';

const shared = servedSiteAndEngine(chromium);

test('a write and an immediate close of the page keep the write', async () => {
  await writeKeptOverClose(shared.browser, shared.server.url, site.kSizes[1]);
});
