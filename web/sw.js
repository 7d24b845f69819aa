// Keeps one whole build of the site for offline play. The assembler fills in the build's files and the
// hash of their contents; the cache is named by that hash, so a new build is a new cache, filled whole
// before it is used. A new build takes over as soon as its copy is whole and drops the old one: a page
// that runs the game has every file it needs, and one still loading starts again (the loader).
'use strict';

const kBuild = '__FRUITLINK_BUILD__';
const kFiles = __FRUITLINK_FILES__;
const kCache = 'fruitlink-' + kBuild.slice(0, 16);
const kPrefix = 'fruitlink-';

async function hex(bytes) {
  const digest = await crypto.subtle.digest('SHA-256', bytes);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Fetches every file (revalidated, never a stale HTTP copy) and refuses the set unless its contents
// hash to this build's: a server that changed in between leaves the old cache in charge.
async function fill() {
  const bodies = await Promise.all(kFiles.map(async (name) => {
    const response = await fetch(name, { cache: 'no-cache' });
    if (!response.ok)
      throw new Error(name + ': HTTP ' + response.status);
    return { name, headers: response.headers, bytes: await response.arrayBuffer() };
  }));
  let listing = '';
  for (const file of bodies)
    listing += (await hex(file.bytes)) + '  ' + file.name + '\n';
  const build = await hex(new TextEncoder().encode(listing));
  if (build !== kBuild)
    throw new Error('the server holds another build (' + build.slice(0, 16) + ')');
  await caches.delete(kCache);
  const cache = await caches.open(kCache);
  const keep = (file, key) => cache.put(key, new Response(file.bytes, { headers: file.headers }));
  await Promise.all(bodies.map((file) => keep(file, file.name)));
  await keep(bodies.find((file) => file.name === 'index.html'), './');
}

// Taking over at once, rather than waiting for every page of the old build to close: a page cannot ask
// for the hand-over reliably, since the browser's own late requests (the page's icon) reach the old worker
// and hold the hand-over back for as long as the page stays open.
self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kPrefix) && name !== kCache)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const page = request.mode === 'navigate' && /\/(index\.html)?$/.test(new URL(request.url).pathname);
    const key = page ? './' : request;
    const hit = await cache.match(key, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
