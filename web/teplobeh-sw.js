// The page's service worker: keeps every file of the page in a cache of its version, so that
// once visited the page starts without the network (and can be installed as an app), from its
// files on this device rather than the server's, also with the network.
//
// The version (the program's version and a hash of the page's files) is written in when the
// page is built (cmake/WebSite.cmake). A page with other files on the server is thus another
// service worker to the browser, which looks for it on every visit: the new version's files
// are fetched in the background into a cache of their own, which then takes over; the page
// (teplobeh-page.js) starts again with them if it is still loading, else the next visit has
// them. The caches of older versions are deleted then.
'use strict';

const version = '@TEPLOBEH_SITE_VERSION@';
const cacheName = 'teplobeh-' + version;
const files = ['./', @TEPLOBEH_SITE_FILES@];

self.addEventListener('install', (event) => {
  // Asked of the server anew (an unchanged file is not sent again): the files must be this
  // version's, not older ones from the browser's HTTP cache.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('teplobeh-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
