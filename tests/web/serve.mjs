// The web build's static server: `node serve.mjs DIR [PORT] [HOST]` serves DIR with the types a
// browser needs (application/wasm for streaming compilation), gzip where the browser takes it
// (not for pictures, already compressed) and validators the browser's cache revalidates with,
// as a real host would, so that download sizes measured through it are the real ones.
// Imported, startServer() serves on a free port for the browser test; its `hold(name)` may
// return a promise that a request waits for, and that may end in a status to answer with instead
// (the test holds the later graves back with it, and fails one).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

const PACKED = new Set([".png", ".jpg", ".webp"]);

export function startServer(root, port = 0, host = "127.0.0.1", { hold = () => null } = {}) {
  const base = path.resolve(root);
  const gzipped = new Map();  // file -> {mtimeMs, body}: each file is compressed once
  const server = http.createServer(async (req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const held = hold(name);
    const refused = held ? await held : null;
    if (refused) {
      res.writeHead(refused, { "Content-Type": "text/plain" }).end("refused by the test");
      return;
    }
    const file = path.resolve(base, "." + name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      const wantsGzip = !PACKED.has(path.extname(file)) && /\bgzip\b/.test(req.headers["accept-encoding"] || "");
      // Kept by the browser and asked after on each visit: unchanged files cost a 304.
      const tag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${wantsGzip ? "-gz" : ""}"`;
      const headers = {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        "ETag": tag,
        "Vary": "Accept-Encoding",
      };
      if (req.headers["if-none-match"] === tag) {
        res.writeHead(304, headers).end();
        return;
      }
      if (!wantsGzip) {
        res.writeHead(200, { ...headers, "Content-Length": st.size });
        if (req.method === "HEAD") return res.end();
        fs.createReadStream(file).pipe(res);
        return;
      }
      let cached = gzipped.get(file);
      if (!cached || cached.mtimeMs !== st.mtimeMs) {
        cached = { mtimeMs: st.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), { level: 6 }) };
        gzipped.set(file, cached);
      }
      res.writeHead(200, { ...headers, "Content-Encoding": "gzip", "Content-Length": cached.body.length });
      res.end(req.method === "HEAD" ? undefined : cached.body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root = "out/web", port = "8080", host = "127.0.0.1"] = process.argv.slice(2);
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error(`serve: ${root}/index.html is missing; build it with scripts/web.sh --build`);
    process.exit(2);
  }
  startServer(root, Number(port), host).then(
    () => console.log(`serving ${root} on http://${host === "0.0.0.0" ? "localhost" : host}:${port}/`),
    (e) => { console.error(`serve: ${e.message}`); process.exit(1); });
}
