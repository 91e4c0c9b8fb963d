// What a player's phone downloads and how soon the first level shows: headless Chromium opens the
// built page from the local server (compressed as a real host serves it) for five new players,
// each in a browser context of its own (an empty cache and storage), and each comes back once to
// the same address in the same tab. The server counts the bytes it sends: those asked for before
// the first level's first frame, and those of the whole game once every later grave has arrived. The byte bounds are asserted; the times are printed
// only (a shared machine's clock is too noisy to fail a build on).
// Run: node --test tests/web/size.test.mjs (after scripts/web.sh --build). Screenshots of the first
// round's two visits go to out/web-size/.
//   GC_WEB_DIR   the built page (default out/web)      CHROMIUM  the browser (default chromium)
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launchBrowser, serveCounted } from "./phone.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const pageDir = path.resolve(repo, process.env.GC_WEB_DIR || "out/web");
const shots = path.join(repo, "out/web-size");  // the browser test clears out/web-test
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const MB = 1048576;
const BEFORE_FIRST_FRAME_LIMIT = 2.0 * MB;  // what moves before the first level shows
const WHOLE_GAME_LIMIT = 6 * MB;          // and for every grave of the game
const VISITS = 5;
const START_BOUND = 120_000;  // loading and compiling the game on a busy 2-core machine


const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / MB).toFixed(2);

// A tab of its own for a player, with what goes wrong in it.
async function phoneTab(context) {
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36" });
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request: ${r.url()} ${r.failure()?.errorText}`));
  return { page, problems };
}

// One visit: the address opened in the tab, until the first level's first frame; the frame's
// time after navigation (the page's clock starts there) and its wall-clock moment, to set
// against the server's.
async function visit(page, url) {
  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.status().firstLevelFrameMs > 0,
                             { timeout: START_BOUND, polling: 20 });
  return page.evaluate(() => {
    const ms = Module.status().firstLevelFrameMs;
    return { ms, at: performance.timeOrigin + ms };
  });
}

// Every grave the page fetches after the first frame has arrived, and the game has met no error.
async function allArrived(page) {
  await page.waitForFunction(() => {
    const s = Module.gcLater.state();
    return s.queued + s.fetching === 0;
  }, { timeout: START_BOUND, polling: 100 });
  return page.evaluate(() => ({ later: Module.gcLater.state(), errors: Module.status().errors }));
}

test("a first visit downloads little before the first level shows, the whole game stays light, and both visits' first frames are timed", { timeout: 900_000 }, async (t) => {
  fs.mkdirSync(shots, { recursive: true });
  const served = await serveCounted(t, pageDir);
  const url = served.url;
  const browser = await launchBrowser(t, "gravecare-chromium-");

  const firstMs = [];
  const secondMs = [];
  const rounds = [];
  for (let round = 0; round < VISITS; round++) {
    // Each round is a new player: its own browser context starts with an empty cache and storage.
    const context = await browser.createBrowserContext();
    const { page, problems } = await phoneTab(context);
    served.sent = [];
    const first = await visit(page, url);
    firstMs.push(first.ms);
    const before = served.sent.filter((s) => s.at <= first.at);
    const arrived = await allArrived(page);
    if (round === 0) await page.screenshot({ path: path.join(shots, "size-first-level.png") });
    const whole = [...served.sent];
    assert.deepEqual(arrived.errors, [], "the game logged no error on the first visit");
    const bytes = (list) => list.reduce((n, s) => n + s.bytes, 0);
    rounds.push({ before: bytes(before), whole: bytes(whole), files: before.map((s) => `${s.name} ${s.bytes}${s.encoding ? " " + s.encoding : ""}`) });

    // The same player comes back to the address: the browser's cache has the files.
    await page.goto("about:blank");
    const second = await visit(page, url);
    secondMs.push(second.ms);
    if (round === 0) await page.screenshot({ path: path.join(shots, "size-second-visit.png") });
    assert.deepEqual(problems, [], "the page met no error on either visit");
    await context.close();
  }

  // The heaviest round is the one held to the bounds (they are all alike unless a download failed).
  const { before, whole, files } = rounds.reduce((a, b) => (b.before > a.before || b.whole > a.whole ? b : a));
  console.log(`web weight: first visit ${mb(before)} MB compressed before the first level's first frame ` +
              `(${files.join(", ")}), ${mb(whole)} MB for the whole game`);
  console.log(`web first frame after navigation, median of ${VISITS}: first visit ${median(firstMs).toFixed(0)} ms ` +
              `(${firstMs.map((v) => v.toFixed(0)).join(" ")}), second visit ${median(secondMs).toFixed(0)} ms ` +
              `(${secondMs.map((v) => v.toFixed(0)).join(" ")})`);
  assert.ok(rounds.every((r) => r.before > 0 && r.whole >= r.before), "the server saw the downloads");
  assert.ok(before <= BEFORE_FIRST_FRAME_LIMIT,
            `the first visit downloaded ${mb(before)} MB before the first level showed (at most ${mb(BEFORE_FIRST_FRAME_LIMIT)})`);
  assert.ok(whole <= WHOLE_GAME_LIMIT, `the whole game downloaded ${mb(whole)} MB (at most ${mb(WHOLE_GAME_LIMIT)})`);
});
