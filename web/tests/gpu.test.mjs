// The drawing path of a phone with a GPU. The page is told a phone GPU's name for its WebGL, so the game
// takes its WebGL path (which chromium's CPU rasteriser then draws), and plays the journey on it. Its
// pictures against the software path's are compared by gpu-pixels.test.mjs.
import { before } from 'node:test';
import * as chromium from './engines/chromium.mjs';
import { servedSiteAndEngine } from './fixture.mjs';
import { journey } from './journey.mjs';
import { kPhoneGpu } from './phone-gpu.mjs';
import * as site from './site.mjs';

// A phone of 720 x 1280 pixels, whole device pixels: the browser shows the canvas pixel for pixel, so
// the pictures differ only where the game's two drawing paths do, not where the browser scales a WebGL
// canvas and a 2D one differently. Fewer pixels than the other phones, since the CPU draws the WebGL.
const kSize = { name: '360x640', width: 360, height: 640, dpr: 2 };

before(() => site.requireNative());
const shared = servedSiteAndEngine(chromium);

journey(shared, kSize, { initScripts: [kPhoneGpu], renderer: 'webgl', label: 'webgl' });
