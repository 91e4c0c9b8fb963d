// Makes the built page installable and playable offline: copies the web app manifest beside it
// and writes its service worker, out/web/sw.js: Workbox's runtime (from scripts/node_modules,
// installed by scripts/setup.sh web) joined to app/web/sw.js, with the list of every file the
// build wrote into the folder (workbox-build's injectManifest), each with its SHA-256 as its
// revision and its integrity. A build that changes a file changes its entry only: the players'
// copies keep every other file.
//   node scripts/web-offline.mjs PAGE_SOURCES OUT_DIR      (app/web out/web, after the rest is there)
import crypto from "node:crypto";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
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

const require = createRequire(import.meta.url);
let injectManifest;
try {
  ({ injectManifest } = await import("workbox-build"));
} catch (e) {
  fail(`workbox-build is not installed (scripts/setup.sh web installs it): ${e.message}`);
}
// The runtime the worker uses, in the order its parts need each other.
const runtime = ["workbox-core", "workbox-routing", "workbox-strategies", "workbox-precaching"].map((name) => {
  const file = path.join(path.dirname(require.resolve(`${name}/package.json`)), "build", `${name}.prod.js`);
  return fs.readFileSync(file, "utf8").replace(/^\/\/# sourceMappingURL=.*$/m, "");
}).join("\n");
const template = fs.readFileSync(path.join(sources, "sw.js"), "utf8");
if (template.split("self.__WB_MANIFEST").length !== 2) fail(`${sources}/sw.js must name self.__WB_MANIFEST once`);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "gravecare-sw-"));
const joined = path.join(work, "sw.js");
fs.writeFileSync(joined, `${runtime}\n${template}`);

const sha256 = (file) => crypto.createHash("sha256").update(fs.readFileSync(path.join(out, file))).digest();
let files = 0, bytes = 0;
try {
  const { warnings } = await injectManifest({
    swSrc: joined,
    swDest: path.join(out, "sw.js"),
    globDirectory: out,
    globPatterns: ["**/*"],
    globIgnores: ["sw.js"],  // itself; the build's own notes (dotfiles) are never matched
    maximumFileSizeToCacheInBytes: 1 << 30,
    manifestTransforms: [async (entries) => {
      // The precompressed siblings (FILE.br, FILE.gz: scripts/web-compress.mjs) are the server's
      // business: the page asks for the file itself.
      const sibling = (url) => /\.(br|gz)$/.test(url) && fs.existsSync(path.join(out, decodeURIComponent(url.slice(0, -3))));
      const manifest = entries.filter((e) => !sibling(e.url)).map((e) => {
        const sum = sha256(decodeURIComponent(e.url));
        return { url: e.url, revision: sum.toString("hex"), integrity: `sha256-${sum.toString("base64")}`, size: e.size };
      });
      files = manifest.length;
      bytes = manifest.reduce((n, e) => n + e.size, 0);
      return { manifest: manifest.map(({ size, ...entry }) => entry), warnings: [] };
    }],
  });
  for (const w of warnings) console.warn(`web-offline: ${w}`);
} catch (e) {
  fail(e.message);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`web-offline: sw.js lists ${files} files (${(bytes / 1048576).toFixed(1)} MB)`);
