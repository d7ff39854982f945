// Serves a built page folder on 127.0.0.1 only: node web/serve.mjs FOLDER [PORT]
// Port 0 takes a free one. Prints "Serving http://127.0.0.1:PORT/deepcast.html" once it listens.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

export function serve(folder, port) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
      const file = normalize(join(root, path === "/" ? "deepcast.html" : path));
      // Only files inside the folder, and only the page's own kinds.
      if (!file.startsWith(root + sep) || !Object.hasOwn(types, extname(file))) throw new Error();
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": types[extname(file)], "Cache-Control": "no-cache" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((ready) => server.listen(port, "127.0.0.1", () => ready(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port = "8080"] = process.argv.slice(2);
  const server = await serve(folder, Number(port));
  console.log(`Serving http://127.0.0.1:${server.address().port}/deepcast.html`);
}
