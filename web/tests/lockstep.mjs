// Frames under a chromium test's control, so that two pages given the same steps show the same frames:
// the page's animation frames run only as many at a time as the test allows, each 1/60 s of page time
// after the last, and the page's randomness is one fixed sequence.
import * as site from './site.mjs';

// Runs in the page before its own scripts (addInitScript).
export function holdFrames(seed) {
  const kFrameMs = 1000 / 60;
  const realFrame = window.requestAnimationFrame.bind(window);
  let callbacks = new Map();
  let nextId = 1;
  let now = 0;
  let count = 0;
  let allowed = 0;
  const waiting = [];
  performance.now = () => now;
  window.requestAnimationFrame = (callback) => {
    callbacks.set(nextId, callback);
    return nextId++;
  };
  window.cancelAnimationFrame = (id) => callbacks.delete(id);
  function tick() {
    if (allowed > 0) {
      allowed -= 1;
      count += 1;
      now += kFrameMs;
      const due = callbacks;
      callbacks = new Map();
      for (const callback of due.values())
        callback(now);
    } else if (waiting.length > 0) {
      // A real frame after the last allowed one: that one has been presented.
      for (const resolve of waiting.splice(0))
        resolve(count);
    }
    realFrame(tick);
  }
  realFrame(tick);
  let state = seed >>> 0;
  crypto.getRandomValues = (array) => {
    const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
    for (let i = 0; i < bytes.length; ++i) {
      state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
      bytes[i] = state >>> 24;
    }
    return array;
  };
  window.__frames = {
    step(n) {
      allowed += n;
      return new Promise((resolve) => waiting.push(resolve));
    },
  };
}

// Runs n frames; resolves once the last has been presented, to the page's count of frames.
export function step(page, n) {
  return page.evaluate((frames) => window.__frames.step(frames), n);
}

// Runs frames one at a time until the game's state satisfies the predicate.
export async function stepUntil(page, what, predicate, maxFrames = 600) {
  for (let frame = 0; frame < maxFrames; ++frame) {
    const s = await site.state(page);
    if (s && predicate(s))
      return s;
    await step(page, 1);
  }
  throw new Error('no ' + what + ' after ' + maxFrames + ' frames');
}

// A finger down for two frames at a canvas place.
export async function tap(page, x, y) {
  await site.fingerDown(page, x, y);
  await step(page, 2);
  await site.fingerUp(page);
  await step(page, 1);
}
