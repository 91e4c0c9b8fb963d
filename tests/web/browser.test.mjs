// The browser build played as a phone plays it: headless Chromium opens the page from a local
// server in a portrait phone viewport with touch, taps the hose, washes the grave with the finger
// until the bar is full and the finish screen shows, reloads, and finds the progress kept. The
// browser's storage refuses the first writes of the washing, so the store's retry is what saves
// the finished level. The first visit downloads only the first levels' graves; the others come
// after the first level shows (held back by the server until the test has seen them missing),
// from the browser's cache on the next visit, and a returning player whose level's grave has not
// arrived waits on the level before until it has.
// Every wait is on a condition with a generous bound, never a guessed sleep.
// Run: node --test tests/web/ (after scripts/web.sh --build). Screenshots go to out/web-test/.
//   GC_WEB_DIR   the built page (default out/web)      CHROMIUM  the browser (default chromium)
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { startServer } from "./serve.mjs";
import { editRecord, launchBrowser, locate, nextFrame, pageDir, PHONE_AGENT, repo, shots, START_BOUND, status,
         STEP_BOUND, stroke, tap, toPage, waitForGame } from "./phone.mjs";

const PHONE = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// What a first visit downloads besides the later graves: the 2.0 MB before the first level shows
// (size.test.mjs holds that) and the offline copy's worker, manifest and icons asked for after it.
const FIRST_VISIT_LIMIT = 2.25 * 1048576;

// The later graves the page fetches, and the files each level scene waits for (the page's list).
const laterList = (page) => page.evaluate(() => JSON.parse(Module.FS.readFile("/generated/later.json", { encoding: "utf8" })));
const fileSize = (page, file) => page.evaluate((f) => {
  try { return Module.FS.stat("/generated/" + f).size; } catch { return -1; }
}, file);

// A promise the server's requests for later graves wait on until the test lets them through.
function barrier() {
  let open;
  const promise = new Promise((resolve) => { open = resolve; });
  return { promise, open };
}

