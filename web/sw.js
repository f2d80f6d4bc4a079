// Offline cache of the page, cache first: an installed page starts from its
// cache at once, whatever the network does. Each build has a cache of its
// own, named from a hash of its files (scripts/web writes it in below), so a
// new build is a new service worker: it fills its cache in the background,
// takes over when ready and clears the caches of older builds. The page that
// is running keeps what it loaded; the new build is taken at the next start.
// The logo groups (logos/) are not in the install, which would fetch group 0
// beside the page's code on a first visit: each is kept the first time the
// page fetches it (the page names the ones fetched before this worker took
// over).
const BUILD = '@VEXMARK_BUILD@';
const CACHE = 'vexmark-' + BUILD;
const FILES = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'icon.svg',
               'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('vexmark-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page names the logo groups it fetched; those that went past this
// worker (fetched before it took over) are fetched again into its cache.
self.addEventListener('message', (event) => {
  const urls = (event.data && Array.isArray(event.data.keep) ? event.data.keep : [])
    .filter((u) => typeof u === 'string' && new URL(u).origin === self.location.origin &&
                   new URL(u).pathname.startsWith(new URL('logos/', self.registration.scope).pathname));
  if (!urls.length) return;
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(urls.map(async (u) => {
    if (await cache.match(u)) return;
    const response = await fetch(u);
    if (response.ok) await cache.put(u, response);
  }))).catch((e) => console.info('a logo group could not be kept for offline play: ' + e)));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The connectivity probe must reach the network or fail: never the cache.
  if (url.pathname.endsWith('/probe.txt')) return;
  const navigation = request.mode === 'navigate';
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const cached = await cache.match(navigation ? 'index.html' : request, {ignoreSearch: true});
    if (cached) return cached;
    const response = await fetch(request);
    // Anything else of the page's (a file added later) is kept for offline play too.
    if (response.ok && !navigation) await cache.put(request, response.clone());
    return response;
  })());
});
