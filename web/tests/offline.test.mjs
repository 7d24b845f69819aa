// The installed site: the manifest, play with the server stopped after one visit, and a new build
// replacing the whole offline copy.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { serve } from '../serve.mjs';
import * as chromium from './engines/chromium.mjs';
import { playsOffline } from './kept.mjs';
import * as site from './site.mjs';

const kSize = site.kSizes[0];
let browser;
let scratch;

before(async () => {
  site.requireSite();
  site.requireNative();
  browser = await site.launch();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'fruitlink-web-'));
});

after(async () => {
  await browser?.close();
  if (scratch)
    fs.rmSync(scratch, { recursive: true, force: true });
});

test('the manifest names the game, its icons, colours, standalone display and portrait', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(site.kSite, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.short_name, 'fruitlink');
  assert.match(manifest.name, /fruitlink/);
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  const sizes = manifest.icons.map((icon) => icon.sizes).sort();
  assert.deepEqual(sizes, ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    const png = fs.readFileSync(path.join(site.kSite, icon.src));
    const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(w + 'x' + h, icon.sizes, icon.src);
  }
});

test('the browser finds the site installable', async () => {
  const server = await site.startServer();
  const context = await site.phone(browser, kSize);
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await site.waitForMenu(page);
    await site.waitForOfflineCopy(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    // Playwright's contexts are incognito ones, which chromium never installs from.
    assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), []);
    const { url, data } = await cdp.send('Page.getAppManifest');
    assert.match(url, /manifest\.webmanifest$/);
    assert.equal(JSON.parse(data).display, 'standalone');
  } finally {
    await context.close();
    await server.stop();
  }
});

test('after one visit the game starts and plays a level with the server stopped', async () => {
  await playsOffline(chromium.wrap(browser), kSize);
});

test('a new build replaces the offline copy whole', async () => {
  // The second build's module differs from the first's by a line of its JavaScript.
  const module = path.join(scratch, 'module');
  fs.mkdirSync(module);
  for (const name of ['fruitlink.wasm', 'fruitlink.data'])
    fs.copyFileSync(path.join(site.kSite, name), path.join(module, name));
  fs.writeFileSync(path.join(module, 'fruitlink.js'),
                   fs.readFileSync(path.join(site.kSite, 'fruitlink.js'), 'utf8') + '\n// the second build\n');
  const second = path.join(scratch, 'second');
  execFileSync(process.execPath, [path.join(site.kRepo, 'web', 'assemble.mjs'), module, second], { stdio: 'pipe' });
  const cacheOf = (dir) => 'fruitlink-' + /const kBuild = '([0-9a-f]{16})/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
  const [firstCache, secondCache] = [cacheOf(site.kSite), cacheOf(second)];
  assert.notEqual(firstCache, secondCache);

  const first = await site.startServer();
  const context = await site.phone(browser, kSize);
  const page = await context.newPage();
  try {
    await page.goto(first.url);
    await site.waitForMenu(page);
    await site.waitForOfflineCopy(page);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [firstCache]);
    await first.stop();

    const next = await serve(second, first.port);
    try {
      // The visit after the new build is out installs it, and it takes over once its copy is whole,
      // dropping the old copy, while the game that runs on the old build plays on...
      await page.reload();
      await site.waitForMenu(page);
      const started = await page.evaluate(() => performance.timeOrigin);
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      const settled = async () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const alone = !registration.installing && !registration.waiting && registration.active?.state === 'activated';
        return alone ? caches.keys() : null;
      });
      const end = site.deadline(30000);
      let keys = await settled();
      while (Date.now() < end && JSON.stringify(keys) !== JSON.stringify([secondCache])) {
        await page.waitForTimeout(100);
        keys = await settled();
      }
      assert.deepEqual(keys, [secondCache], 'the new build did not take the offline copy over');
      assert.equal(await page.evaluate(() => performance.timeOrigin), started, 'the running game was reloaded');
      assert.equal((await site.state(page)).scene, 'Menu');
      // ...and the next start runs on the new build alone.
      await page.reload();
      await site.waitForMenu(page);
      assert.deepEqual(await page.evaluate(() => caches.keys()), [secondCache]);
      const script = await page.evaluate(async () => (await fetch('fruitlink.js')).text());
      assert.match(script, /the second build/);
      await next.stop();
      await page.reload();
      await site.waitForMenu(page);
    } finally {
      await next.stop();
    }
  } finally {
    await context.close();
  }
});
