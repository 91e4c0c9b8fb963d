// The page's lighter pictures and sounds (gc_webassets, run by scripts/web.sh): small pictures
// and sounds made here go through the tool, and what comes out is read back as the browser
// build's libraries read it. An opaque picture becomes a JPEG; a see-through one of a few hundred
// colours becomes a PNG of at most 256 that keeps every clear texel clear and every covering one
// covering; one that 256 colours would spoil, and a sound whose samples no block size holds
// exactly, stay as they are; a loop becomes ADPCM of exactly its length and close to its sound.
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

const STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97,
  107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963,
  1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484,
  7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767];
const MOVES = [-1, -1, -1, -1, 2, 4, 6, 8];

// A WAV's chunks, and its samples decoded as a player's SDL decodes them (PCM or IMA ADPCM).
function readWav(file) {
  const b = fs.readFileSync(file);
  const chunks = {};
  for (let p = 12; p + 8 <= b.length;) {
    const len = b.readUInt32LE(p + 4);
    chunks[b.toString("latin1", p, p + 4)] = b.subarray(p + 8, p + 8 + len);
    p += 8 + len + (len & 1);
  }
  const fmt = chunks["fmt "], data = chunks.data;
  const format = fmt.readUInt16LE(0), blockAlign = fmt.readUInt16LE(12);
  const samples = [];
  if (format === 1) {
    for (let i = 0; i + 1 < data.length; i += 2) samples.push(data.readInt16LE(i));
  } else {
    assert.equal(data.length % blockAlign, 0, "the ADPCM data is whole blocks");
    for (let at = 0; at < data.length; at += blockAlign) {
      let predictor = data.readInt16LE(at), index = data[at + 2];
      samples.push(predictor);
      for (let k = at + 4; k < at + blockAlign; k++)
        for (const n of [data[k] & 15, data[k] >> 4]) {
          const step = STEPS[index];
          let delta = step >> 3;
          if (n & 4) delta += step;
          if (n & 2) delta += step >> 1;
          if (n & 1) delta += step >> 2;
          predictor = Math.max(-32768, Math.min(32767, predictor + (n & 8 ? -delta : delta)));
          index = Math.max(0, Math.min(88, index + MOVES[n & 7]));
          samples.push(predictor);
        }
    }
  }
  return { format, fact: chunks.fact ? chunks.fact.readUInt32LE(0) : null, samples };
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
    // A two-second loop (88200 samples, a whole number of blocks) and a sound of a prime number
    // of samples, which no block size holds.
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
    assert.deepEqual([...stone.subarray(0, 3)], [0xff, 0xd8, 0xff], "the opaque stone is a JPEG");
    assert.ok(stone.length < original("stone.png").length, "and smaller");

    const before = readPng(path.join(dir, "icon.png")), after = readPng(path.join(dir, "out", "icon.png"));
    assert.equal(after.type, 3, "the icon is a PNG of a palette");
    assert.deepEqual([after.w, after.h], [before.w, before.h]);
    let squared = 0, covering = 0;
    for (let i = 0; i < before.w * before.h; i++) {
      const a = before.rgba[4 * i + 3], b = after.rgba[4 * i + 3];
      assert.equal(b === 0, a === 0, `texel ${i}: clear stays clear and covering stays covering`);
      if (!a) continue;
      covering++;
      for (let k = 0; k < 4; k++) squared += (before.rgba[4 * i + k] - after.rgba[4 * i + k]) ** 2;
    }
    assert.ok(Math.sqrt(squared / (4 * covering)) < 4, "the icon's colours stay close");
    assert.ok(copy("icon.png").length < original("icon.png").length, "and it is smaller");
    assert.deepEqual(copy("noise.png"), original("noise.png"), "a picture 256 colours would spoil is copied");

    const loop = readWav(path.join(dir, "out", "loop.wav"));
    assert.equal(loop.format, 0x11, "the loop is IMA ADPCM");
    assert.equal(loop.samples.length, sounds.loop.length, "of exactly the loop's length");
    assert.equal(loop.fact, sounds.loop.length);
    let signal = 0, error = 0;
    sounds.loop.forEach((s, i) => { signal += s * s; error += (s - loop.samples[i]) ** 2; });
    assert.ok(10 * Math.log10(signal / error) > 30, `the loop sounds as it did (${(10 * Math.log10(signal / error)).toFixed(1)} dB)`);
    assert.ok(copy("loop.wav").length * 3 < original("loop.wav").length, "at about a quarter of the bytes");
    assert.deepEqual(copy("odd.wav"), original("odd.wav"), "a sound no block size holds is copied");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
