// The page as an app on a phone: installed from the first visit, it opens and plays with the
// server gone, keeps each build's files apart, goes silent out of sight, buzzes only when the
// setting says so, hands the player the picture they keep, and a flick of the finger washes the
// whole way it went. Headless Chromium as a phone (touch only); screenshots go to out/web-test/.
// Run: cd tests/web && node --test offline.test.mjs (after scripts/web.sh --build).
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { startServer } from "./serve.mjs";
import { PHONE, START_BOUND, STEP_BOUND, editRecord, locate, nextFrame, openPhone, pageDir, repo, shots, status,
         stroke, tap, toPage, waitForGame, washFirstLevel } from "./phone.mjs";

fs.mkdirSync(shots, { recursive: true });
const OFFLINE_COPY = "gravecare-offline";
const built = () => assert.ok(fs.existsSync(path.join(pageDir, "sw.js")), `${pageDir}/sw.js is missing: run scripts/web.sh --build`);
// This build's file list, as its service worker holds it: {id, files: {path: sha256}}.
const buildOf = (dir) => {
  const list = JSON.parse(/const MANIFEST = (\[.*?\]);/.exec(fs.readFileSync(path.join(dir, "sw.js"), "utf8"))[1]);
  const files = Object.fromEntries(list.map((e) => [decodeURIComponent(e.url), e.revision]).sort());
  return { id: JSON.stringify(files), files, later: Object.keys(files).filter((f) => f.startsWith("later/")) };
};

async function serve(t, dir, options) {
  const server = await startServer(dir, 0, "127.0.0.1", options);
  const stop = () => new Promise((resolve) => { server.closeAllConnections(); server.close(() => resolve()); });
  t.after(() => server.listening && stop());
  return { url: `http://127.0.0.1:${server.address().port}/`, stop };
}

// What the page's offline copy holds: {names: [cache names], entries: [[path, revision, sha256 of
// the body]]}, an entry for each build's version of a file it keeps.
const offlineCopy = (page) => page.evaluate(async () => {
  const names = await caches.keys();
  const entries = [];
  for (const name of names) {
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      const sum = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", body)), (b) => b.toString(16).padStart(2, "0")).join("");
      const url = new URL(request.url);
      entries.push([decodeURIComponent(url.pathname.slice(1)), url.searchParams.get("__WB_REVISION__"), sum]);
    }
  }
  return { names, entries };
});
// The files of `build` the copy holds as built, {path: sha256}, and the entries of other builds.
const heldOf = (copy, build) => {
  const held = {}, others = [];
  for (const [file, revision, sum] of copy.entries) {
    if (build.files[file] === revision && sum === revision) held[file] = sum;
    else others.push(file);
  }
  return { held, others: others.sort() };
};
const allLaterHere = (page) => page.waitForFunction(() => { const s = Module.gcLater.state(); return s.queued + s.fetching === 0; },
                                                    { timeout: START_BOUND, polling: 200 });
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
                                                  { timeout: START_BOUND, polling: 200 });
