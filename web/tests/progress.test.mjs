// Progress in the browser: kept by every write at once, whatever the page does next; one truth for all
// tabs of the site; the store of earlier versions (an SQLite file in IndexedDB) moved in once.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import * as chromium from './engines/chromium.mjs';
import { servedSiteAndBrowser } from './fixture.mjs';
import { tabsKeepBoth } from './kept.mjs';
import * as site from './site.mjs';

const shared = servedSiteAndBrowser();
const kLong = process.env.FRUITLINK_LONG === '1';
const kYes = 888;

async function openGame(context, query = '') {
  const page = await context.newPage();
  await page.goto(shared.server.url + query);
  await site.waitForMenu(page);
  return page;
}

async function prefsOf(page) {
  return (await site.state(page)).prefs;
}

async function withPhone(body) {
  const context = await site.phone(shared.browser, site.kSizes[1]);
  try {
    await body(context);
  } finally {
    await context.close();
  }
}

test('a win in one tab and the sound switch in another opened before it both stay, and a third tab sees both',
     async () => {
  await tabsKeepBoth(chromium.wrap(shared.browser), shared.server.url, site.kSizes[1]);
});

test('a level in one tab hears the sound switched off in another', async () => {
  await withPhone(async (context) => {
    const playing = await openGame(context);
    await site.tapButton(playing, 'Button/1');
    await site.waitFor(playing, 'the level music', (s) => s.musicPlaying && s.panel === 'none', 20000);
    const other = await openGame(context);
    await site.tapButton(other, 'Button/SoundButton');
    await site.waitFor(other, 'the sound switch to be stored', (s) => s.prefs.AbleMusic === 0, 5000);
    const after = await site.waitFor(playing, 'the music to stop in the level', (s) => !s.musicPlaying, 5000);
    assert.equal(after.panel, 'none', 'the level plays on');
  });
});

test('the tab that starts a level takes the game; the other waits behind a notice until it is taken back',
     async () => {
  await withPhone(async (context) => {
    const first = await openGame(context);
    await site.tapButton(first, 'Button/1');
    await site.waitForLevel(first);
    const second = await openGame(context);
    await site.tapButton(second, 'Button/1');
    await site.waitForLevel(second);

    await first.locator('#elsewhere').waitFor({ state: 'visible', timeout: 10000 });
    await site.waitFor(first, 'the waiting level to pause', (s) => s.panel === 'pause', 5000);
    assert.equal(await second.locator('#elsewhere').isVisible(), false);

    await first.locator('#play-here').click();
    await first.locator('#elsewhere').waitFor({ state: 'hidden', timeout: 5000 });
    await second.locator('#elsewhere').waitFor({ state: 'visible', timeout: 10000 });
  });
});

// Taps the sound switch and, in the very frame in which the game shows the change stored, reloads the page
// (from within) or has it closed.
async function toggleSoundAndLeave(page, leave) {
  const before = (await prefsOf(page)).AbleMusic;
  const seen = page.evaluate(({ was, reload }) => new Promise((resolve) => {
    const check = () => {
      const now = Module.fruitlinkState().prefs.AbleMusic;
      if (now === was) {
        requestAnimationFrame(check);
        return;
      }
      if (reload)
        location.reload();
      resolve(now);
    };
    requestAnimationFrame(check);
  }), { was: before, reload: leave === 'reload' });
  await site.tapButton(page, 'Button/SoundButton');
  if (leave === 'close') {
    await seen;
    await page.close();
  } else {
    // The page is gone before the answer comes back.
    await seen.catch(() => {});
  }
  return before === kYes ? 0 : kYes;
}

for (const leave of ['reload', 'close']) {
  const rounds = 20;
  test(`a write followed at once by a ${leave} of the page is kept, ${rounds} times`, async () => {
    await withPhone(async (context) => {
      let page = await openGame(context);
      for (let round = 0; round < rounds; ++round) {
        const written = await toggleSoundAndLeave(page, leave);
        if (leave === 'close') {
          page = await context.newPage();
          await page.goto(shared.server.url);
        }
        const back = await site.waitForMenu(page);
        assert.equal(back.prefs.AbleMusic, written, 'round ' + round);
      }
    });
  });
}

