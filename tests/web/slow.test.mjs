// A first visit as a phone on a slow mobile link meets it: headless Chromium with its processor
// slowed four times and the network held to 1.6 Mbit/s down, 750 kbit/s up and 150 ms round
// trip, a fresh browser context each visit. The page's own loading screen (title, picture, bar)
// is there from the first paint, its bar moves with the bytes through values between its ends and
// never shows emscripten's raw byte counts, and it is gone once the first level's first frame is
// drawn. The bytes sent before that frame are asserted; the times (to the loading screen's paint
// and to the first level frame) are printed only, a shared machine's clock being too noisy to fail
// a build on.
// Run: node --test tests/web/slow.test.mjs (after scripts/web.sh --build).
//   GC_WEB_SLOW_VISITS  visits to take the median of (default 1; 3 for the figures)
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { launchBrowser, pageDir, PHONE, PHONE_AGENT, serveCounted, shots, START_BOUND } from "./phone.mjs";

const MB = 1048576;
const BEFORE_FIRST_FRAME_LIMIT = 2.0 * MB;
const SLOW = { offline: false, latency: 150, downloadThroughput: 1_600_000 / 8, uploadThroughput: 750_000 / 8 };
const CPU_SLOWDOWN = 4;
const VISITS = Math.max(1, Number(process.env.GC_WEB_SLOW_VISITS) || 1);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// What the page showed, as it showed it: each animation frame notes whether the loading screen
// was there, its bar's value and the text on the page, until the first level's first frame.
function watchLoading() {
  window.__loading = { frames: [], values: [], rawCounts: false };
  const look = () => {
    const seen = window.__loading;
    const screen = document.getElementById("loading");
    const shown = !!screen && getComputedStyle(screen).visibility !== "hidden";
    const bar = shown && screen.querySelector("[role=progressbar]");
    const first = window.Module && Module.calledRun && Module.status().firstLevelFrameMs > 0;
    if (bar) seen.values.push(Number(bar.getAttribute("aria-valuenow")));
    if (/Downloading data/.test(document.body ? document.body.innerText : "")) seen.rawCounts = true;
    seen.frames.push(shown ? 1 : 0);
    if (first) return;
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

test("a first visit on a slow phone and link sees the game's loading screen at once and its first level after at most the bytes it needs", { timeout: 600_000 }, async (t) => {
  fs.mkdirSync(shots, { recursive: true });
  const served = await serveCounted(t, pageDir);
  const url = served.url;
  const browser = await launchBrowser(t, "gravecare-slow-");
  const visits = [];
  for (let v = 0; v < VISITS; v++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: CPU_SLOWDOWN });
    await page.evaluateOnNewDocument(watchLoading);
    served.sent = [];
    await page.goto(url, { waitUntil: "domcontentloaded", timeout: START_BOUND });
    if (v === 0) {
      await page.waitForFunction(() => Number(document.querySelector("#loading [role=progressbar]")?.getAttribute("aria-valuenow")) > 0,
                                 { timeout: START_BOUND, polling: 50 });
      await page.screenshot({ path: path.join(shots, "slow-loading.png") });
    }
    await page.waitForFunction(() => window.Module && Module.calledRun && Module.status().firstLevelFrameMs > 0,
                               { timeout: 2 * START_BOUND, polling: 50 });
    const seen = await page.evaluate(() => {
      const paint = performance.getEntriesByName("first-contentful-paint")[0];
      const loading = window.__loading;
      return {
        paintMs: paint ? paint.startTime : -1,
        firstFrameMs: Module.status().firstLevelFrameMs,
        at: performance.timeOrigin + Module.status().firstLevelFrameMs,
        loading,
        screenGone: getComputedStyle(document.getElementById("loading")).visibility === "hidden",
        errors: Module.status().errors,
      };
    });
    const before = served.sent.filter((s) => s.at <= seen.at).reduce((n, s) => n + s.bytes, 0);
    visits.push({ ...seen, before });
    if (v === 0) await page.screenshot({ path: path.join(shots, "slow-first-level.png") });
    await context.close();

    const { loading } = seen;
    assert.ok(loading.frames.length > 0 && loading.frames[0] === 1, "the loading screen is on the page's first painted frame");
    assert.ok(loading.frames.every((f, i) => f === 1 || i === loading.frames.length - 1), "and stays until the first level's frame");
    assert.ok(seen.screenGone, "it is gone once the first level shows");
    assert.ok(loading.values.some((p) => p > 0 && p < 100), "its bar passed through values between its ends");
    assert.ok(loading.values.every((p, i) => i === 0 || p >= loading.values[i - 1]), "never going back");
    assert.equal(loading.rawCounts, false, "no raw byte counts were shown");
    assert.deepEqual(seen.errors, [], "the game logged no error");
  }
  const mb = (bytes) => (bytes / MB).toFixed(2);
  const heaviest = Math.max(...visits.map((v) => v.before));
  console.log(`web slow first visit (CPU x${CPU_SLOWDOWN}, 1.6 Mbit/s down, 750 kbit/s up, 150 ms), median of ${VISITS}: ` +
              `loading screen painted at ${median(visits.map((v) => v.paintMs)).toFixed(0)} ms, first level frame at ` +
              `${median(visits.map((v) => v.firstFrameMs)).toFixed(0)} ms (${visits.map((v) => v.firstFrameMs.toFixed(0)).join(" ")}), ` +
              `${mb(heaviest)} MB before it`);
  assert.ok(heaviest <= BEFORE_FIRST_FRAME_LIMIT,
            `${mb(heaviest)} MB went before the first level's frame (at most ${mb(BEFORE_FIRST_FRAME_LIMIT)})`);
});
