// Makes the built page installable and playable offline: copies the web app manifest beside it
// and writes its service worker (app/web/sw.js) with this build's name and the SHA-256 of every
// file, the page's own files copied on install and the later graves (later/) as they arrive.
// The build's name is made from those sums, so a build that changes any file is a new cache.
//   node scripts/web-offline.mjs PAGE_SOURCES OUT_DIR      (app/web out/web, after the rest is there)
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const [sources, out] = process.argv.slice(2);
if (!out) {
  console.error("usage: node scripts/web-offline.mjs PAGE_SOURCES OUT_DIR");
  process.exit(2);
}
const fail = (message) => {
  console.error(`web-offline: ${message}`);
  process.exit(1);
};
for (const needed of ["index.html", "gravecare.js", "gravecare.wasm", "icons/icon-192.png", "icons/icon-512.png"])
  if (!fs.existsSync(path.join(out, needed))) fail(`${out}/${needed} is missing`);
fs.copyFileSync(path.join(sources, "manifest.webmanifest"), path.join(out, "manifest.webmanifest"));

const files = [];
const walk = (dir) => {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.name.startsWith(".")) continue;  // the build's own notes (stamps), never the page's
    if (entry.isDirectory()) walk(full);
    else files.push(path.relative(out, full).split(path.sep).join("/"));
  }
};
walk(out);
// The precompressed siblings (FILE.br, FILE.gz: scripts/web-compress.mjs) are the server's
// business: the page asks for the file itself.
const sibling = (f) => /\.(br|gz)$/.test(f) && files.includes(f.slice(0, -3));
const sums = new Map(files.filter((f) => f !== "sw.js" && !sibling(f)).sort().map((f) =>
  [f, crypto.createHash("sha256").update(fs.readFileSync(path.join(out, f))).digest("hex")]));
const id = crypto.createHash("sha256").update([...sums].map(([f, s]) => `${s}  ${f}\n`).join("")).digest("hex").slice(0, 16);
const build = {
  id,
  first: [...sums].filter(([f]) => !f.startsWith("later/")).map(([f, s]) => ({ path: f, sha256: s })),
  later: Object.fromEntries([...sums].filter(([f]) => f.startsWith("later/"))),
  types: { ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
           ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
           ".obj": "text/plain; charset=utf-8", ".webmanifest": "application/manifest+json" },
};
const template = fs.readFileSync(path.join(sources, "sw.js"), "utf8");
const marker = /\/\*build\*\/.*\/\*build\*\//;
if (!marker.test(template)) fail(`${sources}/sw.js has no /*build*/ ... /*build*/ line to fill in`);
fs.writeFileSync(path.join(out, "sw.js"), template.replace(marker, () => `/*build*/${JSON.stringify(build)}/*build*/`));
const mb = (list) => (list.reduce((n, f) => n + fs.statSync(path.join(out, f)).size, 0) / 1048576).toFixed(1);
console.log(`web-offline: build ${id}: ${build.first.length} files (${mb(build.first.map((f) => f.path))} MB) ` +
            `copied on install, ${Object.keys(build.later).length} (${mb(Object.keys(build.later))} MB) as they arrive`);
