// What the page says when the browser or the network cannot give the game what it needs.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import * as site from './site.mjs';

const kSize = site.kSizes[0];
let server;

before(async () => {
  server = await site.startServer();
});

after(async () => {
  await server?.stop();
});

async function problemText(args, prepare = async () => {}) {
  const browser = await site.launch(args);
  try {
    const context = await site.phone(browser, kSize, { serviceWorkers: 'block' });
    const page = await context.newPage();
    await prepare(page);
    await page.goto(server.url);
    await page.locator('#problem').waitFor({ state: 'visible', timeout: 15000 });
    return await page.locator('#problem').innerText();
  } finally {
    await browser.close();
  }
}

for (const name of ['fruitlink.js', 'fruitlink.wasm', 'fruitlink.data']) {
  test('a missing ' + name + ' is named on the page', async () => {
    const text = await problemText([], (page) => page.route('**/' + name, (route) => route.fulfill({ status: 404, body: 'gone' })));
    assert.match(text, /无法载入/);
    assert.match(text, new RegExp(name.replace('.', '\\.')));
  });
}

// Without its JIT, V8 offers no WebAssembly at all.
test('a browser without WebAssembly is told so in words', async () => {
  const text = await problemText(['--js-flags=--jitless']);
  assert.match(text, /WebAssembly/);
  assert.match(text, /不支持/);
});

test('a browser without WebGL is told so, and the game still reaches its menu', async () => {
  const browser = await site.launch(['--disable-webgl', '--disable-3d-apis']);
  try {
    const context = await site.phone(browser, kSize, { serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(server.url);
    const menu = await site.waitForMenu(page);
    // The notice is shown for a few seconds from the start; its words stay in the page.
    assert.match(await page.locator('#notice').textContent(), /WebGL/);
    assert.equal(menu.renderer, 'software');
  } finally {
    await browser.close();
  }
});
