// Frame pacing: the game steps 60 times a second on displays of 90, 120 and 144 Hz (the other animation
// frames do nothing), on every frame of a 60 Hz display, and on real time on a 30 Hz one.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as firefox from './engines/firefox.mjs';
import { servedSiteAndBrowser } from './fixture.mjs';
import * as site from './site.mjs';

const shared = servedSiteAndBrowser();
// The game's frame rate, and the seconds each display is watched for.
const kTarget = 60;
const kSeconds = 4;
// Timers drive chromium's emulated displays, so a busy machine shows fewer frames than asked, and
// unevenly. `hz` null keeps the browser's own 60 Hz frames.
const kDisplays = [90, 120, 144, null, 30];

// The steps a second the frames that came allow: a display no faster than the game steps on each of them;
// a faster one, in each tenth of a second, as often as the game's rate or as frames came, whichever is
// fewer.
function allowedSteps(hz, { frames, from, to }) {
  if (hz === null || hz <= kTarget)
    return frames.length / ((to - from) / 1000);
  const tenths = new Map();
  for (const t of frames) {
    const tenth = Math.floor((t - from) / 100);
    tenths.set(tenth, (tenths.get(tenth) || 0) + 1);
  }
  let steps = 0;
  for (const [tenth, count] of tenths)
    steps += Math.min(count, kTarget * (Math.min(to, from + 100 * (tenth + 1)) - (from + 100 * tenth)) / 1000);
  return steps / ((to - from) / 1000);
}

// Watches the menu of a page under site.emulateDisplay on a display of `hz` (null: 60 Hz of its own). A
// loaded machine's uneven frames can spoil one watch, so up to three are taken; a pacing fault spoils
// every one.
async function expectPaced(page, display, hz) {
  await page.goto(shared.server.url);
  await site.waitForMenu(page);
  const seen = [];
  for (let watch = 0; watch < 3; ++watch) {
    const rates = await site.stepRates(page, kSeconds);
    const allowed = allowedSteps(hz, rates);
    seen.push('frames ' + rates.display.toFixed(1) + ' a second, steps ' + rates.steps.toFixed(1) +
              ' (the frames allow ' + allowed.toFixed(1) + '), game seconds per second ' + rates.clock.toFixed(3));
    console.log(display + ': ' + seen.at(-1));
    if ((hz <= kTarget || rates.display > kTarget) && Math.abs(rates.steps - allowed) <= 2 &&
        Math.abs(rates.clock - 1) < 0.05)
      return;
  }
  assert.fail('not paced as expected (steps within 2 of what the frames allow, on a display faster than the ' +
              'game where asked, and game time on wall time): ' + seen.join('; '));
}

for (const hz of kDisplays) {
  const display = hz ? 'a ' + hz + ' Hz display' : 'the browser\'s own 60 Hz frames';
  test('on ' + display + ' the game steps at its rate on real time', async () => {
    const context = await site.phone(shared.browser, site.kSizes[1]);
    try {
      await site.emulateDisplay(context, hz);
      const page = await context.newPage();
      const errors = site.consoleErrors(page);
      await expectPaced(page, display, hz);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

// Firefox draws its own animation frames at the rate its preferences give.
test('in Firefox ESR on a 90 Hz display the game steps at its rate on real time', async () => {
  const browser = await firefox.launch({ prefs: { 'layout.frame_rate': 90 } });
  try {
    const page = await (await browser.phone(site.kSizes[1])).newPage();
    await site.emulateDisplay(page);
    await expectPaced(page, 'Firefox ESR at 90 Hz', 90);
    assert.deepEqual(await page.errors(), []);
  } finally {
    await browser.close();
  }
});
