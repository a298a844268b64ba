// Keeps the page's files so the game starts offline once it has been opened; a new build is
// fetched when the network is there (network first, the kept copy otherwise).
'use strict';
const kept = 'maneken';
const files = ['./', 'index.html', 'page.js', 'maneken.js', 'maneken.wasm', 'maneken.data',
               'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(kept).then((c) => c.addAll(files)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(fetch(e.request).then((answer) => {
    if (answer.ok && new URL(e.request.url).origin === location.origin) {
      const copy = answer.clone();
      caches.open(kept).then((c) => c.put(e.request, copy));
    }
    return answer;
  }).catch(() => caches.match(e.request, { ignoreSearch: true })));
});