// Waits until the page is looked after by its offline copy and the copy holds every file of
// `build` as built.
async function waitForCopy(page, build) {
  await controlled(page);
  const started = Date.now();
  for (;;) {
    const copy = await offlineCopy(page);
    const { held } = heldOf(copy, build);
    if (Object.keys(held).length === Object.keys(build.files).length) return copy;
    if (Date.now() - started > START_BOUND) {
      const missing = Object.keys(build.files).filter((f) => !(f in held));
      throw new Error(`the offline copy never filled: ${copy.names} lacks ${missing.join(", ")}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

// A level whose grave is not in the first package (the first or the last of them), with its
// place in the level catalogue.
async function laterLevel(page, which) {
  const later = JSON.parse(await page.evaluate(() => Module.FS.readFile("/generated/later.json", { encoding: "utf8" })));
  const levels = Object.keys(later.scenes).filter((name) => name.startsWith("Level"));
  const scene = which === "first" ? levels[0] : levels[levels.length - 1];
  const index = JSON.parse(fs.readFileSync(path.join(repo, "content/catalogs/levels.json"), "utf8"))
    .normalLevels.findIndex((l) => l.scene === scene);
  return { scene, index };
}
// The page opened again by a returning player whose record names `level` (edited with the game
// closed).
async function reopenOn(page, url, level) {
  await waitForGame(page, "the record saved", (s) => s.unsaved === 0);
  await editRecord(page, url, { loadSceneIndex: level.index, playerLevel: level.index + 1, levelUnlocked: level.index + 1, isBonusLevel: "false" });
  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
}
// The last level whose grave came later, opened so, once it has drawn some frames; `shot` its
// screenshot.
async function openLaterLevel(page, url, shot) {
  const level = await laterLevel(page, "last");
  await reopenOn(page, url, level);
  const there = await waitForGame(page, `${level.scene} with no server`, (s) => s.scene === level.scene, START_BOUND);
  await waitForGame(page, `${level.scene}'s frames`, (s) => s.frame > there.frame + 30);
  await page.screenshot({ path: path.join(shots, shot) });
}

test("installed on the first visit, the page opens with the server gone and plays level 1 and every grave it fetched; the buzz follows the setting; a kept picture arrives as a download", { timeout: 900_000 }, async (t) => {
  built();
  const build = buildOf(pageDir);
  const { url, stop } = await serve(t, pageDir);
  const { browser, page, problems } = await openPhone(t);
  // The browser's vibration call, heard on every page the test opens.
  await page.evaluateOnNewDocument(() => {
    window.gcBuzzes = [];
    Object.defineProperty(Navigator.prototype, "vibrate", { configurable: true, value: (ms) => { window.gcBuzzes.push(ms); return true; } });
  });

  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
  await waitForGame(page, "the first level's first frame", (s) => s.firstLevelFrameMs > 0, START_BOUND);

  // Installable: the manifest names the game, stands alone in portrait with a theme colour, and
  // its icons are the sizes it says.
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of m.icons) {
      const picture = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
      icons.push({ sizes: icon.sizes, drawn: `${picture.width}x${picture.height}` });
    }
    return { ...m, icons };
  });
  assert.equal(manifest.name, "Gravecare");
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.orientation, "portrait");
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ["192x192", "512x512"]);
  for (const icon of manifest.icons) assert.equal(icon.drawn, icon.sizes, "an icon is drawn at the size it claims");

  // The setting is off on a fresh record: strokes over the grave never buzz.
  await waitForGame(page, "the level to settle", (s) => s.time >= 3);
  if (await page.evaluate(() => Module.locate("waterSelect/tool0"))) await tap(page, "waterSelect/tool0");
  for (const y of [0.4, 0.45]) await stroke(page, [0.22, y], [0.78, y], 12);
  assert.deepEqual(await page.evaluate(() => window.gcBuzzes), [], "no buzz with vibration off");

  // Every file of the build ends up in the offline copy: the first ones on install, the later
  // graves as they arrive.
  await allLaterHere(page);
  const copy = await waitForCopy(page, build);
  assert.deepEqual(copy.names, [OFFLINE_COPY]);
  assert.deepEqual(heldOf(copy, build), { held: build.files, others: [] }, "the offline copy is this build's files, each as built");
  await waitForGame(page, "the record saved", (s) => s.unsaved === 0);
  const record = (await status(page)).record;

  // The server is gone. The vibration setting is switched on in the record (from another page of
  // the site, itself from the offline copy) and the address opened again.
  await stop();
  await page.setOfflineMode(true);
  await editRecord(page, url, { vibrationOn: "true" });
  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
  const offline = await waitForGame(page, "the first level's first frame with no server", (s) => s.firstLevelFrameMs > 0, START_BOUND);
  assert.equal(offline.record.playerLevel, record.playerLevel);
  assert.equal(offline.record.vibrationOn, true);
  await page.screenshot({ path: path.join(shots, "offline-1-level.png") });
  await washFirstLevel(page);
  const buzzes = await page.evaluate(() => window.gcBuzzes);
  assert.ok(buzzes.length > 0 && buzzes.every((ms) => ms > 0), `the hose buzzes with vibration on (${JSON.stringify(buzzes.slice(0, 5))})`);
  const finished = await waitForGame(page, "the finished level's karma", (s) => s.record.karmaPts > record.karmaPts);
  await page.screenshot({ path: path.join(shots, "offline-2-finished.png") });

  // "Keep a picture": the PNG arrives as the browser's download, and only then is it "Picture Kept".
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "gravecare-downloads-"));
  t.after(() => fs.rmSync(downloads, { recursive: true, force: true }));
  const cdp = await browser.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, eventsEnabled: true });
  const arrived = new Promise((resolve) => cdp.on("Browser.downloadProgress", (e) => e.state === "completed" && resolve(e)));
  const popupsBefore = finished.popups.length;
  await tap(page, "keepBtnGo");
  const late = new Promise((resolve) => setTimeout(resolve, STEP_BOUND, null));
  if (!(await Promise.race([arrived, late]))) {
    const s = await status(page);
    throw new Error(`no download arrived; the game said ${JSON.stringify(s.popups.slice(popupsBefore))}, logged ${JSON.stringify(s.errors)}`);
  }
  const files = fs.readdirSync(downloads);
  assert.equal(files.length, 1, `one download: ${files}`);
  assert.match(files[0], /^level-01-\d+\.png$/);
  const png = fs.readFileSync(path.join(downloads, files[0]));
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], "a PNG");
  const told = await waitForGame(page, "the popup", (s) => s.popups.length > popupsBefore);
  assert.deepEqual(told.popups.slice(popupsBefore), ["Picture Kept"]);
  await page.screenshot({ path: path.join(shots, "offline-3-picture-kept.png") });

  // Where the browser can share files the share sheet is offered instead; closed by the player,
  // the picture has not reached them, and nothing says it was kept.
  const share = async (outcome) => {
    await page.evaluate((outcome) => {
      window.gcShared = [];
      navigator.canShare = (data) => Array.isArray(data.files) && data.files.length === 1;
      navigator.share = async (data) => {
        const f = data.files[0];
        window.gcShared.push({ name: f.name, type: f.type, head: Array.from(new Uint8Array(await f.arrayBuffer()).subarray(0, 4)) });
        if (outcome !== "shared") throw new DOMException("closed by the player", "AbortError");
      };
    }, outcome);
    const before = (await status(page)).popups.length;
    await tap(page, "keepBtnGo");
    const after = await waitForGame(page, "the popup", (s) => s.popups.length > before);
    return { said: after.popups.slice(before), shared: await page.evaluate(() => window.gcShared) };
  };
  const closed = await share("closed");
  assert.deepEqual(closed.said, ["Picture Not Saved"]);
  const shared = await share("shared");
  assert.deepEqual(shared.said, ["Picture Kept"]);
  assert.equal(shared.shared.length, 1);
  assert.match(shared.shared[0].name, /^level-01-\d+\.png$/);
  assert.equal(shared.shared[0].type, "image/png");
  assert.deepEqual(shared.shared[0].head, [0x89, 0x50, 0x4e, 0x47]);
  assert.deepEqual(fs.readdirSync(downloads), files, "no download beside the share sheet");

  // A level whose grave came later plays from the offline copy too, without waiting.
  await openLaterLevel(page, url, "offline-4-later-level.png");
  assert.deepEqual((await status(page)).errors, [], "the game logged no error");
  assert.deepEqual(problems, [], "the page logged no error");
});

