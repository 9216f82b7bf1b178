// Keeps the game playable offline after the first visit: every file of the page's own origin is kept
// as it is fetched, and the network is asked first, so a new build reaches players as soon as they
// are online; offline, the kept copy answers (the configuration included, as the game's saved copies).
'use strict';

const CACHE = 'hanatama';
const CORE = ['./', 'index.html', 'host.js', 'host.css', 'index.js', 'index.wasm', 'index.data',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
