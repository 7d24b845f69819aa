// A player's first visits in chromium on three screens: menu, the first mode, level 1 won by touch, the
// game-over panel, a reload with the progress kept, and leaving the page in the middle of a level.
import { before } from 'node:test';
import * as chromium from './engines/chromium.mjs';
import { servedSiteAndEngine } from './fixture.mjs';
import { journey } from './journey.mjs';
import * as site from './site.mjs';

before(() => site.requireNative());
const shared = servedSiteAndEngine(chromium);

for (const size of site.kSizes)
  journey(shared, size, { renderer: 'software' });