test("a first visit cut short as the first level shows opens again from the offline copy with the server gone, each file sent once; a grave it never fetched says it needs the internet and leads back to the menu", { timeout: 600_000 }, async (t) => {
  built();
  const build = buildOf(pageDir);
  const sent = [];
  const { url, stop } = await serve(t, pageDir, { sent: (s) => sent.push(s.name) });
  const { page, problems } = await openPhone(t);
  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
  await waitForGame(page, "the first level's first frame", (s) => s.firstLevelFrameMs > 0, START_BOUND);
  // The visit ends there: the server goes, and with it the network. The worker, registered as
  // the page started, finishes its copy from what the page had fetched.
  await stop();
  await page.setOfflineMode(true);
  const cutAt = sent.length;
  await page.waitForFunction(async () => Boolean((await navigator.serviceWorker.getRegistration())?.active),
                             { timeout: STEP_BOUND, polling: 200 });
  const copy = heldOf(await offlineCopy(page), build);
  // The home-screen pictures follow the page's own files, and may not have come before the cut.
  const part = (folder) => Object.keys(build.files).filter((f) => f.startsWith(folder));
  const own = Object.keys(build.files).filter((f) => !f.startsWith("later/") && !f.startsWith("icons/"));
  assert.deepEqual(own.filter((f) => !(f in copy.held)), [], "the page, the engine and the first package are in the copy");
  assert.deepEqual(copy.others, [], "nothing else is");
  const twice = sent.slice(0, cutAt).filter((name, i, all) => all.indexOf(name) !== i);
  assert.deepEqual(twice, [], "no file's body was sent twice");
  const heldIn = (folder) => part(folder).filter((f) => f in copy.held).length;
  console.log(`offline copy after a visit cut at the first level frame: ${own.length} of the page's own files, ` +
              `${heldIn("icons/")} of ${part("icons/").length} home-screen pictures, ${heldIn("later/")} of ${build.later.length} later graves`);

  await page.reload({ waitUntil: "load", timeout: START_BOUND });
  await waitForGame(page, "the first level's first frame from the offline copy", (s) => s.firstLevelFrameMs > 0, START_BOUND);
  await page.screenshot({ path: path.join(shots, "offline-5-cut-short.png") });

  // A returning player whose level's grave never reached the phone: the game says it needs the
  // internet, in place of waiting without end, and its button goes back to the menu.
  // (the last of them: the page fetches the graves in the order of the levels)
  const level = await laterLevel(page, "last");
  await reopenOn(page, url, level);
  await waitForGame(page, "the game again", (s) => s.frame > 0, START_BOUND);
  await locate(page, "waitGo/offlineGo/menuBtnGo", START_BOUND);
  const told = await status(page);
  assert.equal(await page.evaluate(() => Module.gcLater.state().waitingFor), level.scene, `the load of ${level.scene} waits`);
  assert.notEqual(told.scene, level.scene);
  await page.screenshot({ path: path.join(shots, "offline-6-needs-the-internet.png") });
  await tap(page, "waitGo/offlineGo/menuBtnGo");
  await locate(page, "menuGo");
  assert.equal(await page.evaluate(() => Module.locate("GraveWaitManager/waitGo")), null, "the waiting screen is gone");
  await waitForGame(page, "frames in the menu", (s) => s.frame > told.frame + 30);
  assert.equal((await status(page)).scene, told.scene, "the menu of the scene the player was on, and no level load behind it");
  await page.screenshot({ path: path.join(shots, "offline-7-menu.png") });
  assert.deepEqual((await status(page)).errors, [], "the game logged no error");
  // The browser says so of each later grave it could not fetch: that is the network gone.
  assert.deepEqual(problems.filter((p) => !/Failed to load resource: net::ERR_(CONNECTION_REFUSED|FAILED|INTERNET_DISCONNECTED) \(.*\/later\//.test(p)), [],
                   "the page logged no error");
});

// The page's sound as it leaves the browser: the game's audio node also feeds an analyser, and
// the loudest sample over `ms` of playing is read back.
const loudness = (page, ms) => page.evaluate((ms) => new Promise((resolve, reject) => {
  const sdl = Module.SDL2;
  const source = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
  if (!source) { reject(new Error("the game's audio is not playing through the page")); return; }
  if (!window.gcEar) {
    window.gcEar = sdl.audioContext.createAnalyser();
    window.gcEar.fftSize = 2048;
    source.connect(window.gcEar);
  }
  const samples = new Float32Array(window.gcEar.fftSize);
  let loudest = 0;
  const started = performance.now();
  const listen = () => {
    window.gcEar.getFloatTimeDomainData(samples);
    for (const v of samples) loudest = Math.max(loudest, Math.abs(v));
    if (performance.now() - started >= ms) resolve(loudest); else setTimeout(listen, 20);
  };
  listen();
}), ms);

// Headless Chromium never hides a tab by itself: the page is told it is hidden as a browser does.
const setHidden = (page, hidden, how = "visibilitychange") => page.evaluate((hidden, how) => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
  if (how === "visibilitychange") document.dispatchEvent(new Event("visibilitychange"));
  else window.dispatchEvent(new PageTransitionEvent(hidden ? "pagehide" : "pageshow", { persisted: true }));
}, hidden, how);

test("a hidden page is silent and paused, and its music comes back at the settings' volumes when shown", { timeout: 600_000 }, async (t) => {
  built();
  const { url } = await serve(t, pageDir);
  const { page, problems } = await openPhone(t);
  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
  await waitForGame(page, "the first level's first frame", (s) => s.firstLevelFrameMs > 0, START_BOUND);
  // Browsers keep sound off until the player touches the page.
  await stroke(page, [0.5, 0.8], [0.5, 0.82], 2);
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === "running", { timeout: STEP_BOUND, polling: 100 });
  await waitForGame(page, "the level to settle", (s) => s.time >= 3);
  const playing = await loudness(page, 600);
  assert.ok(playing > 0.01, `the level's music is heard (loudest sample ${playing})`);
  await waitForGame(page, "the record saved", (s) => s.unsaved === 0);
  const before = await status(page);

  for (const how of ["visibilitychange", "pagehide"]) {
    await setHidden(page, true, how);
    const hidden = await status(page);
    assert.equal(hidden.hidden, true, `hidden by ${how}`);
    // What the mixer had already handed the browser plays out within a buffer or two.
    await new Promise((resolve) => setTimeout(resolve, 300));
    const silence = await loudness(page, 800);
    assert.equal(silence, 0, `nothing is heard while hidden by ${how} (loudest sample ${silence})`);
    assert.equal((await status(page)).frame, hidden.frame, "no game frame while hidden");
    await setHidden(page, false, how);
    const shown = await waitForGame(page, "the game to go on when shown", (s) => !s.hidden && s.frame > hidden.frame + 5);
    const back = await loudness(page, 600);
    assert.ok(back > 0.5 * playing && back < 2 * playing, `the music is back as loud as before (${back} against ${playing})`);
    assert.equal(shown.muted, false);
    assert.deepEqual(shown.record, before.record, "nothing stored changed");
  }
  assert.deepEqual((await status(page)).errors, [], "the game logged no error");
  assert.deepEqual(problems, [], "the page logged no error");
});

