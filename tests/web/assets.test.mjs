// The page's lighter pictures and sounds (gc_webassets, run by scripts/web.sh): small pictures
// and sounds made here go through the tool, and what comes out is read back (pictures through
// libwebp's dwebp, as the browser build's libwebp reads them). An opaque picture becomes a WebP
// close to it; a see-through one becomes a WebP or a PNG of at most 256 colours, whichever is
// smaller, either way keeping every clear texel clear and every covering one covering; a sound
// becomes Ogg Vorbis whose stream ends at exactly its last sample, so a loop keeps its length.
// Run: node --test tests/web/assets.test.mjs (after scripts/web.sh --build, which builds the tool).
//   GC_WEBASSETS  the tool (default build/web-host/tools/gc_webassets)
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const tool = path.resolve(repo, process.env.GC_WEBASSETS || "build/web-host/tools/gc_webassets");

const CRC = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buf) => {
  let c = 0xffffffff;
  for (const b of buf) c = CRC[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
};

// An RGBA picture as a PNG, texel(x, y) -> [r, g, b, a].
function writePng(file, w, h, texel) {
  const rows = Buffer.alloc(h * (1 + 4 * w));
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) rows.set(texel(x, y), y * (1 + 4 * w) + 1 + 4 * x);
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", ihdr),
                                        chunk("IDAT", zlib.deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]));
}

// A PNG of 8-bit texels (RGB, RGBA or a palette with its clear entries) as {w, h, type, rgba}.
function readPng(file) {
  const b = fs.readFileSync(file);
  assert.equal(b.toString("latin1", 1, 4), "PNG", `${path.basename(file)} is a PNG`);
  let w, h, type, palette, clear = Buffer.alloc(0);
  const idat = [];
  for (let p = 8; p < b.length;) {
    const len = b.readUInt32BE(p), name = b.toString("latin1", p + 4, p + 8), d = b.subarray(p + 8, p + 8 + len);
    if (name === "IHDR") [w, h, type] = [d.readUInt32BE(0), d.readUInt32BE(4), d[9]];
    if (name === "PLTE") palette = d;
    if (name === "tRNS") clear = d;
    if (name === "IDAT") idat.push(d);
    p += 12 + len;
  }
  const bpp = { 2: 3, 3: 1, 6: 4 }[type];
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * bpp, px = Buffer.alloc(h * stride);
  for (let y = 0; y < h; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, up = y ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y ? px[(y - 1) * stride + x - bpp] : 0;
      const pp = a + up - c;
      const paeth = Math.abs(pp - a) <= Math.abs(pp - up) && Math.abs(pp - a) <= Math.abs(pp - c) ? a : Math.abs(pp - up) <= Math.abs(pp - c) ? up : c;
      const add = [0, a, up, (a + up) >> 1, paeth][filter];
      px[y * stride + x] = (raw[y * (stride + 1) + 1 + x] + add) & 255;
    }
  }
  const rgba = Buffer.alloc(w * h * 4);
  for (let i = 0; i < w * h; i++) {
    if (type === 3) {
      const e = px[i];
      rgba.set([palette[3 * e], palette[3 * e + 1], palette[3 * e + 2], e < clear.length ? clear[e] : 255], 4 * i);
    } else {
      rgba.set([px[i * bpp], px[i * bpp + 1], px[i * bpp + 2], bpp === 4 ? px[i * bpp + 3] : 255], 4 * i);
    }
  }
  return { w, h, type, rgba };
}

// Any copy of a picture, PNG or WebP, as {w, h, format, rgba}.
function readPicture(file) {
  const b = fs.readFileSync(file);
  if (b.toString("latin1", 0, 4) !== "RIFF" || b.toString("latin1", 8, 12) !== "WEBP") return { ...readPng(file), format: "png" };
  const pam = spawnSync("dwebp", [file, "-pam", "-o", "-"], { maxBuffer: 1 << 26 });
  assert.equal(pam.status, 0, `dwebp reads ${path.basename(file)} (scripts/setup.sh web installs it): ${pam.stderr}`);
  const out = pam.stdout, end = out.indexOf("ENDHDR\n");
  const head = out.toString("latin1", 0, end);
  const field = (name) => Number(new RegExp(`${name} (\\d+)`).exec(head)[1]);
  assert.equal(field("DEPTH"), 4);
  return { w: field("WIDTH"), h: field("HEIGHT"), format: "webp", rgba: out.subarray(end + 7) };
}

// An Ogg stream's pages: the last one's granule position is the sound's length in samples.
function oggLength(file) {
  const b = fs.readFileSync(file);
  assert.equal(b.toString("latin1", 0, 4), "OggS", `${path.basename(file)} is Ogg`);
  let granule = -1n, at = 0;
  while (at + 27 <= b.length && b.toString("latin1", at, at + 4) === "OggS") {
    granule = b.readBigInt64LE(at + 6);
    const segments = b[at + 26];
    let body = 0;
    for (let i = 0; i < segments; i++) body += b[at + 27 + i];
    at += 27 + segments + body;
  }
  assert.equal(at, b.length, "the stream is whole pages");
  assert.ok(b.includes(Buffer.from("vorbis", "latin1")), "of Vorbis");
  return Number(granule);
}

