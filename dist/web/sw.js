// The game's service worker: every file of one build in a cache named after that build, so the game starts
// with the network off after a first visit. A new build's worker fills its own cache whole before it takes
// over, then drops the older ones: a page is always served from one build, never a mix.
"use strict";
const CACHE = "@CACHE@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Each file checked with the server (its validator), not taken unchecked from the browser's HTTP cache,
    // which may still hold an older build's.
    await cache.addAll(FILES.map((name) => new Request(name, { cache: "no-cache" })));
    // The running page has loaded all it needs before it registers the worker: taking over at once
    // mixes nothing, and the next visit starts the new build.
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name !== CACHE && name.startsWith("brimto-")) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The page under any query (?lang=en) and at the folder's own address is index.html.
  let name = url.pathname.slice(scope.pathname.length) || "index.html";
  if (request.mode === "navigate") name = "index.html";
  if (!FILES.includes(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(name);
    return kept ?? fetch(request);
  })());
});