// How much each point (frame fractions) changed between two screenshots of the page: the mean
// difference of its colour over a small patch, 0 to 255.
const changeAt = (page, before, after, points) => page.evaluate(async (before, after, points, ratio) => {
  const pixels = async (base64) => {
    const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    const g = canvas.getContext("2d");
    g.drawImage(picture, 0, 0);
    return g.getImageData(0, 0, picture.width, picture.height);
  };
  const [a, b] = [await pixels(before), await pixels(after)];
  const rect = Module.canvas.getBoundingClientRect();
  const [rw, rh] = Module.status().frameSize;
  const scale = Math.min(rect.width / rw, rect.height / rh);
  const left = rect.left + (rect.width - rw * scale) / 2, top = rect.top + (rect.height - rh * scale) / 2;
  return points.map(([fx, fy]) => {
    const cx = Math.round((left + fx * rw * scale) * ratio), cy = Math.round((top + fy * rh * scale) * ratio);
    let sum = 0, n = 0;
    for (let y = cy - 3; y <= cy + 3; y++)
      for (let x = cx - 3; x <= cx + 3; x++) {
        const i = (y * a.width + x) * 4;
        sum += (Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2])) / 3;
        n++;
      }
    return sum / n;
  });
}, before, after, points, PHONE.deviceScaleFactor);

