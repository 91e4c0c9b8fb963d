// The page held as a phone is held, and heard: on a phone's screen turned sideways in a browser
// tab the game's card asks for the phone upright and the game pauses beneath it (its clock stops,
// its sound is muted), and it goes on when the phone is upright again; a tablet and a desktop
// window keep their landscape with no card. The game's sound plays through an AudioWorklet,
// never a ScriptProcessorNode, whose deprecation the browser would warn of.
// Run: node --test tests/web/turn.test.mjs (after scripts/web.sh --build). Screenshots go to out/web-test/.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { startServer } from "./serve.mjs";
import { nextFrame, openPhone, pageDir, PHONE, PHONE_AGENT, shots, START_BOUND, STEP_BOUND, status, waitForGame } from "./phone.mjs";

const SHAPES = [
  // [name, viewport, card expected]
  ["a phone upright", PHONE, false],
  ["a phone sideways", { ...PHONE, width: 844, height: 390, isLandscape: true }, true],
  ["a small phone sideways", { width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true }, true],
  ["a tablet sideways", { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true }, false],
  ["a desktop window, low and wide", { width: 900, height: 420, deviceScaleFactor: 1, isMobile: false, hasTouch: false }, false],
  ["the phone upright again", PHONE, false],
];

const cardShowing = (page) => page.evaluate(() => {
  const card = document.getElementById("turn");
  return !!card && getComputedStyle(card).display !== "none" && card.getBoundingClientRect().width >= innerWidth &&
    /upright/.test(card.innerText);
});
// The game's clock across a stretch of animation frames.
async function clockMoves(page) {
  const before = (await status(page)).time;
  for (let i = 0; i < 20; i++) await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  await new Promise((resolve) => setTimeout(resolve, 300));
  return (await status(page)).time > before;
}

test("a phone held sideways gets the card and a paused game, tablets and desktops keep landscape, the sound goes through a worklet", { timeout: 300_000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(pageDir, "index.html")), `${pageDir}/index.html is missing: run scripts/web.sh --build`);
  fs.mkdirSync(shots, { recursive: true });
  const server = await startServer(pageDir, 0, "127.0.0.1");
  const url = `http://127.0.0.1:${server.address().port}/`;
  t.after(() => server.close());
  const { page, problems } = await openPhone(t);
  const warnings = [];
  page.on("console", (m) => { if (/ScriptProcessor/i.test(m.text())) warnings.push(m.text()); });
  await page.goto(url, { waitUntil: "load", timeout: START_BOUND });
  await waitForGame(page, "the first level", (s) => s.firstLevelFrameMs > 0, START_BOUND);

  // A tap lets the browser start the sound; the worklet asks for buffers as it plays them.
  await page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.9);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === "running" && Module.gcSound && Module.gcSound.buffers > 20,
                             { timeout: STEP_BOUND, polling: 100 });
  assert.equal(await page.evaluate(() => Module.gcSound.worklet), true, "the sound plays through the AudioWorklet");
  assert.equal(await page.evaluate(() => !!Module.SDL2.audio.scriptProcessorNode.port), false, "SDL holds the stand-in, not a real node");

  for (const [name, viewport, card] of SHAPES) {
    await page.emulate({ viewport, userAgent: viewport.isMobile ? PHONE_AGENT : "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130 Safari/537.36" });
    // A change of touch or of mobile makes the browser load the page again: wait for the game.
    await waitForGame(page, `${name}: the game`, (s) => s.firstLevelFrameMs > 0, START_BOUND);
    await page.evaluate(() => window.dispatchEvent(new Event("resize")));
    await nextFrame(page).catch(() => {});
    assert.equal(await cardShowing(page), card, `${name}: the card ${card ? "shows" : "does not show"}`);
    const s = await status(page);
    assert.equal(s.sideways, card, `${name}: the game knows whether it is held sideways`);
    assert.equal(s.paused, card, `${name}: the game is ${card ? "paused" : "running"}`);
    assert.equal(s.muted, card, `${name}: its sound is ${card ? "muted" : "on"}`);
    assert.equal(await clockMoves(page), !card, `${name}: the game's clock ${card ? "stands" : "moves"}`);
    await page.screenshot({ path: path.join(shots, `turn-${name.replace(/\W+/g, "-")}.png`) });
  }
  assert.deepEqual(warnings, [], "the browser never warned of a ScriptProcessorNode");
  assert.deepEqual((await status(page)).errors, [], "the game logged no error");
  assert.deepEqual(problems, [], "the page met no error");
});