test("the first level played by touch in a phone-sized Chromium keeps its progress across a reload, the later graves arrive after it", { timeout: 600_000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(pageDir, "index.html")), `${pageDir}/index.html is missing: run scripts/web.sh --build`);
  fs.rmSync(shots, { recursive: true, force: true });
  fs.mkdirSync(shots, { recursive: true });
  // The first later grave asked for is refused once, as a dropped connection would: the page must
  // ask again. The others wait while laterHeld is set.
  let laterHeld = barrier();
  let refusedLater = "";
  const server = await startServer(pageDir, 0, "127.0.0.1", {
    hold: (name) => {
      if (!name.startsWith("/later/")) return null;
      if (!refusedLater) {
        refusedLater = name;
        return Promise.resolve(503);
      }
      return laterHeld ? laterHeld.promise : null;
    },
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  t.after(() => {
    laterHeld?.open();
    server.close();
  });
  const browser = await launchBrowser(t);  // a fresh profile: IndexedDB starts empty and lives across the reload

  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
  const problems = [];
  // Not the game's: the browser's own ask for a site icon, from the page the test edits the record
  // on, and the browser's line for the grave the test refused.
  page.on("console", (m) => {
    const at = m.location()?.url ?? "";
    if (m.type() === "error" && !at.endsWith("/favicon.ico") && !(refusedLater && at.endsWith(refusedLater)))
      problems.push(`console: ${m.text()} (${at})`);
  });
  page.on("pageerror", (e) => problems.push(`page: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request: ${r.url()} ${r.failure()?.errorText}`));
  // Every response of each visit: whether it is a later grave, and the bytes that came.
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  let visit = 1;
  const responses = new Map();
  cdp.on("Network.responseReceived", (e) => responses.set(e.requestId, {
    visit, later: new URL(e.response.url).pathname.startsWith("/later/"), bytes: 0 }));
  cdp.on("Network.loadingFinished", (e) => { if (responses.has(e.requestId)) responses.get(e.requestId).bytes = e.encodedDataLength; });
  const downloads = (v, later) => [...responses.values()].filter((r) => r.visit === v && r.later === later);
  const bytesOf = (list) => list.reduce((n, r) => n + r.bytes, 0);

  // The first visit: the level's first frame, with only the first package's graves.
  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
  const first = await waitForGame(page, "the first level's first frame", (s) => s.firstLevelFrameMs > 0, START_BOUND);
  const firstFrameMs = first.firstLevelFrameMs;
  assert.equal(first.record.playerLevel, 1, "a fresh profile starts at the first level");
  const firstVisitBytes = bytesOf(downloads(1, false));
  assert.ok(firstVisitBytes <= FIRST_VISIT_LIMIT, `the first visit downloaded ${(firstVisitBytes / 1048576).toFixed(1)} MB before the first level showed`);
  const later = await laterList(page);
  const laterScene = Object.keys(later.scenes).find((name) => name.startsWith("Level"));
  assert.ok(laterScene, "the levels met later have graves that the first package leaves out");
  const laterFiles = later.scenes[laterScene];
  const expectedSize = (f) => later.files.find((x) => x.path === f).bytes;
  assert.deepEqual(await Promise.all(laterFiles.map((f) => fileSize(page, f))), laterFiles.map(() => -1),
                   `${laterScene}'s grave is not in the first package`);
  await page.waitForFunction(() => Module.gcLater.state().fetching > 0, { timeout: STEP_BOUND, polling: 100 });
  const releasedMs = await page.evaluate(() => performance.now());
  laterHeld.open();
  laterHeld = null;

  // The page fills the phone's screen at its pixel ratio and does not scroll.
  const layout = await page.evaluate(() => ({
    css: [Module.canvas.clientWidth, Module.canvas.clientHeight],
    pixels: [Module.canvas.width, Module.canvas.height],
    scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
    touchAction: getComputedStyle(Module.canvas).touchAction,
    userSelect: getComputedStyle(document.body).userSelect,
  }));
  assert.deepEqual(layout.css, [PHONE.width, PHONE.height]);
  assert.deepEqual(layout.pixels, [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor]);
  assert.deepEqual(layout.scroll, [PHONE.width, PHONE.height], "nothing to scroll");
  assert.equal(layout.touchAction, "none");
  assert.equal(layout.userSelect, "none");

  // The first level opens with the hose in the hand: once its panel has settled (three seconds
  // of game time, as the example script waits), sweeps over the grave from top to bottom until
  // the finish screen shows. The browser's storage refuses the next three writes; the store must
  // try them again.
  await waitForGame(page, "the level to settle", (s) => s.time >= first.time + 3);
  await page.screenshot({ path: path.join(shots, "1-level.png") });
  // A build whose first level offers a choice of hoses shows it by now: the first one is taken.
  if (await page.evaluate(() => Module.locate("waterSelect/tool0"))) await tap(page, "waterSelect/tool0");
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    window.gcRefusedWrites = 0;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.gcRefusedWrites < 3) {
        window.gcRefusedWrites++;
        throw new DOMException("refused by the test", "UnknownError");
      }
      return put.apply(this, args);
    };
  });
  const frameTimes = [];
  let finished = false;
  let heard = false;
  for (let pass = 0; pass < 4 && !finished; pass++) {
    for (let row = 0; row < 12 && !finished; row++) {
      const y = 0.33 + row * 0.03;
      const [x1, x2] = row % 2 === 0 ? [0.22, 0.78] : [0.78, 0.22];
      await stroke(page, [x1, y], [x2, y], 24, frameTimes);
      if (!heard) {
        // Browsers keep sound off until a gesture: the first touch must have started it.
        await page.waitForFunction(() => Module.SDL2?.audioContext?.state === "running", { timeout: STEP_BOUND, polling: 100 });
        heard = true;
      }
      finished = (await page.evaluate(() => Module.locate("finishUi/finishGo"))) !== null;
    }
  }
  if (!finished) await locate(page, "finishUi/finishGo");
  await page.screenshot({ path: path.join(shots, "2-finished.png") });
  // The finish pays karma and the record is saved, through the refusals.
  const done = await waitForGame(page, "the finished level's karma, saved", (s) => s.record.karmaPts > first.record.karmaPts && s.unsaved === 0);
  assert.ok(await page.evaluate(() => window.gcRefusedWrites) >= 1, "the test's refusals were met");
  assert.ok(done.failedWrites >= 1, "the refused writes were counted as not saved");

  // Meanwhile every later grave has arrived, whole.
  await page.waitForFunction(() => { const s = Module.gcLater.state(); return s.queued + s.fetching === 0; },
                             { timeout: START_BOUND, polling: 200 });
  assert.deepEqual(await Promise.all(laterFiles.map((f) => fileSize(page, f))), laterFiles.map(expectedSize),
                   `${laterScene}'s grave arrived`);
  const refusedFile = refusedLater.slice("/later/".length);
  assert.equal(await fileSize(page, refusedFile), expectedSize(refusedFile), `${refusedFile}, refused once, arrived when asked again`);
  const laterBytes = bytesOf(downloads(1, true));
  const laterDoneMs = (await page.evaluate(() => Module.gcLater.state().doneMs)) - releasedMs;

  // Reload: the record comes back from IndexedDB.
  visit = 2;
  await page.reload({ waitUntil: "load", timeout: START_BOUND });
  const again = await waitForGame(page, "the game after the reload", (s) => s.frame >= 1, START_BOUND);
  await page.screenshot({ path: path.join(shots, "3-reloaded.png") });
  assert.equal(again.record.playerLevel, done.record.playerLevel);
  assert.equal(again.record.karmaPts, done.record.karmaPts);
  assert.deepEqual(again.record, done.record, "the whole record came back");

  // A hidden tab pauses the game (its frames stop) and showing it again resumes it. Headless
  // Chromium never hides a tab by itself, so the page is told it is hidden as a browser does.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const paused = await status(page);
  assert.equal(paused.hidden, true);
  for (let i = 0; i < 10; i++) await nextFrame(page);
  assert.equal((await status(page)).frame, paused.frame, "no game frame while the tab is hidden");
  await setHidden(false);
  await waitForGame(page, "the game to resume when shown", (s) => !s.hidden && s.frame > paused.frame + 5);
  // The later graves came again, from the browser's cache.
  await page.waitForFunction(() => { const s = Module.gcLater.state(); return s.queued + s.fetching === 0; },
                             { timeout: START_BOUND, polling: 200 });
  const again2 = downloads(2, true);
  // A revalidated file costs its headers only (the protocol reports such a 304 as the cached 200).
  assert.ok(again2.length > 0 && bytesOf(again2) < 2048 * again2.length,
            `the later graves came from the cache on the next visit (${bytesOf(again2)} bytes for ${again2.length} files)`);
  assert.deepEqual((await status(page)).errors, [], "the game logged no error");

  // A returning player whose level's grave has not arrived: the record names that level (edited
  // from another page of the site, with the game closed), and its grave is held back. The game
  // stays on the first level, drawing and showing that it waits, and goes on once it is here.
  visit = 3;
  laterHeld = barrier();
  const index = JSON.parse(fs.readFileSync(path.join(repo, "content/catalogs/levels.json"), "utf8"))
    .normalLevels.findIndex((l) => l.scene === laterScene);
  await editRecord(page, url, { loadSceneIndex: index, playerLevel: index + 1, levelUnlocked: index + 1, isBonusLevel: "false" });
  // The page's offline copy kept that grave on the visits before: it is taken out, as if it had
  // never arrived.
  await page.evaluate(async (files) => {
    for (const name of await caches.keys())
      for (const f of files) await (await caches.open(name)).delete(new URL("later/" + f, location.href).href, { ignoreSearch: true });
  }, laterFiles);
  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.gcLater.state().waitingFor !== "",
                             { timeout: START_BOUND, polling: 100 });
  assert.equal(await page.evaluate(() => Module.gcLater.state().waitingFor), laterScene, `the load of ${laterScene} waits`);
  const waiting = await status(page);
  await waitForGame(page, "frames while the load waits", (s) => s.frame > waiting.frame + 10);
  assert.equal((await status(page)).scene, waiting.scene, "the scene before stays while the grave is missing");
  assert.ok(await page.evaluate(() => Module.locate("GraveWaitManager/waitGo/waitText")), "the game says it waits");
  assert.equal(await page.evaluate(() => Module.locate("waitGo/offlineGo")), null, "while the grave is on its way, not that it needs the internet");
  await page.screenshot({ path: path.join(shots, "4-waiting.png") });
  laterHeld.open();
  laterHeld = null;
  await waitForGame(page, `${laterScene} once its grave is here`, (s) => s.scene === laterScene);
  await waitForGame(page, `${laterScene}'s first frames`, (s) => s.scene === laterScene && s.frame > waiting.frame + 20);
  await page.screenshot({ path: path.join(shots, "5-later-level.png") });
  assert.equal(await page.evaluate(() => Module.locate("GraveWaitManager/waitGo")), null, "the waiting screen is gone");

  assert.deepEqual((await status(page)).errors, [], "the game logged no error");
  assert.deepEqual(problems, [], "the page logged no error");

  const sorted = frameTimes.filter((v) => v > 0).sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)] ?? 0;
  console.log(`web figures: first visit download ${(firstVisitBytes / 1048576).toFixed(2)} MB compressed ` +
              `(then ${(laterBytes / 1048576).toFixed(2)} MB of later graves in the background, all there ` +
              `${laterDoneMs.toFixed(0)} ms after the test let them through); ` +
              `navigation to the first level's first frame ${firstFrameMs.toFixed(0)} ms; ` +
              `drag frame game-side median ${median.toFixed(2)} ms over ${sorted.length} frames`);
});