test('a burst of magnifier uses cut short by a reload keeps a prefix of them', async () => {
  await withPhone(async (context) => {
    const page = await openGame(context);
    await site.tapButton(page, 'Button/1');
    await site.waitFor(page, 'the first-play gift', (s) => s.prefs.MagnifierNumKey === 50 && s.panel === 'none', 20000);
    const uses = kLong ? 30 : 10;
    const taps = (async () => {
      for (let i = 0; i < uses; ++i)
        await site.tapButton(page, 'MagnifierButton/Button', 3000);
    })().catch(() => {});
    const readBack = await site.waitFor(page, 'half of the uses to be stored',
                                        (s) => s.prefs.MagnifierNumKey <= 50 - uses / 2, 30000);
    await page.reload();
    // A touch sent as the page went may never be answered: the taps are given a while, not forever.
    await Promise.race([taps, new Promise((resolve) => setTimeout(resolve, 10000))]);
    const back = await site.waitForMenu(page);
    const kept = back.prefs.MagnifierNumKey;
    assert.ok(kept <= readBack.prefs.MagnifierNumKey, kept + ' magnifiers after ' + readBack.prefs.MagnifierNumKey +
                                                         ' were read back: an older value came back');
    assert.ok(kept >= 50 - uses, kept + ' magnifiers: more uses than were made');
    assert.equal(back.prefs.FirstEnterGame, kYes);
    assert.equal(back.prefs.kMode1MaxLevelKey, 1);
  });
});

// A store file as earlier versions kept it: the native game's own, after two won levels and the sound
// switched off.
function earlierStoreFile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fruitlink-earlier-'));
  try {
    const game = site.requireNative();
    execFileSync(game, ['--headless', '--autoplay', '--levels', '2', '--tap-delay', '0.05', '--data-dir', dir],
                 { stdio: 'ignore' });
    const script = path.join(dir, 'sound.txt');
    fs.writeFileSync(script, 'frames 30\nclick Button/SoundButton\nframes 5\nquit\n');
    execFileSync(game, ['--headless', '--script', script, '--data-dir', dir], { stdio: 'ignore' });
    return [...fs.readFileSync(path.join(dir, 'prefs.sqlite'))];
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The save folder as Emscripten's IndexedDB file system kept it: one database named after the folder,
// one record per file by its path.
async function writeEarlierFolder(page, bytes) {
  await page.evaluate(async (contents) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/fruitlink', 21);
      request.onupgradeneeded = () => {
        request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const transaction = db.transaction(['FILE_DATA'], 'readwrite');
    transaction.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(contents) },
                                             '/fruitlink/prefs.sqlite');
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
  }, bytes);
}

async function readEarlierFile(page) {
  return page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/fruitlink', 21);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const record = await new Promise((resolve, reject) => {
      const request = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/fruitlink/prefs.sqlite');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    db.close();
    return record ? [...record.contents] : null;
  });
}

test('the progress of an earlier version moves into the store once, and its copy stays as it was', async () => {
  const earlier = earlierStoreFile();
  await withPhone(async (context) => {
    const page = await context.newPage();
    const logs = [];
    page.on('console', (message) => logs.push(message.text()));
    // A page of the site that does not start the game, to lay the earlier version's folder out first.
    await page.goto(shared.server.url + 'manifest.webmanifest');
    await writeEarlierFolder(page, earlier);

    await page.goto(shared.server.url);
    const moved = await site.waitForMenu(page);
    assert.deepEqual({ unlocked: moved.prefs.kMode1MaxLevelKey, won: moved.prefs.kMode1MaxFinishLevelKey,
                       magnifiers: moved.prefs.MagnifierNumKey, music: moved.prefs.AbleMusic },
                     { unlocked: 3, won: 2, magnifiers: 54, music: 0 });
    assert.ok(logs.some((line) => /Moved \d+ of the \d+ values of the earlier store/.test(line)), logs.join('\n'));
    assert.ok(logs.some((line) => /persistent storage/.test(line)), 'the answer to the persistence request is logged');

    // The move ran once: a change made since stays, and the old copy is left untouched.
    await site.tapButton(page, 'Button/SoundButton');
    await site.waitFor(page, 'the sound switch to be stored', (s) => s.prefs.AbleMusic === kYes, 5000);
    await page.reload();
    const again = await site.waitForMenu(page);
    assert.equal(again.prefs.AbleMusic, kYes);
    assert.equal(again.prefs.kMode1MaxLevelKey, 3);
    assert.deepEqual(await readEarlierFile(page), earlier);
  });
});
