// What a test file shares: the built site served on 127.0.0.1 and one browser, started before the file's
// tests and stopped after them.
import { after, before } from 'node:test';
import * as site from './site.mjs';

// The returned object holds `server` and `browser` while the tests run.
export function servedSiteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await site.startServer();
    shared.browser = await site.launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}

// The same with a browser of one of engines/; `engine` is there at once, for the tests' names.
export function servedSiteAndEngine(engine) {
  const shared = { engine };
  before(async () => {
    shared.server = await site.startServer();
    shared.browser = await engine.launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}
