// The service worker: keeps the whole game (page, module, content, icons) in a cache named by
// the build's content hash, so it plays with no network, and serves from there. A new build
// (a new sw.js) fills its own cache, takes over, and deletes the old one; the next load runs it.
const build = { id: 'dev', files: [] }; // filled in by bundle.mjs
const cacheName = `tinsel-${build.id}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // From the server, never the HTTP cache: the files must be this build's.
    await cache.addAll(build.files.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('tinsel-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => (await caches.match(request, { cacheName, ignoreSearch: true })) || fetch(request))());
});
