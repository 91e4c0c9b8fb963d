// What the page tests share: headless Chromium as a phone (portrait, pixel ratio 3, touch only)
// on a page served by serve.mjs, and the game driven as a finger drives it, each wait on a
// condition with a generous bound, never a guessed sleep.
//   GC_WEB_DIR   the built page (default out/web)      CHROMIUM  the browser (default chromium)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import assert from "node:assert/strict";
import puppeteer from "puppeteer-core";
import { startServer } from "./serve.mjs";

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const pageDir = path.resolve(repo, process.env.GC_WEB_DIR || "out/web");
export const shots = path.join(repo, "out/web-test");
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const START_BOUND = 120_000;  // loading and compiling the game on a busy 2-core machine
export const STEP_BOUND = 60_000;    // any one thing the game is asked to do
export const PHONE_AGENT = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36";

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const p of ["/usr/bin/chromium", "/usr/bin/chromium-browser"]) if (fs.existsSync(p)) return p;
  throw new Error("no chromium: install it with scripts/setup.sh web");
}

// Headless Chromium with a fresh profile (IndexedDB and the offline copy start empty and live
// across reloads), closed with its profile when the test ends.
export async function launchBrowser(t, profilePrefix = "gravecare-chromium-") {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), profilePrefix));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    protocolTimeout: 2 * START_BOUND,
    userDataDir: profile,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
           "--no-first-run", "--no-default-browser-check", "--disable-background-timer-throttling"],
  });
  t.after(async () => {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  });
  return browser;
}

// The built page served for the test, with every body the server sends noted in `sent` (the
// page's path, when the request came and its bytes on the wire); a test empties it between visits.
export async function serveCounted(t, dir = pageDir) {
  assert.ok(fs.existsSync(path.join(dir, "index.html")), `${dir}/index.html is missing: run scripts/web.sh --build`);
  const served = { sent: [], url: "" };
  const server = await startServer(dir, 0, "127.0.0.1", { sent: (s) => served.sent.push(s) });
  served.url = `http://127.0.0.1:${server.address().port}/`;
  t.after(() => server.close());
  return served;
}

// A fresh browser whose first page is a phone, with the page's errors collected.
export async function openPhone(t) {
  const browser = await launchBrowser(t);
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
  const problems = [];
  page.on("console", (m) => {
    const at = m.location()?.url ?? "";
    if (m.type() === "error" && !at.endsWith("/favicon.ico")) problems.push(`console: ${m.text()} (${at})`);
  });
  page.on("pageerror", (e) => problems.push(`page: ${e.message}`));
  return { browser, page, problems };
}

// One game frame drawn in the page, with that frame's game-side milliseconds. A page that stops
// drawing fails the wait instead of hanging it.
export const nextFrame = (page) => page.evaluate((bound) => new Promise((resolve, reject) => {
  const late = setTimeout(() => reject(new Error(`no frame was drawn in ${bound} ms`)), bound);
  requestAnimationFrame(() => {
    clearTimeout(late);
    try { resolve(window.Module && Module.calledRun ? Module._gc_game_ms() : 0); } catch (e) { reject(new Error(`the game has stopped: ${e.message || e}`)); }
  });
}), STEP_BOUND);
export const status = (page) => page.evaluate(() => Module.status());

export async function waitForGame(page, what, predicate, bound = STEP_BOUND) {
  const started = Date.now();
  for (;;) {
    const s = await page.evaluate(() => (window.Module && Module.calledRun ? Module.status() : null));
    if (s && predicate(s)) return s;
    if (Date.now() - started > bound) throw new Error(`timed out after ${bound} ms waiting for ${what}; status: ${JSON.stringify(s)?.slice(0, 400)}`);
    await nextFrame(page);
  }
}

