// Keeps one build of the page whole, so the game starts offline once it has been opened and
// never runs the files of two builds together. The build fills in `build` (cmake/WebStamp.cmake):
// its content hash, which names the kept copy, and each file's SHA-256. A new build is fetched
// beside the old one, checked file by file, and taken over only when the player accepts the
// page's "new version - reload"; an interrupted or mixed download is thrown away and tried again.
'use strict';
const build = /* build: */ { hash: 'unbuilt', files: {} } /* :build */;
const kept = `maneken-${build.hash}`;

async function fetchChecked(name) {
  const answer = await fetch(new Request(name, { cache: 'no-store' }));
  if (!answer.ok) throw new Error(`${name}: ${answer.status}`);
  const bytes = await answer.arrayBuffer();
  const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
                            (b) => b.toString(16).padStart(2, '0')).join('');
  if (digest !== build.files[name]) throw new Error(`${name} is not of build ${build.hash}`);
  return new Response(bytes, { headers: answer.headers });
}

self.addEventListener('install', (e) => {
  e.waitUntil((async () => {
    const answers = await Promise.all(Object.keys(build.files).map(async (name) => [name, await fetchChecked(name)]));
    const cache = await caches.open(kept);
    await Promise.all(answers.map(([name, answer]) => cache.put(name, answer)));
    await cache.put('./', await cache.match('index.html'));
  })().catch(async (err) => {
    await caches.delete(kept);
    throw err;
  }));
});
self.addEventListener('activate', (e) => {
  e.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('maneken') && name !== kept) await caches.delete(name);
    await self.clients.claim();
  })());
});
self.addEventListener('message', (e) => { if (e.data === 'take over') self.skipWaiting(); });
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET' || new URL(e.request.url).origin !== location.origin) return;
  e.respondWith(caches.open(kept).then((c) => c.match(e.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(e.request)));
});
