// The page's offline copy (a service worker): the game opens and plays with no network once it has
// been opened once. Registered as the page starts, it copies the page, the engine and the first
// content package as they arrive; the later graves go in as the page fetches them. Workbox's
// precaching keeps the copy: every file of the build is listed with its SHA-256 (its revision and
// its integrity, written in by scripts/web-offline.mjs), so a file that is not this build's own is
// never kept nor given out, and a file another build already holds with the same sum is carried
// over rather than fetched again. A new build installs beside the old one (its changed files
// fetched meanwhile, the old build's entries untouched), and takes over (dropping every entry it
// does not list) once no page of the old build is open, or when a page asks it to as it opens:
// a page never runs on the files of two builds.
// Workbox's runtime (core, routing, strategies, precaching) is joined in front of this file when
// the page is built, so the worker needs nothing beyond itself.
"use strict";
const MANIFEST = self.__WB_MANIFEST;
const COPY = "gravecare-offline";
const SCOPE = new URL("./", self.location).href;
const LATER = new URL("later/", SCOPE).href;
// The home-screen pictures (gc_assetgen --icons): the browser's, never asked for by a page as it
// opens, so a first visit's install leaves them for after the page's own files.
const ICONS = new URL("icons/", SCOPE).href;
const under = (entry, folder) => new URL(entry.url, SCOPE).href.startsWith(folder);
const { PrecacheController, PrecacheRoute } = workbox.precaching;

const offline = new PrecacheController({ cacheName: COPY });
offline.addToCacheList(MANIFEST);
// The game's files come from the copy, and one not copied yet from the network, kept once it
// matches its sum; anything else of the site goes to the network as usual.
workbox.routing.registerRoute(new PrecacheRoute(offline, { directoryIndex: "index.html", ignoreURLParametersMatching: [/.*/] }));

const pathOf = (url) => new URL(url).pathname.slice(new URL(SCOPE).pathname.length);
const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");

// The files the page's players have here already, by path: the later graves an older build held.
async function heldPaths() {
  const held = new Set();
  for (const request of await (await caches.open(COPY)).keys()) held.add(pathOf(request.url));
  return held;
}

// The copies kept before the game's files were listed with Workbox (one cache a build, named
// after it): a file there with this build's sum moves into the copy instead of being fetched.
const OLD_PREFIX = "gravecare-";
async function carryFromOldCopies() {
  const old = (await caches.keys()).filter((name) => name.startsWith(OLD_PREFIX) && name !== COPY);
  if (!old.length) return;
  const copy = await caches.open(COPY);
  for (const entry of MANIFEST) {
    const url = new URL(entry.url, SCOPE).href;
    const key = offline.getCacheKeyForURL(url);
    if (await copy.match(key)) continue;
    for (const name of old) {
      const response = await (await caches.open(name)).match(url);
      if (!response) continue;
      const body = await response.arrayBuffer();
      if (hex(await crypto.subtle.digest("SHA-256", body)) !== entry.revision) continue;
      await copy.put(key, new Response(body, { status: 200, headers: response.headers }));
      break;
    }
  }
}

// A file of this build into the copy, asked for in each of `modes` in turn (fetch's cache modes)
// until one gives this build's bytes; the integrity check refuses any other build's.
// The page itself is asked for by the site's address as often as by its name.
async function copyIn(copy, entry, modes) {
  const url = new URL(entry.url, SCOPE).href;
  const key = offline.getCacheKeyForURL(url);
  if (!key || await copy.match(key)) return;
  const asked = entry.url === "index.html" && modes[0] === "only-if-cached" ? [[SCOPE, modes[0]], ...modes.map((m) => [url, m])] : modes.map((m) => [url, m]);
  for (const [at, cache] of asked) {
    try {
      const response = await fetch(new Request(at, { cache, mode: "same-origin", credentials: "same-origin", integrity: entry.integrity }));
      if (response.ok) {
        await copy.put(key, response);
        return;
      }
    } catch (e) {
      // No network, not in the browser's copy, or not this build's: the next mode.
    }
  }
}

// Installing copies the page, the engine, the first package and every later grave or picture the
// copy held for an older build (carried over when unchanged, fetched when changed); the later graves not
// here yet go in as the page fetches them, after the first level shows, so that the install
// never competes with what a first visit needs first. On a first visit each file is taken from
// the browser's own copy when the page's download of it is done, else asked again of the server
// as that download ends (a "not changed" answer), and with the network gone (the visit cut
// short) taken from the browser's copy once more: it never moves twice.
self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    await carryFromOldCopies();
    const held = await heldPaths();
    const listed = MANIFEST.filter((entry) => !(under(entry, LATER) || under(entry, ICONS)) || held.has(entry.url));
    const copy = await caches.open(COPY);
    await Promise.all(listed.map((entry) => copyIn(copy, entry, ["only-if-cached", "no-cache", "only-if-cached"])));
    // Whatever is still missing is fetched again and the install fails if it cannot be: half a
    // build is no build, and the next visit tries again (with what this one copied kept).
    const now = new PrecacheController({ cacheName: COPY });
    now.addToCacheList(listed);
    await now.install(event);
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    await offline.activate(event);
    for (const name of await caches.keys()) if (name.startsWith(OLD_PREFIX) && name !== COPY) await caches.delete(name);
    await self.clients.claim();
  })());
});

// Later graves the page fetched before this worker looked after it: from the browser's own copy,
// without the network. The page hands them over once its first level shows, which is also when
// the home-screen pictures the copy lacks follow, competing with nothing the first level needs.
const byUrl = new Map(MANIFEST.map((entry) => [new URL(entry.url, SCOPE).href, entry]));
async function keep(files) {
  const copy = await caches.open(COPY);
  for (const file of files) {
    const entry = byUrl.get(new URL(file, SCOPE).href);
    if (entry && under(entry, LATER)) await copyIn(copy, entry, ["only-if-cached"]);
  }
  await Promise.all(MANIFEST.filter((entry) => under(entry, ICONS)).map((entry) => copyIn(copy, entry, ["only-if-cached", "no-cache"])));
}

self.addEventListener("message", (event) => {
  const message = event.data || {};
  if (message.type === "take-over") self.skipWaiting();
  if (message.type === "keep" && Array.isArray(message.files)) event.waitUntil(keep(message.files));
});
