// The service worker, written out by web/package.mjs with this build's files: it keeps them so
// the game starts with no network after a first visit, and gives way to the next build's worker,
// whose page the network brings on the next visit.
const files = {{FILES}};
const cacheName = "deepcast-{{VERSION}}";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files))
    .then(() => self.skipWaiting()));
});

// The builds before this one are of no more use.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("deepcast-") &&
      name !== cacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  if (request.mode === "navigate") {
    // The page from the network first, so that a new build is seen at once; this build's page
    // when there is no network.
    event.respondWith(fetch(request).catch(() =>
      caches.open(cacheName).then((cache) => cache.match("./"))
        .then((kept) => kept || Response.error())));
    return;
  }
  // Every other file has its content's hash in its name: a kept copy is always the right one.
  event.respondWith(caches.match(request).then((kept) => kept || fetch(request)));
});
