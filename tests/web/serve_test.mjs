// The site's server on a small folder of its own: what it sends, what it keeps back and how it
// says that its port is taken. Usage: node --test tests/web/serve_test.mjs
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync, brotliCompressSync } from "node:zlib";
import { serve } from "../../web/serve.mjs";

const kPage = "<!doctype html><title>Deepcast</title>" + "<p>page</p>".repeat(200);
const kHashed = "deepcast.0123456789abcdef.js";
let work, site, server;

// Resolves with the status, headers and body of one request.
function fetchRaw(method, path, headers = {}) {
  return new Promise((done, fail) => {
    const sent = request({ host: "127.0.0.1", port: server.address().port, method, path, headers },
      (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => done({ status: response.statusCode, headers: response.headers,
          body: Buffer.concat(chunks) }));
      });
    sent.on("error", fail);
    sent.end();
  });
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), "deepcast-serve-"));
  site = join(work, "site");
  mkdirSync(join(site, "art"), { recursive: true });
  writeFileSync(join(site, "index.html"), kPage);
  writeFileSync(join(site, "index.html.br"), brotliCompressSync(kPage));
  writeFileSync(join(site, "index.html.gz"), gzipSync(kPage));
  writeFileSync(join(site, kHashed), "var Module;");
  writeFileSync(join(work, "secret.js"), "outside");
  writeFileSync(join(site, "notes.txt"), "not a kind the site serves");
  symlinkSync(join(work, "secret.js"), join(site, "out.js"));
  symlinkSync(join(site, kHashed), join(site, "inside.js"));
  server = await serve(site, 0);
});

after(() => {
  server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

test("only the site's own files, and only by GET and HEAD", async () => {
  const cases = [
    ["GET", "/../secret.js", 404],
    ["GET", "/%2e%2e/secret.js", 404],
    ["GET", "/art/..%2f..%2fsecret.js", 404],
    ["GET", "/%2E%2E%5Csecret.js", 404],
    ["GET", "/index.html%00.js", 404],
    ["GET", "/%zz", 400],
    ["GET", "/notes.txt", 404],
    ["GET", "/missing.js", 404],
    ["GET", "/art/", 404],
    ["GET", "/out.js", 404],
    ["GET", "/inside.js", 200],
    ["POST", "/", 405],
    ["PUT", "/index.html", 405],
    ["DELETE", `/${kHashed}`, 405],
  ];
  for (const [method, path, status] of cases) {
    const response = await fetchRaw(method, path);
    assert.equal(response.status, status, `${method} ${path}`);
    if (status !== 200) assert.ok(!response.body.includes("outside"), `${method} ${path}`);
    if (status === 405) assert.equal(response.headers.allow, "GET, HEAD");
  }
});

test("the compressed copy the browser takes, with its length and validator", async () => {
  const cases = [
    ["gzip, deflate, br", "br"],
    ["gzip", "gzip"],
    ["br;q=0, gzip", "gzip"],
    ["", undefined],
  ];
  const tags = new Set();
  for (const [accepted, encoding] of cases) {
    const response = await fetchRaw("GET", "/", { "Accept-Encoding": accepted });
    assert.equal(response.status, 200, accepted);
    assert.equal(response.headers["content-encoding"], encoding, accepted);
    assert.equal(response.headers.vary, "Accept-Encoding");
    assert.equal(Number(response.headers["content-length"]), response.body.length, accepted);
    assert.equal(response.headers["cache-control"], "no-cache");
    assert.match(response.headers.etag, /^"[^"]+"$/);
    tags.add(response.headers.etag);
    // The same request again with the validator costs no body.
    const again = await fetchRaw("GET", "/", { "Accept-Encoding": accepted,
      "If-None-Match": response.headers.etag });
    assert.equal(again.status, 304, accepted);
    assert.equal(again.body.length, 0);
  }
  assert.equal(tags.size, new Set(cases.map(([, encoding]) => encoding)).size,
    "each encoding has a validator of its own");
});

test("content-hashed names are kept for good; HEAD sends the headers alone", async () => {
  const got = await fetchRaw("GET", `/${kHashed}`);
  assert.equal(got.headers["cache-control"], "public, max-age=31536000, immutable");
  assert.equal(got.headers["content-type"], "text/javascript; charset=utf-8");
  const head = await fetchRaw("HEAD", `/${kHashed}`);
  assert.equal(head.status, 200);
  assert.equal(head.headers["content-length"], String("var Module;".length));
  assert.equal(head.headers.etag, got.headers.etag);
  assert.equal(head.body.length, 0);
});

test("a port already taken is said in one line", async () => {
  const port = server.address().port;
  await assert.rejects(serve(site, port), (error) => {
    assert.match(error.message, new RegExp(`^port ${port} on 127\\.0\\.0\\.1 is already taken`));
    assert.ok(!error.message.includes("\n"));
    return true;
  });
});