// A point of the game's frame (fractions) in page pixels, through the letterbox the game draws.
export async function toPage(page, fx, fy) {
  return page.evaluate((fx, fy) => {
    const rect = Module.canvas.getBoundingClientRect();
    const [rw, rh] = Module.status().frameSize;
    const scale = Math.min(rect.width / rw, rect.height / rh);
    const w = rw * scale, h = rh * scale;
    return { x: rect.left + (rect.width - w) / 2 + fx * w, y: rect.top + (rect.height - h) / 2 + fy * h };
  }, fx, fy);
}

export async function locate(page, objectPath, bound = STEP_BOUND) {
  const started = Date.now();
  for (;;) {
    const at = await page.evaluate((p) => Module.locate(p), objectPath);
    if (at) return at;
    if (Date.now() - started > bound) throw new Error(`"${objectPath}" never came on screen`);
    await nextFrame(page);
  }
}

// A panel's buttons take no press in their first 0.4 s on screen (the game's clock is the page's
// real time): the finger comes down once the object has been in sight a little longer, as a
// player's does.
export const PRESS_SETTLE_MS = 450;

export async function tap(page, objectPath) {
  await locate(page, objectPath);
  const seen = Date.now();
  while (Date.now() - seen < PRESS_SETTLE_MS) await nextFrame(page);
  const at = await locate(page, objectPath);
  const p = await toPage(page, at.x, at.y);
  await page.touchscreen.touchStart(p.x, p.y);
  await nextFrame(page);
  await nextFrame(page);
  await page.touchscreen.touchEnd();
  await nextFrame(page);
}

// One finger stroke across the frame in `steps` moves, a drawn frame between moves as a real finger
// gives; `frameTimes`, when given, gathers each move's frame milliseconds.
export async function stroke(page, from, to, steps, frameTimes = null) {
  const a = await toPage(page, from[0], from[1]);
  const b = await toPage(page, to[0], to[1]);
  await page.touchscreen.touchStart(a.x, a.y);
  await nextFrame(page);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(a.x + (b.x - a.x) * (i / steps), a.y + (b.y - a.y) * (i / steps));
    const ms = await nextFrame(page);
    frameTimes?.push(ms);
  }
  await page.touchscreen.touchEnd();
  await nextFrame(page);
}

// The first level from its start: once its panel has settled, the hose (the first one where the
// level offers a choice) over the grave from top to bottom until the finish screen shows.
export async function washFirstLevel(page) {
  const start = await waitForGame(page, "the first level", (s) => s.scene.startsWith("Level") && s.firstLevelFrameMs > 0, START_BOUND);
  await waitForGame(page, "the level to settle", (s) => s.time >= start.time + 3);
  if (await page.evaluate(() => Module.locate("waterSelect/tool0"))) await tap(page, "waterSelect/tool0");
  for (let pass = 0; pass < 4; pass++) {
    for (let row = 0; row < 12; row++) {
      const y = 0.33 + row * 0.03;
      const [x1, x2] = row % 2 === 0 ? [0.22, 0.78] : [0.78, 0.22];
      await stroke(page, [x1, y], [x2, y], 24);
      if (await page.evaluate(() => Module.locate("finishUi/finishGo"))) return;
    }
  }
  await locate(page, "finishUi/finishGo");
}

// The player's record edited as another page of the site would, with the game closed: the page
// goes to a file of the site that is not the game, changes the fields, and comes back.
export async function editRecord(page, url, fields) {
  await page.goto(url + "gravecare.js", { waitUntil: "load", timeout: START_BOUND });
  await page.evaluate((fields) => new Promise((resolve, reject) => {
    const open = indexedDB.open("gravecare", 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction("entries", "readwrite");
      const entries = tx.objectStore("entries");
      const read = entries.get("system");
      read.onsuccess = () => {
        let xml = read.result;
        for (const [field, value] of Object.entries(fields)) {
          const pattern = new RegExp(`<${field}>[^<]*</${field}>`);
          if (!pattern.test(xml)) { reject(new Error(`the record has no ${field}`)); return; }
          xml = xml.replace(pattern, `<${field}>${value}</${field}>`);
        }
        entries.put(xml, "system");
      };
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), fields);
}
