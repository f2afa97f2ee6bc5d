// Keeps the site's files so that the page loads and runs offline once it has
// been visited. The build writes the site's version below, a hash of its
// files: a changed site is a changed worker, which fetches the new files and
// drops the old ones.
const VERSION = 'taxes-@SITE_VERSION@';
const FILES = [@SITE_FILES@];

self.addEventListener('install', (event) => {
  // From the site itself, not the browser's HTTP cache, which may hold the
  // files of the version before.
  const requests = ['./', ...FILES].map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== VERSION).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith(caches.match(event.request, { cacheName: VERSION, ignoreSearch: true })
    .then((kept) => kept ?? fetch(event.request)));
});
