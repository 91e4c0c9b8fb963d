// The browser page on screens of other shapes: in a 390x844 portrait phone viewport the game's
// screen is the whole canvas at the phone's pixel ratio and its picture reaches every edge (no
// black bars); on a screen turned to landscape (a tablet's: a phone held sideways waits under the
// card asking to turn it upright, turn.test.mjs) it follows at once and still fills the page; a
// tap at a button's middle, as the game places it, presses it.
// Run: node --test tests/web/ (after scripts/web.sh --build). Screenshots go to out/web-fill/.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "./serve.mjs";
import { launchBrowser } from "./phone.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const pageDir = path.resolve(repo, process.env.GC_WEB_DIR || "out/web");
const shots = path.join(repo, "out/web-fill");
const PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LANDSCAPE = { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const LANDSCAPE_NAME = `${LANDSCAPE.width}x${LANDSCAPE.height}`;
const START_BOUND = 120_000;
const STEP_BOUND = 60_000;


const nextFrame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

async function waitForGame(page, what, predicate, bound = STEP_BOUND) {
  const started = Date.now();
  for (;;) {
    const s = await page.evaluate(() => (window.Module && Module.calledRun ? Module.status() : null));
    if (s && predicate(s)) return s;
    if (Date.now() - started > bound) throw new Error(`timed out after ${bound} ms waiting for ${what}; status: ${JSON.stringify(s)?.slice(0, 300)}`);
    await nextFrame(page);
  }
}

// Share of the page's edge pixels (outermost two rows and columns) that are black, from a
// screenshot decoded in the page itself.
async function blackEdgeShare(page, file) {
  const png = await page.screenshot({ encoding: "base64" });
  fs.writeFileSync(file, Buffer.from(png, "base64"));
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let black = 0, all = 0;
    const at = (x, y) => {
      const i = (y * c.width + x) * 4;
      all++;
      if (px[i] < 12 && px[i + 1] < 12 && px[i + 2] < 12) black++;
    };
    for (const x of [0, 1, c.width - 2, c.width - 1]) for (let y = 0; y < c.height; y++) at(x, y);
    for (const y of [0, 1, c.height - 2, c.height - 1]) for (let x = 0; x < c.width; x++) at(x, y);
    return black / all;
  }, png);
}

function expectFills(status, viewport, what) {
  const want = [viewport.width * viewport.deviceScaleFactor, viewport.height * viewport.deviceScaleFactor];
  assert.deepEqual(status.screenSize, want, `${what}: the game's screen is the canvas's pixels`);
  const [fw, fh] = status.frameSize;
  assert.ok(Math.abs(fw / fh - want[0] / want[1]) < 0.01, `${what}: a ${fw}x${fh} frame has the screen's shape`);
}

test("the page fills a phone's screen in portrait and a tablet's in landscape, and taps land", { timeout: 400_000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(pageDir, "index.html")), `${pageDir}/index.html is missing: run scripts/web.sh --build`);
  fs.mkdirSync(shots, { recursive: true });
  const server = await startServer(pageDir, 0, "127.0.0.1");
  t.after(() => server.close());
  const browser = await launchBrowser(t, "gravecare-fill-");
  const page = await browser.newPage();
  await page.emulate({ viewport: PORTRAIT, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36" });
  await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: "load", timeout: START_BOUND });

  // Portrait: the first level, edge to edge.
  let s = await waitForGame(page, "the first level", (st) => st.firstLevelFrameMs > 0, START_BOUND);
  for (let i = 0; i < 30; i++) await nextFrame(page);
  s = await page.evaluate(() => Module.status());
  expectFills(s, PORTRAIT, "portrait");
  const portraitBlack = await blackEdgeShare(page, path.join(shots, "fill-390x844.png"));
  assert.ok(portraitBlack < 0.02, `${(portraitBlack * 100).toFixed(1)} % of the portrait page's edges are black`);

  // Turned: the screen follows, with no bars either.
  await page.setViewport(LANDSCAPE);
  s = await waitForGame(page, "the landscape screen", (st) => st.screenSize[0] === LANDSCAPE.width * LANDSCAPE.deviceScaleFactor);
  for (let i = 0; i < 10; i++) await nextFrame(page);
  s = await page.evaluate(() => Module.status());
  expectFills(s, LANDSCAPE, "landscape");
  const landscapeBlack = await blackEdgeShare(page, path.join(shots, `fill-${LANDSCAPE_NAME}.png`));
  t.diagnostic(`black edge pixels: portrait ${(portraitBlack * 100).toFixed(2)} %, landscape ${(landscapeBlack * 100).toFixed(2)} %; frames ${s.frameSize.join("x")} on a ${s.screenSize.join("x")} screen`);
  assert.ok(landscapeBlack < 0.02, `${(landscapeBlack * 100).toFixed(1)} % of the landscape page's edges are black`);

  // A tap on the settings button's middle (fractions of the frame, which is the whole canvas)
  // opens the settings.
  const at = await page.evaluate(() => Module.locate("settingsBtn"));
  assert.ok(at, "the settings button is on screen");
  const rect = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  await page.touchscreen.tap(rect[0] + at.x * rect[2], rect[1] + at.y * rect[3]);
  const opened = await (async () => {
    const started = Date.now();
    while (Date.now() - started < STEP_BOUND) {
      if (await page.evaluate(() => Module.locate("settingsGo/panel") !== null)) return true;
      await nextFrame(page);
    }
    return false;
  })();
  assert.ok(opened, "the tap at the settings button's middle opened the settings");
  await page.screenshot({ path: path.join(shots, `fill-${LANDSCAPE_NAME}-settings.png`) });
});
