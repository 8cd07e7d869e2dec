// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The page's offline worker. At the first visit it keeps every file of this version of the page
// in a cache of its own; from then on the page is served from that cache, so it starts and plays
// with no network. A new version of the page comes with a new worker (this file changes with every
// file it lists): it fills a new cache beside the old one and waits until the page, in its menus,
// asks it to take over; the old cache is removed then.
'use strict';

// Both are written by the site's assembly: the page's version and its files, relative to here.
const VERSION = '';
const FILES = [];

const CACHE = `oxtavel-${VERSION}`;
const ROOT = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  // The versioned files never change under their names and may come from the browser's HTTP
  // cache; the page itself is fetched anew, so that it matches this worker's files.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) =>
    new Request(f, { cache: f === './' ? 'no-cache' : 'default' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('oxtavel-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting worker to take over once the player has chosen to reload, and asks a
// new one which version it brings (answered on the port that comes with the question).
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  if (event.data === 'version' && event.ports && event.ports[0]) event.ports[0].postMessage(VERSION);
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const isPage = request.mode === 'navigate' && (url.href.split(/[?#]/)[0] === ROOT ||
                                                 url.pathname.endsWith('/index.html'));
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(isPage ? ROOT : request, { ignoreSearch: isPage })
      .then((hit) => hit || fetch(request))));
});
