// Packs the site a browser is served: node web/package.mjs PROGRAM_FOLDER ICON_FOLDER SITE_FOLDER
//
// PROGRAM_FOLDER holds the linked deepcast.js, .wasm and .data, ICON_FOLDER the icons
// (icon-SIZE.png). The site folder is made afresh: each of those files under a name with its
// content's hash (which lets browsers keep it for good), the web app manifest, the page
// (web/index.html with web/loader.js), the service worker (web/sw.js) that keeps this build for
// offline play, and a brotli and a gzip copy of every file that compression makes smaller.
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { basename, dirname, extname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [programFolder, iconFolder, siteFolder] = process.argv.slice(2);
if (!siteFolder) {
  console.error("usage: node web/package.mjs PROGRAM_FOLDER ICON_FOLDER SITE_FOLDER");
  process.exit(2);
}
const sources = dirname(fileURLToPath(import.meta.url));
const kThemeColour = "#0a1a3f";

rmSync(siteFolder, { recursive: true, force: true });
mkdirSync(siteFolder, { recursive: true });

// Writes bytes under "stem.HASH.ext"; returns the name and the size.
function writeHashed(name, bytes) {
  const hash = createHash("sha256").update(bytes).digest("hex").slice(0, 16);
  const hashed = `${basename(name, extname(name))}.${hash}${extname(name)}`;
  writeFileSync(join(siteFolder, hashed), bytes);
  return { name: hashed, size: bytes.length };
}

const files = {};
for (const name of ["deepcast.js", "deepcast.wasm", "deepcast.data"])
  files[name] = writeHashed(name, readFileSync(join(programFolder, name)));

const icons = {};
for (const name of readdirSync(iconFolder)) {
  const size = /^icon-(\d+)\.png$/.exec(name);
  if (size) icons[size[1]] = writeHashed(name, readFileSync(join(iconFolder, name))).name;
}
for (const size of ["32", "180", "192", "512"])
  if (!icons[size]) throw new Error(`no icon-${size}.png in ${iconFolder}`);

const manifest = writeHashed("deepcast.webmanifest", Buffer.from(JSON.stringify({
  id: "./",
  name: "Deepcast",
  short_name: "Deepcast",
  description: "Cast the hook, catch heroes and send them down the lane.",
  start_url: "./",
  scope: "./",
  display: "fullscreen",
  orientation: "portrait",
  background_color: kThemeColour,
  theme_color: kThemeColour,
  icons: ["192", "512"].map((size) => ({ src: icons[size], sizes: `${size}x${size}`,
    type: "image/png" })),
}, null, 2)));

const escape = (text) => text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;");
const head = [
  ...Object.values(files).map(({ name }) =>
    `<link rel="preload" href="${escape(name)}" as="fetch" crossorigin>`),
  `<link rel="manifest" href="${escape(manifest.name)}">`,
  `<link rel="icon" href="${escape(icons["32"])}" sizes="32x32" type="image/png">`,
  `<link rel="apple-touch-icon" href="${escape(icons["180"])}">`,
].join("\n");
const loader = readFileSync(join(sources, "loader.js"), "utf8")
  .replace("{{SITE}}", () => JSON.stringify({ files }).replace(/</g, "\\u003c"));
const page = readFileSync(join(sources, "index.html"), "utf8")
  .replace("{{HEAD}}", () => head)
  .replace("{{LOADER}}", () => loader);
writeFileSync(join(siteFolder, "index.html"), page);

// What the page needs to start offline; the larger icons are fetched only by an install. The
// worker's cache is named by a hash of the page, which names everything else: a new build, a new
// cache.
const kept = ["./", ...Object.values(files).map((file) => file.name), manifest.name, icons["32"]];
const version = createHash("sha256").update(page).digest("hex").slice(0, 16);
writeFileSync(join(siteFolder, "sw.js"), readFileSync(join(sources, "sw.js"), "utf8")
  .replace("{{FILES}}", () => JSON.stringify(kept))
  .replace("{{VERSION}}", () => version));

// PNGs are compressed already.
for (const name of readdirSync(siteFolder)) {
  if (name.endsWith(".png")) continue;
  const bytes = readFileSync(join(siteFolder, name));
  const brotli = brotliCompressSync(bytes, { params: {
    [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
    [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  const gzip = gzipSync(bytes, { level: 9 });
  if (brotli.length < bytes.length) writeFileSync(join(siteFolder, `${name}.br`), brotli);
  if (gzip.length < bytes.length) writeFileSync(join(siteFolder, `${name}.gz`), gzip);
}

// What each file costs to send, in the smallest encoding it has; a first visit fetches what the
// worker keeps, and the worker.
const sent = (name) => Math.min(...["", ".br", ".gz"].map((suffix) => {
  try {
    return statSync(join(siteFolder, name + suffix)).size;
  } catch {
    return Infinity;
  }
}));
for (const name of readdirSync(siteFolder).sort()) {
  if (name.endsWith(".br") || name.endsWith(".gz")) continue;
  console.log(`  ${name.padEnd(40)} ${String(statSync(join(siteFolder, name)).size).padStart(9)} ` +
    `bytes, ${String(sent(name)).padStart(9)} sent`);
}
const firstVisit = ["index.html", "sw.js", ...kept.slice(1)].reduce((sum, name) => sum + sent(name), 0);
console.log(`Site: ${(firstVisit / 1e6).toFixed(2)} MB sent on a first visit (budget 1.8 MB)`);
