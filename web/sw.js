// Offline cache of the page. Network first, so a new build is picked up as
// soon as it is served; the cache answers when there is no network. Every
// answer carries the cross-origin isolation headers, which the game's
// threads (shared memory) need, also when it comes from the cache.
const CACHE = 'vexmark-v1';
const FILES = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data', 'index.worker.js',
               'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The connectivity probe must reach the network or fail: never the cache.
  if (url.pathname.endsWith('/probe.txt')) return;
  const navigation = request.mode === 'navigate';
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(navigation ? './' : request, response.clone());
      return isolated(response);
    } catch (offline) {
      const cached = await cache.match(navigation ? './' : request, {ignoreSearch: navigation});
      if (cached) return isolated(cached);
      throw offline;
    }
  })());
});
