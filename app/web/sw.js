// The page's offline copy (a service worker): the game opens and plays with no network once it has
// been opened once. Installed after the first level shows, it copies the page, the engine and the
// first content package into a cache of its own build; the later graves go in as they arrive.
// Every file is checked against this build's list (the SHA-256 of each, written in by
// scripts/web-offline.mjs when the page is built), so a cache only ever holds one build: a new
// build installs beside the old one into a cache of its own name, and takes over (dropping the
// old cache whole) once no page of the old build is open, or when a page asks it to as it opens.
// A file of another build (the site changed under a running page) is never kept nor given out.
"use strict";
const BUILD = /*build*/{ "id": "unbuilt", "first": [], "later": {}, "types": {} }/*build*/;
const PREFIX = "gravecare-";
const CACHE = PREFIX + BUILD.id;
const SCOPE = new URL("./", self.location).href;
const full = (path) => new URL(path, SCOPE).href;
const firstSums = new Map(BUILD.first.map((f) => [f.path, f.sha256]));

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
const sumOf = async (body) => hex(await crypto.subtle.digest("SHA-256", body));
const typeOf = (path) => BUILD.types[path.slice(path.lastIndexOf("."))] || "application/octet-stream";
const kept = (path, body) => new Response(body, { status: 200, headers: { "Content-Type": typeOf(path) } });

// The body of a response when it is this build's file, else null.
async function ofThisBuild(path, sum, response) {
  if (!response || !response.ok) return null;
  const body = await response.arrayBuffer();
  return (await sumOf(body)) === sum ? body : null;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      for (const { path, sha256 } of BUILD.first) {
        if (await cache.match(full(path))) continue;
        // Asked again of the server (usually a "not changed" answer from the browser's own copy).
        const body = await ofThisBuild(path, sha256, await fetch(new Request(full(path), { cache: "no-cache" })));
        if (!body) throw new Error(`${path} is not this build's (the site changed while it was copied)`);
        await cache.put(full(path), kept(path, body));
      }
    } catch (e) {
      // Half a build is no build: the next visit tries again.
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// A later grave the page fetched before this worker looked after it: from the browser's own copy,
// without the network.
async function keep(path) {
  const sum = BUILD.later[path];
  if (!sum) return;
  const cache = await caches.open(CACHE);
  if (await cache.match(full(path))) return;
  let response = null;
  try {
    response = await fetch(new Request(full(path), { cache: "only-if-cached", mode: "same-origin" }));
  } catch (e) {
    return;
  }
  const body = await ofThisBuild(path, sum, response);
  if (body) await cache.put(full(path), kept(path, body));
}

self.addEventListener("message", (event) => {
  const message = event.data || {};
  if (message.type === "take-over") self.skipWaiting();
  if (message.type === "keep" && Array.isArray(message.files)) event.waitUntil(Promise.all(message.files.map(keep)));
});

async function answer(request, path) {
  const cache = await caches.open(CACHE);
  const cached = await cache.match(full(path));
  if (cached) return cached;
  const laterSum = BUILD.later[path];
  if (!laterSum) return fetch(request);  // a first file not copied yet: the install will
  const response = await fetch(request);
  if (!response.ok) return response;
  const body = await ofThisBuild(path, laterSum, response);
  if (!body) return new Response("this grave belongs to another build of the game", { status: 503, headers: { "Content-Type": "text/plain" } });
  await cache.put(full(path), kept(path, body));
  return kept(path, body);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(SCOPE)) return;
  let path = decodeURIComponent(new URL(request.url).pathname.slice(new URL(SCOPE).pathname.length));
  if (path === "" && request.mode === "navigate") path = "index.html";
  if (!firstSums.has(path) && !BUILD.later[path]) return;  // not the game's: the network as usual
  event.respondWith(answer(request, path));
});
