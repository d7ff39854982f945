// Serves a built site folder on 127.0.0.1 only: node web/serve.mjs FOLDER [PORT]
// Port 0 takes a free one. Prints "Serving http://127.0.0.1:PORT/" once it listens.
//
// Only GET and HEAD, only the site's own kinds of file, and only files whose real path lies in
// the folder (a symlink out of it is not followed). A file with a ".br" or ".gz" copy beside it
// (made at build time) is sent in the encoding the browser takes, with its length and a strong
// validator. Content-hashed names ("deepcast.0123456789abcdef.wasm") never change, so browsers
// keep them for a year; the page and the service worker are revalidated on every visit.
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { createReadStream } from "node:fs";
import { readFile, realpath, stat } from "node:fs/promises";
import { extname, join, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};
const encodings = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];
const kHashedName = /\.[0-9a-f]{16}\.[a-z]+$/;

// Strong validators by file, kept while the file's size and time stay the same.
const tags = new Map();
async function entityTag(file, info) {
  const known = tags.get(file);
  if (known && known.size === info.size && known.mtimeMs === info.mtimeMs) return known.tag;
  const digest = createHash("sha256").update(await readFile(file)).digest("base64url");
  const tag = `"${digest.slice(0, 22)}"`;
  tags.set(file, { size: info.size, mtimeMs: info.mtimeMs, tag });
  return tag;
}

// The real path of a regular file inside root, or null.
async function fileInside(root, path) {
  try {
    const real = await realpath(path);
    if (!real.startsWith(root + sep)) return null;
    const info = await stat(real);
    return info.isFile() ? { real, info } : null;
  } catch {
    return null;
  }
}

function accepts(request, encoding) {
  return (request.headers["accept-encoding"] || "").split(",").some((part) => {
    const [name, ...parameters] = part.trim().split(";");
    const q = parameters.find((p) => p.trim().startsWith("q="));
    return name.trim() === encoding && !(q && Number(q.trim().slice(2)) === 0);
  });
}

async function respond(root, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (path.endsWith("/")) path += "index.html";
  const type = types[extname(path)];
  const plain = type && !path.includes("\0") ? await fileInside(root, join(root, path)) : null;
  if (!plain) {
    response.writeHead(404).end();
    return;
  }
  let sent = plain;
  const headers = {
    "Content-Type": type,
    "Cache-Control": kHashedName.test(path) ? "public, max-age=31536000, immutable" : "no-cache",
  };
  for (const { name, suffix } of encodings) {
    const packed = await fileInside(root, plain.real + suffix);
    if (!packed) continue;
    headers["Vary"] = "Accept-Encoding";
    if (sent === plain && accepts(request, name)) {
      sent = packed;
      headers["Content-Encoding"] = name;
    }
  }
  headers["ETag"] = await entityTag(sent.real, sent.info);
  const known = (request.headers["if-none-match"] || "").split(",").map((t) => t.trim());
  if (known.includes(headers["ETag"]) || known.includes("*")) {
    delete headers["Content-Type"];
    delete headers["Content-Encoding"];
    response.writeHead(304, headers).end();
    return;
  }
  headers["Content-Length"] = sent.info.size;
  response.writeHead(200, headers);
  if (request.method === "HEAD") {
    response.end();
    return;
  }
  createReadStream(sent.real)
    .on("error", () => response.destroy())
    .pipe(response);
}

// Resolves with the listening server; rejects, with a message fit for one line, when the port
// cannot be taken.
export async function serve(folder, port) {
  const root = await realpath(folder);
  const server = createServer((request, response) => {
    respond(root, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  return new Promise((ready, fail) => {
    server.once("error", (error) => {
      fail(new Error(error.code === "EADDRINUSE"
        ? `port ${port} on 127.0.0.1 is already taken; choose another with PORT=N`
        : `cannot listen on 127.0.0.1:${port}: ${error.message}`));
    });
    server.listen(port, "127.0.0.1", () => ready(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port = "8080"] = process.argv.slice(2);
  try {
    const server = await serve(folder, Number(port));
    console.log(`Serving http://127.0.0.1:${server.address().port}/`);
  } catch (error) {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  }
}
