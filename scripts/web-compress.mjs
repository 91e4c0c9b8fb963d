// Writes FILE.br (brotli at its best) and FILE.gz beside each file of the built page that
// compression makes smaller, as a host's precompressed files: the page's server sends them to a
// browser that takes that coding (tests/web/serve.mjs), so the engine and the content package
// cost a player their compressed bytes without the server compressing them on every visit.
// Pictures are compressed already and are left alone. Siblings left from an earlier build are
// removed with their file.
//   node scripts/web-compress.mjs DIR
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { promisify } from "node:util";

const brotli = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);
const PACKED = new Set([".png", ".jpg", ".jpeg", ".webp"]);
const SIBLINGS = [".br", ".gz"];

const dir = process.argv[2];
if (!dir) {
  console.error("usage: node scripts/web-compress.mjs DIR");
  process.exit(2);
}
const files = [];
const walk = (d) => {
  for (const entry of fs.readdirSync(d, { withFileTypes: true })) {
    const full = path.join(d, entry.name);
    if (entry.isDirectory()) walk(full);
    else files.push(full);
  }
};
walk(dir);
const plain = files.filter((f) => !SIBLINGS.includes(path.extname(f)));
for (const f of files)
  if (SIBLINGS.includes(path.extname(f)) && !plain.includes(f.slice(0, -3))) fs.rmSync(f);

let before = 0;
let after = 0;
// The compressions run side by side on node's worker threads.
await Promise.all(plain.filter((f) => !PACKED.has(path.extname(f))).map(async (file) => {
  const body = fs.readFileSync(file);
  const size = body.length;
  const params = { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
                   [zlib.constants.BROTLI_PARAM_SIZE_HINT]: size };
  const [br, gz] = await Promise.all([brotli(body, { params }), gzip(body, { level: 9 })]);
  before += size;
  after += Math.min(size, br.length);
  for (const [suffix, packed] of [[".br", br], [".gz", gz]]) {
    const sibling = file + suffix;
    if (packed.length < size) fs.writeFileSync(sibling, packed);
    else fs.rmSync(sibling, { force: true });
  }
}));
const mb = (n) => (n / 1048576).toFixed(2);
console.log(`web-compress: ${mb(before)} MB of page files are ${mb(after)} MB with brotli`);
