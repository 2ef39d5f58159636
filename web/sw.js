// Keeps every file of the site, so that after one visit Wagonwise starts with no network.
// The build writes VERSION (a digest of the files) and FILES (every file of the site) below: a
// new build is a new cache, and the old one goes once the new one is complete.
'use strict';

const VERSION = 'unbuilt';
const FILES = [];
const CACHE = 'wagonwise-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(['./'].concat(FILES)))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('wagonwise-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The kept copy first (the page's address with any ?script=, ?open= or ?link= is the page
// itself); the network only for what is not kept.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? './' : request, { ignoreSearch: page }).then((kept) => kept || fetch(request))));
});
