// The test server (serve.mjs) keeps to its folder and keeps serving: a path with an encoded NUL
// or a broken escape is a bad request and the next request is answered as ever; a link inside
// the folder that leads out of it (to a file or a folder) serves nothing, while one that stays
// inside serves its file; a path climbing out is refused.
// Run: node --test tests/web/serve.test.mjs (needs no build).
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { startServer } from "./serve.mjs";

// A GET for the path exactly as written (no client tidies it first): its status and body. A
// server that stopped answering fails it after a few seconds.
const get = (port, rawPath, headers = {}) =>
  new Promise((resolve, reject) => {
    const req = http.get({ host: "127.0.0.1", port, path: rawPath, headers, timeout: 5000 }, (res) => {
      const parts = [];
      res.on("data", (c) => parts.push(c));
      res.on("end", () => resolve({ status: res.statusCode, body: Buffer.concat(parts) }));
    });
    req.on("timeout", () => req.destroy(new Error(`no answer to ${rawPath}`)));
    req.on("error", reject);
  });

test("the server keeps to its folder and answers every request", async () => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), "gravecare-serve-"));
  const root = path.join(top, "site");
  fs.mkdirSync(path.join(root, "later"), { recursive: true });
  fs.writeFileSync(path.join(root, "index.html"), "<p>the page</p>");
  fs.writeFileSync(path.join(root, "later", "grave.data"), "a grave");
  fs.mkdirSync(path.join(top, "private"));
  fs.writeFileSync(path.join(top, "private", "secret.txt"), "not for the page");
  fs.symlinkSync(path.join(top, "private", "secret.txt"), path.join(root, "secret.txt"));
  fs.symlinkSync(path.join(top, "private"), path.join(root, "private"));
  fs.symlinkSync(path.join(root, "later", "grave.data"), path.join(root, "grave-link.data"));
  // A compressed sibling that leads out is not sent either.
  fs.symlinkSync(path.join(top, "private", "secret.txt"), path.join(root, "index.html.br"));
  const server = await startServer(root);
  const { port } = server.address();
  try {
    const cases = [
      ["/index.html%00.png", 400],
      ["/%00", 400],
      ["/index.html", 200],
      ["/bad%zzescape", 400],
      ["/", 200],
      ["/secret.txt", 403],
      ["/private/secret.txt", 403],
      ["/grave-link.data", 200],
      ["/later/grave.data", 200],
      ["/../private/secret.txt", 403],
      ["/%2e%2e/private/secret.txt", 403],
      ["/missing.html", 404],
    ];
    for (const [rawPath, expected] of cases) assert.equal((await get(port, rawPath)).status, expected, rawPath);
    const { body } = await get(port, "/index.html", { "Accept-Encoding": "br" });
    assert.doesNotMatch(body.toString("latin1"), /not for the page/);
  } finally {
    server.close();
    fs.rmSync(top, { recursive: true, force: true });
  }
});