// A mono 16-bit WAV of the given samples.
function writeWav(file, samples, rate = 44100) {
  const data = Buffer.alloc(2 * samples.length);
  samples.forEach((s, i) => data.writeInt16LE(s, 2 * i));
  const head = Buffer.alloc(44);
  head.write("RIFF", 0, "latin1");
  head.writeUInt32LE(36 + data.length, 4);
  head.write("WAVEfmt ", 8, "latin1");
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20);
  head.writeUInt16LE(1, 22);
  head.writeUInt32LE(rate, 24);
  head.writeUInt32LE(2 * rate, 28);
  head.writeUInt16LE(2, 32);
  head.writeUInt16LE(16, 34);
  head.write("data", 36, "latin1");
  head.writeUInt32LE(data.length, 40);
  fs.writeFileSync(file, Buffer.concat([head, data]));
}

test("the page's copies of pictures and sounds are lighter and read back as the game's", () => {
  assert.ok(fs.existsSync(tool), `${tool} is missing: run scripts/web.sh --build`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "gravecare-webassets-"));
  try {
    const noise = (x, y, k) => (Math.imul(x * 73856093 ^ y * 19349663 ^ k * 83492791, 2654435761) >>> 24) & 255;
    const pictures = {
      // A stone: opaque, grainy.
      stone: [96, 96, (x, y) => [120 + (noise(x, y, 1) >> 3), 118 + (noise(x, y, 1) >> 3), 110 + (noise(x, y, 2) >> 4), 255]],
      // An icon: a few hundred colours, faint edges and clear texels between.
      icon: [64, 64, (x, y) => ((x + y) % 7 === 0 ? [0, 0, 0, 0] : [x * 4, 100, 50, 255 - (y % 8) * 30])],
      // Noise in every channel: no 256 colours come near it.
      noise: [64, 64, (x, y) => [noise(x, y, 1), noise(x, y, 2), noise(x, y, 3), 1 + (noise(x, y, 4) % 255)]],
    };
    // A two-second loop and a sound of a prime number of samples, which no Vorbis block holds.
    const tone = (n) => Array.from({ length: n }, (_, i) => Math.round(9000 * Math.sin(i * 0.031) + 4000 * Math.sin(i * 0.17)));
    const sounds = { loop: tone(88200), odd: tone(18521) };
    const args = [];
    for (const [name, [w, h, texel]] of Object.entries(pictures)) {
      writePng(path.join(dir, `${name}.png`), w, h, texel);
      args.push(path.join(dir, `${name}.png`), path.join(dir, "out", `${name}.png`));
    }
    for (const [name, samples] of Object.entries(sounds)) {
      writeWav(path.join(dir, `${name}.wav`), samples);
      args.push(path.join(dir, `${name}.wav`), path.join(dir, "out", `${name}.wav`));
    }
    const run = spawnSync(tool, ["--verbose", ...args], { encoding: "utf8" });
    assert.equal(run.status, 0, `the tool failed: ${run.stderr}`);
    const original = (name) => fs.readFileSync(path.join(dir, name));
    const copy = (name) => fs.readFileSync(path.join(dir, "out", name));

    const stone = copy("stone.png");
    assert.equal(stone.toString("latin1", 8, 12), "WEBP", "the opaque stone is a WebP");
    assert.ok(stone.length < original("stone.png").length, "and smaller");
    const sameStone = [readPng(path.join(dir, "stone.png")), readPicture(path.join(dir, "out", "stone.png"))];
    let stoneSquared = 0;
    for (let i = 0; i < sameStone[0].rgba.length; i++) stoneSquared += (sameStone[0].rgba[i] - sameStone[1].rgba[i]) ** 2;
    assert.ok(Math.sqrt(stoneSquared / sameStone[0].rgba.length) < 8, "and close to the stone");

    // Whatever form a see-through picture takes, clear stays clear and covering stays covering.
    const keepsCoverage = (name, closeness) => {
      const before = readPng(path.join(dir, `${name}.png`)), after = readPicture(path.join(dir, "out", `${name}.png`));
      assert.deepEqual([after.w, after.h], [before.w, before.h]);
      let squared = 0, covering = 0;
      for (let i = 0; i < before.w * before.h; i++) {
        const a = before.rgba[4 * i + 3], b = after.rgba[4 * i + 3];
        assert.equal(b === 0, a === 0, `${name} texel ${i}: clear stays clear and covering stays covering`);
        if (!a) continue;
        covering++;
        for (let k = 0; k < 4; k++) squared += (before.rgba[4 * i + k] - after.rgba[4 * i + k]) ** 2;
      }
      if (closeness) assert.ok(Math.sqrt(squared / (4 * covering)) < closeness, `${name}'s colours stay close`);
      return after.format;
    };
    assert.ok(["webp", "png"].includes(keepsCoverage("icon", 8)), "the icon is a WebP or a PNG");
    assert.ok(copy("icon.png").length < original("icon.png").length, "and it is smaller");
    keepsCoverage("noise", 0);
    assert.ok(copy("noise.png").length <= original("noise.png").length, "noise is never made heavier");

    for (const name of ["loop", "odd"]) {
      assert.equal(oggLength(path.join(dir, "out", `${name}.wav`)), sounds[name].length, `the ${name} sound keeps its length to the sample`);
      assert.ok(copy(`${name}.wav`).length * 3 < original(`${name}.wav`).length, `at under a third of its bytes`);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
