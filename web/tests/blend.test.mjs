// The SIMD blend module on a memory of its own, against the blends worked out pixel by pixel: rows of
// every length around its four-pixel steps, rows apart by more than their pixels, and scaled colours.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import * as site from './site.mjs';

const kKernel = path.join(site.kRepo, 'build-web', 'wasm', 'blend.wasm');

// The module on a memory of its own, and that memory's bytes.
function instantiated() {
  const memory = new WebAssembly.Memory({ initial: 2 });
  const kernel = new WebAssembly.Instance(new WebAssembly.Module(fs.readFileSync(kKernel)), { env: { memory } });
  return { kernel, heap: new Uint8Array(memory.buffer) };
}

// `got` with the fourth byte of its pixels taken from `under`'s: the window is opaque, so the module does
// not keep it.
function withFourthBytesOf(under, got, width, height, pitch) {
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x)
      got[y * pitch + x * 4 + 3] = under[y * pitch + x * 4 + 3];
  }
  return got;
}

// x / 255, rounded.
const div255 = (x) => Math.round(x / 255);

// Pictures of `width` x `height` with rows `pad` bytes longer than their pixels, blended as the module
// does: the picture's channels scaled by `modulate`, then over the window's by their alpha.
function blended(under, over, width, height, underPitch, overPitch, modulate) {
  const want = Uint8Array.from(under);
  const scale = [0, 1, 2, 3].map((c) => (modulate >>> (8 * c)) & 255);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const from = y * overPitch + x * 4;
      const to = y * underPitch + x * 4;
      const source = scale.map((m, c) => div255(over[from + c] * m));
      for (let c = 0; c < 3; ++c)
        want[to + c] = div255(source[c] * source[3] + under[to + c] * (255 - source[3]));
      // The window is opaque: its fourth byte is not kept.
      want[to + 3] = under[to + 3];
    }
  }
  return want;
}

test('the SIMD blend draws every pixel of its rows as the blend worked out by hand, and nothing else', () => {
  const { kernel, heap } = instantiated();
  const cases = [
    { width: 1, height: 1, modulate: 0xffffffff },
    { width: 3, height: 2, modulate: 0xffffffff },
    { width: 4, height: 3, modulate: 0xffffffff },
    { width: 11, height: 4, modulate: 0xffffffff },
    { width: 16, height: 2, modulate: 0x80ff40c0 },
    { width: 7, height: 3, modulate: 0x7fffffff },
    { width: 9, height: 2, modulate: 0x00ffffff },
  ];
  for (const { width, height, modulate } of cases) {
    const underPitch = width * 4 + 12;
    const overPitch = width * 4 + 4;
    const under = Uint8Array.from({ length: underPitch * height }, (_, i) => (i * 37 + 11) & 255);
    const over = Uint8Array.from({ length: overPitch * height }, (_, i) => (i * 91 + 5) & 255);
    // Whole groups of four clear and opaque, which the module passes over and copies.
    for (let x = 0; x < Math.min(width, 8); ++x)
      over[x * 4 + 3] = x < 4 ? 0 : 255;
    const at = { under: 4096, over: 32768 };
    heap.set(under, at.under);
    heap.set(over, at.over);
    kernel.exports.blend(at.under, underPitch, at.over, overPitch, width, height, modulate);
    const got = withFourthBytesOf(under, heap.slice(at.under, at.under + under.length), width, height, underPitch);
    assert.deepEqual(got, blended(under, over, width, height, underPitch, overPitch, modulate),
                     width + ' x ' + height + ', modulated by ' + modulate.toString(16));
    assert.deepEqual(heap.slice(at.over, at.over + over.length), over, 'the picture is left as it was');
  }
});

test('the SIMD fill blends its colour into every pixel of its rows as worked out by hand, and nothing else', () => {
  const { kernel, heap } = instantiated();
  const cases = [
    { width: 1, height: 1, color: 0x80ff0000 },
    { width: 5, height: 3, color: 0x01102030 },
    { width: 8, height: 2, color: 0xfe0a0b0c },
    { width: 13, height: 4, color: 0x47c0ffee },
  ];
  for (const { width, height, color } of cases) {
    const pitch = width * 4 + 8;
    const under = Uint8Array.from({ length: pitch * height }, (_, i) => (i * 53 + 7) & 255);
    const at = 4096;
    heap.set(under, at);
    kernel.exports.fill(at, pitch, width, height, color);
    const alpha = color >>> 24;
    const want = Uint8Array.from(under);
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const to = y * pitch + x * 4;
        for (let c = 0; c < 3; ++c)
          want[to + c] = div255(((color >>> (8 * c)) & 255) * alpha + under[to + c] * (255 - alpha));
      }
    }
    const got = withFourthBytesOf(under, heap.slice(at, at + under.length), width, height, pitch);
    assert.deepEqual(got, want, width + ' x ' + height + ', colour ' + color.toString(16));
  }
});

test('the SIMD opaque sets only the fourth byte of its rows\' pixels', () => {
  const { kernel, heap } = instantiated();
  for (const [width, height] of [[1, 1], [6, 3], [12, 2]]) {
    const pitch = width * 4 + 8;
    const pixels = Uint8Array.from({ length: pitch * height }, (_, i) => (i * 29 + 3) & 255);
    heap.set(pixels, 1024);
    kernel.exports.opaque(1024, pitch, width, height);
    const want = Uint8Array.from(pixels);
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x)
        want[y * pitch + x * 4 + 3] = 255;
    }
    assert.deepEqual(heap.slice(1024, 1024 + pixels.length), want, width + ' x ' + height);
  }
});
