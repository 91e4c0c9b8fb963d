// The web build's static server: `node serve.mjs DIR [PORT] [HOST]` serves DIR with the types a
// browser needs (application/wasm for streaming compilation), compressed as the browser takes it
// (brotli, else gzip; never the pictures, already compressed) and with validators the browser's
// cache revalidates with, as a real host would, so that download sizes measured through it are
// the real ones. The build leaves FILE.br and FILE.gz beside each file worth compressing
// (scripts/web-compress.mjs), as a host's precompressed files; a file without them is compressed
// here, once. Those siblings are the server's business: a request names the file itself. Only
// files that really lie in DIR are served (a link in it that leads out is refused), a path no
// file can have is a bad request (400), and no request stops the server serving the next.
// Imported, startServer() serves on a free port for the browser test; its `hold(name)` may
// return a promise that a request waits for, and that may end in a status to answer with instead
// (the test holds the later graves back with it, and fails one); its `sent({name, at, bytes,
// encoding})` hears of every body sent: the page's path, when the request came (Date.now()) and
// the bytes that went on the wire.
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

export const PACKED = new Set([".png", ".jpg", ".jpeg", ".webp", ".br", ".gz"]);

// The coding to send: brotli, else gzip, as far as the browser's Accept-Encoding takes them
// (a coding given q=0 is refused).
function codingFor(accepted, file) {
  if (PACKED.has(path.extname(file))) return "";
  const takes = new Set();
  for (const part of accepted.split(",")) {
    const [name, ...params] = part.split(";").map((s) => s.trim().toLowerCase());
    const q = params.find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) takes.add(name);
  }
  if (takes.has("br")) return "br";
  if (takes.has("gzip")) return "gzip";
  return "";
}

const COMPRESS = {
  br: (body) => zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 5 } }),
  gzip: (body) => zlib.gzipSync(body, { level: 6 }),
};
const SUFFIX = { br: ".br", gzip: ".gz" };

export function startServer(root, port = 0, host = "127.0.0.1", { hold = () => null, sent = () => {} } = {}) {
  const base = path.resolve(root);
  const realBase = fs.realpathSync(base);
  // Only what really lies in the folder is served: a link inside it that leads out is not.
  const inside = (file) => {
    try {
      const real = fs.realpathSync(file);
      return real === realBase || real.startsWith(realBase + path.sep);
    } catch {
      return false;
    }
  };
  const compressed = new Map();  // "coding file" -> {mtimeMs, body}: each file is compressed once
  // The body in that coding: the build's precompressed sibling when it is as new as the file.
  const encoded = (file, st, coding) => {
    const sibling = file + SUFFIX[coding];
    try {
      if (inside(sibling) && fs.statSync(sibling).mtimeMs >= st.mtimeMs) return fs.readFileSync(sibling);
    } catch { /* none: compressed here */ }
    const key = `${coding} ${file}`;
    let cached = compressed.get(key);
    if (!cached || cached.mtimeMs !== st.mtimeMs) {
      cached = { mtimeMs: st.mtimeMs, body: COMPRESS[coding](fs.readFileSync(file)) };
      compressed.set(key, cached);
    }
    return cached.body;
  };
  const server = http.createServer((req, res) => {
    // Whatever one request meets, the server answers it and goes on serving the next.
    answer(req, res).catch(() => {
      if (!res.headersSent) res.writeHead(500, { "Content-Type": "text/plain" });
      res.end();
    });
  });
  const answer = async (req, res) => {
    const at = Date.now();
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    // A name no file can have (an encoded NUL): a bad request, not a missing file.
    if (name.includes("\0")) {
      res.writeHead(400, { "Content-Type": "text/plain" }).end("bad path");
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
    let st;
    try {
      st = await fs.promises.stat(file);
    } catch {
      st = null;
    }
    if (!st || !st.isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    if (!inside(file)) {
      res.writeHead(403).end();
      return;
    }
    const coding = codingFor(req.headers["accept-encoding"] || "", file);
    // Kept by the browser and asked after on each visit: unchanged files cost a 304.
    const tag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${coding ? "-" + coding : ""}"`;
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
    const head = req.method === "HEAD";
    if (!coding) {
      res.writeHead(200, { ...headers, "Content-Length": st.size });
      if (!head) sent({ name, at, bytes: st.size, encoding: "" });
      if (head) return res.end();
      // A file gone or unreadable half way ends this answer only.
      fs.createReadStream(file).on("error", () => res.destroy()).pipe(res);
      return;
    }
    const body = encoded(file, st, coding);
    res.writeHead(200, { ...headers, "Content-Encoding": coding, "Content-Length": body.length });
    if (!head) sent({ name, at, bytes: body.length, encoding: coding });
    res.end(head ? undefined : body);
  };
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