// A flick as the browser may deliver it: down, one touch move and up a drawn frame apart, or all
// three within one frame (the game's loop held while the touches arrive, as a slow frame or a
// quick finger gives). Either way the stroke washes the whole way.
test("a flick the browser delivers as one touch move washes a continuous line across the grave, also within one frame", { timeout: 600_000 }, async (t) => {
  built();
  const { url } = await serve(t, pageDir);
  const { page, problems } = await openPhone(t);
  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
  const start = await waitForGame(page, "the first level's first frame", (s) => s.firstLevelFrameMs > 0, START_BOUND);
  await waitForGame(page, "the level to settle", (s) => s.time >= start.time + 3);
  if (await page.evaluate(() => Module.locate("waterSelect/tool0"))) await tap(page, "waterSelect/tool0");
  const settled = await status(page);
  await waitForGame(page, "the tool to rest", (s) => s.time >= settled.time + 1);

  const along = (row) => Array.from({ length: 14 }, (_, i) => [0.27 + (i / 13) * 0.46, row]);
  const untouched = 0.61;
  const flicks = [
    { how: "a frame apart", row: 0.40, oneFrame: false },
    { how: "within one frame", row: 0.52, oneFrame: true },
  ];
  const before = await page.screenshot({ encoding: "base64" });
  for (const flick of flicks) {
    const from = await toPage(page, 0.2, flick.row), to = await toPage(page, 0.8, flick.row);
    if (flick.oneFrame) await page.evaluate(() => Module.pauseMainLoop());
    await page.touchscreen.touchStart(from.x, from.y);
    if (!flick.oneFrame) await nextFrame(page);
    await page.touchscreen.touchMove(to.x, to.y);
    if (!flick.oneFrame) await nextFrame(page);
    await page.touchscreen.touchEnd();
    if (flick.oneFrame) await page.evaluate(() => Module.resumeMainLoop());
    // The tool back at rest and its spray settled; a painter that spreads a long stroke over the
    // next frames has had them.
    const lifted = await status(page);
    await waitForGame(page, "the spray to settle", (s) => s.time >= lifted.time + 2);
  }
  const after = await page.screenshot({ encoding: "base64" });
  fs.writeFileSync(path.join(shots, "flick.png"), Buffer.from(after, "base64"));
  const CHANGED = 8;
  const elsewhere = await changeAt(page, before, after, along(untouched));
  assert.ok(elsewhere.every((d) => d < CHANGED), `the grave away from the flicks is as it was (${elsewhere.map((d) => d.toFixed(0))})`);
  for (const flick of flicks) {
    const washed = await changeAt(page, before, after, along(flick.row));
    assert.deepEqual(washed.map((d) => d >= CHANGED), along(flick.row).map(() => true),
                     `every point along the flick ${flick.how} is washed (colour change ${washed.map((d) => d.toFixed(0))})`);
  }
  assert.deepEqual((await status(page)).errors, [], "the game logged no error");
  assert.deepEqual(problems, [], "the page logged no error");
});

test("a new build that changes two files carries every other file of the offline copy over, fetches the changed ones beside the old build, and takes over whole once no page runs on the old one; offline, every later grave still opens", { timeout: 900_000 }, async (t) => {
  built();
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "gravecare-site-"));
  t.after(() => fs.rmSync(site, { recursive: true, force: true }));
  fs.cpSync(pageDir, site, { recursive: true });
  const first = buildOf(site);
  const sent = [];
  const { url, stop } = await serve(t, site, { sent: (s) => sent.push(s.name) });
  const { page, problems } = await openPhone(t);
  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
  await waitForGame(page, "the first level's first frame", (s) => s.firstLevelFrameMs > 0, START_BOUND);
  await allLaterHere(page);
  assert.deepEqual(heldOf(await waitForCopy(page, first), first), { held: first.files, others: [] });

  // The site gets a new build: a new page and one grave drawn anew (same size, other bytes).
  const MARK = "<!-- the next build -->";
  fs.appendFileSync(path.join(site, "index.html"), MARK);
  const redrawn = first.later.find((f) => f.endsWith(".png"));
  const bytes = fs.readFileSync(path.join(site, redrawn));
  bytes[bytes.length - 20] ^= 0xff;
  fs.writeFileSync(path.join(site, redrawn), bytes);
  execFileSync("node", [path.join(repo, "scripts/web-offline.mjs"), path.join(repo, "app/web"), site]);
  const next = buildOf(site);
  const changed = Object.keys(next.files).filter((f) => next.files[f] !== first.files[f]);
  assert.deepEqual(changed.sort(), ["index.html", redrawn].sort());

  // Opened again, the page is still the old build, whole, while the new one installs beside it:
  // the copy then holds every file of both builds, and only the changed ones came from the server.
  await waitForGame(page, "the record saved", (s) => s.unsaved === 0);
  sent.length = 0;
  await page.reload({ waitUntil: "load", timeout: START_BOUND });
  await waitForGame(page, "the old build's game", (s) => s.firstLevelFrameMs > 0, START_BOUND);
  assert.ok(!(await page.content()).includes(MARK), "the old build's page");
  await page.waitForFunction(async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting),
                             { timeout: START_BOUND, polling: 250 });
  const both = await offlineCopy(page);
  assert.deepEqual(both.names, [OFFLINE_COPY]);
  const whileWaiting = heldOf(both, next);
  console.log(`offline copy while the new build waits: ${Object.keys(whileWaiting.held).length} of its ${Object.keys(next.files).length} files ` +
              `(${Object.keys(whileWaiting.held).filter((f) => f.startsWith("later/")).length} of ${next.later.length} later graves), ` +
              `${whileWaiting.others.length} entries of the old build beside them`);
  assert.deepEqual(whileWaiting.held, next.files, "every file of the new build is in the copy before it takes over");
  assert.deepEqual(heldOf(both, first).held, first.files, "and every file of the old one, still");
  assert.deepEqual([...new Set(sent)].sort(), ["/index.html", "/sw.js", `/${redrawn}`].sort(), "only the worker and the changed files came from the server");

  // The next opening takes the new build before the game starts, and the old build's entries
  // are gone.
  await waitForGame(page, "the record saved", (s) => s.unsaved === 0);
  await page.reload({ waitUntil: "load", timeout: START_BOUND });
  await page.waitForFunction((mark) => new XMLSerializer().serializeToString(document).includes(mark) && window.Module && Module.calledRun &&
                             navigator.serviceWorker.controller !== null, { timeout: START_BOUND, polling: 250 }, MARK);
  await waitForGame(page, "the new build's game", (s) => s.firstLevelFrameMs > 0, START_BOUND);
  assert.deepEqual(heldOf(await offlineCopy(page), next), { held: next.files, others: [] }, "the offline copy is the new build's files, each as built");

  // With the server gone, every later grave comes from the copy, and a later level opens.
  await allLaterHere(page);
  await stop();
  await page.setOfflineMode(true);
  const sums = await page.evaluate(async (files) => {
    const out = {};
    for (const f of files) {
      const body = await (await fetch(f)).arrayBuffer();
      out[f] = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", body)), (b) => b.toString(16).padStart(2, "0")).join("");
    }
    return out;
  }, next.later);
  assert.deepEqual(sums, Object.fromEntries(next.later.map((f) => [f, next.files[f]])), "every later grave opens offline, as built");
  await openLaterLevel(page, url, "offline-6-later-level-after-update.png");
  assert.deepEqual((await status(page)).errors, [], "the game logged no error");
  assert.deepEqual(problems, [], "the page logged no error");
});
