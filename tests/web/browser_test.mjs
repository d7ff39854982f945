// Plays the web site in headless chromium on a phone-sized touch screen: the page loads, Play
// leaves the menu, sound starts only from a touch, a purchase survives a reload, the start-throw
// button is tapped and the hook dragged, and the screenshot shows the controls where the game
// says they stand. Losing focus or hiding the tab pauses the game. A new visitor on a 9 Mbit/s
// link gets the game within its budget of bytes and time, a repeat visit costs almost nothing,
// the game starts with the server gone, installs as an app, and a second tab does not play over
// the first one's progress.
// Every wait is for a signal of the page (frames drawn, game time, a debug-log line), never a
// sleep. Prints the first-frame times, the bytes sent and the frame rates it saw.
//
// Usage: node tests/web/browser_test.mjs SITE_FOLDER NATIVE_PROGRAM
// The native program (the same game) reports where the controls stand. Chromium is
// $CHROMIUM, else the first of chromium or chromium-browser on PATH.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { accessSync, constants, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync }
  from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { chromium } from "playwright-core";
import { serve } from "../../web/serve.mjs";

const [pageFolder, nativeProgram] = process.argv.slice(2);
const kReference = { width: 1080, height: 1920 };  // the game's reference screen, y up
const kPhone = { width: 390, height: 844 };
const kPhoneContext = { viewport: kPhone, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// What a visit may cost and take.
const kBudget = { firstVisitBytes: 1.8e6, repeatVisitBytes: 20e3, slowFirstFrameMs: 3000,
  loopbackFirstFrameMs: 400 };
// A phone's mobile link: 9 Mbit/s down, 40 ms each way.
const kSlowLink = { offline: false, latency: 40, downloadThroughput: 9e6 / 8,
  uploadThroughput: 9e6 / 8 };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter))
    for (const name of ["chromium", "chromium-browser"]) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  throw new Error("chromium is not on PATH; set CHROMIUM to its path");
}

// "NAME: X Y" lines from a headless run of the native game, in reference pixels: the menu's
// controls, then, past Play, the battle's (a control is laid out once it has been shown for a
// frame).
function nativePositions(work, menuNames, battleNames) {
  const names = [...menuNames, ...battleNames];
  const script = join(work, "positions.txt");
  writeFileSync(script, ["wait 0.5", ...menuNames.map((n) => `position ${n}`), "tap PlayButton",
    "wait 0.1", ...battleNames.map((n) => `position ${n}`), "quit", ""].join("\n"));
  const output = execFileSync(nativeProgram, ["--headless", "--seed", "5", "--save",
    join(work, "native.db"), "--script", script], { encoding: "utf8" });
  const positions = {};
  for (const line of output.split("\n")) {
    const match = /^(\w+): (-?[\d.]+) (-?[\d.]+)$/.exec(line);
    if (match) positions[match[1]] = { x: Number(match[2]), y: Number(match[3]) };
  }
  for (const name of names) assert.ok(positions[name], `no position for ${name} in:\n${output}`);
  return positions;
}

// Reference pixels to page pixels: the game keeps its shape, centred in the page.
function toPage({ x, y }) {
  const scale = Math.min(kPhone.width / kReference.width, kPhone.height / kReference.height);
  const left = (kPhone.width - kReference.width * scale) / 2;
  const top = (kPhone.height - kReference.height * scale) / 2;
  return { x: left + x * scale, y: top + (kReference.height - y) * scale, scale };
}

let work, server, port, browser, context, page, cdp, positions;
const log = [];
const consoleLines = [];  // [console level, game log level] of every game log line

// The bytes the server has written (headers included) since the last reset.
let sentBefore = 0;
const liveSockets = new Set();
let closedSocketBytes = 0;
async function startServer(folder = pageFolder) {
  server = await serve(folder, port ?? 0);
  port = server.address().port;
  server.on("connection", (socket) => {
    liveSockets.add(socket);
    socket.on("close", () => {
      liveSockets.delete(socket);
      closedSocketBytes += socket.bytesWritten;
    });
  });
}
function bytesSent() {
  let total = closedSocketBytes;
  for (const socket of liveSockets) total += socket.bytesWritten;
  return total - sentBefore;
}
function resetBytesSent() {
  sentBefore = 0;
  sentBefore = bytesSent();
}

// Phones keep sound suspended until a gesture: resume() does nothing but inside the handling of
// a touch's end, a click or a key. (Headless chromium starts every context running, and counts
// the test's own navigation as a gesture.)
function suspendSoundUntilAGesture() {
  let inGesture = false;
  for (const type of ["touchend", "pointerup", "mousedown", "keydown"])
    window.addEventListener(type, (event) => {
      if (!event.isTrusted) return;
      inGesture = true;
      setTimeout(() => { inGesture = false; });
    }, true);
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...options) {
      super(...options);
      super.suspend();
    }
    resume() {
      return inGesture ? super.resume() : Promise.resolve();
    }
  };
}

async function newPhonePage(on) {
  const opened = await on.newPage();
  // The game's debug-log lines come as "Level<tab>text"; the log keeps the text.
  opened.on("console", (message) => {
    const level = /^(INFO|WARNING|ERROR)\t/.exec(message.text());
    if (level) consoleLines.push([message.type(), level[1]]);
    log.push(message.text().replace(/^\w+\t/, ""));
  });
  opened.on("pageerror", (error) => log.push(`page error: ${error.message}`));
  return opened;
}

// Resolves, with the line and the index after it, when a debug-log line that passes `test` has
// been written at or after index `from`.
function waitForLog(test, from = 0, what = "the line") {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no log line for ${what}; log:\n${log.join("\n")}`)),
      20000);
    const look = () => {
      const at = log.findIndex((line, index) => index >= from && test(line));
      if (at < 0) return false;
      clearTimeout(timer);
      resolve({ line: log[at], next: at + 1 });
      return true;
    };
    if (!look()) page.on("console", function seen() {
      if (look()) page.off("console", seen);
    });
  });
}

async function logLine(text, from = 0) {
  return (await waitForLog((line) => line === text, from, `"${text}"`)).next;
}

// The gold the wallet loaded, from its "GOLD<gold>XP<xp>" line.
async function loadedGold() {
  const { line } = await waitForLog((text) => /^GOLD\d+XP\d+$/.test(text), 0, "the wallet");
  return Number(/^GOLD(\d+)/.exec(line)[1]);
}

// Waits until the game has stepped `seconds` of game time past now.
async function playFor(seconds, on = page) {
  const from = await on.evaluate(() => window.deepcast.gameSeconds);
  await on.waitForFunction((until) => window.deepcast.gameSeconds >= until, from + seconds);
}

async function touch(type, point) {
  await cdp.send("Input.dispatchTouchEvent",
    { type, touchPoints: type === "touchEnd" ? [] : [{ x: point.x, y: point.y }] });
}

async function tapAt(point) {
  await touch("touchStart", point);
  await playFor(0.05);
  await touch("touchEnd", point);
  await playFor(0.05);
}

// The game opens on its menu; Play (its pivot is its top centre, it is 200 reference pixels tall)
// leaves it for the battle, where the throw and purchase controls are.
async function pressPlay() {
  const play = positions.PlayButton;
  await tapAt(toPage({ x: play.x, y: play.y - 100 }));
}

const pageAddress = () => `http://127.0.0.1:${port}/?seed=5`;

async function openPage(on = page) {
  log.length = 0;
  await on.goto(pageAddress());
  await waitForFirstFrame(on);
}

function waitForFirstFrame(on) {
  return on.waitForFunction(() => window.deepcast && window.deepcast.frames > 0, null,
    { timeout: 20000 });
}

// The screenshot's pixels, decoded by the browser itself, as RGBA rows of page pixels. The last
// picture is also kept beside the page folder (browser-test.png) for a person to look at.
async function screenshotPixels() {
  const png = (await page.screenshot({ path: join(pageFolder, "..", "browser-test.png") }))
    .toString("base64");
  const picture = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const { width, height, data: rgba } = context.getImageData(0, 0, image.width, image.height);
    // As base64: millions of numbers one by one would take the page seconds to hand over,
    // while the battle goes on.
    let binary = "";
    for (let at = 0; at < rgba.length; at += 0x8000)
      binary += String.fromCharCode(...rgba.subarray(at, at + 0x8000));
    return { width, height, rgba: btoa(binary) };
  }, png);
  return { ...picture, rgba: Buffer.from(picture.rgba, "base64") };
}

// The share of pixels in a square of half-side `half` around (cx, cy) that pass `test`.
function share(picture, cx, cy, half, test) {
  let hits = 0, total = 0;
  for (let y = Math.max(0, Math.round(cy - half)); y < Math.min(picture.height, cy + half); y++)
    for (let x = Math.max(0, Math.round(cx - half)); x < Math.min(picture.width, cx + half); x++) {
      const i = (y * picture.width + x) * 4;
      total++;
      if (test({ r: picture.rgba[i], g: picture.rgba[i + 1], b: picture.rgba[i + 2] })) hits++;
    }
  return total ? hits / total : 0;
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), "deepcast-web-"));
  positions = nativePositions(work, ["PlayButton"],
    ["StartThrowButton", "GoldText0", "Buy30TokenButton"]);
  await startServer();
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--autoplay-policy=user-gesture-required"],
  });
  // A fresh profile of its own: playwright gives every new context an empty one.
  context = await browser.newContext(kPhoneContext);
  await context.addInitScript(suspendSoundUntilAGesture);
  page = await newPhonePage(context);
  cdp = await context.newCDPSession(page);
});

after(async () => {
  await browser?.close();
  server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

let firstGold;

test("the page loads and draws its first frame, its log at the console's levels", async () => {
  await openPage();
  const firstFrameMs = await page.evaluate(() => window.deepcast.firstFrameMs);
  console.log(`first frame: ${Math.round(firstFrameMs)} ms after navigation on loopback ` +
    `(budget ${kBudget.loopbackFirstFrameMs} ms)`);
  // Printed, not checked: on loopback the time is the machine's, and shared machines vary.
  firstGold = await loadedGold();
  assert.ok(!log.some((line) => line.startsWith("page error")), log.join("\n"));
  const consoleLevel = { INFO: "log", WARNING: "warning", ERROR: "error" };
  assert.ok(consoleLines.some(([, level]) => level === "INFO"));
  for (const [type, level] of consoleLines) assert.equal(type, consoleLevel[level], level);
});

test("sound runs after the first touch and a purchase survives a reload", async () => {
  // The buy button's pivot is its top-right corner; it is 360 x 150 reference pixels, and 30
  // tokens cost 100 gold.
  const button = positions.Buy30TokenButton;
  assert.notEqual(await page.evaluate(() => window.deepcast.audioState()), "running");
  await pressPlay();
  await tapAt(toPage({ x: button.x - 180, y: button.y - 75 }));
  await page.waitForFunction(() => window.deepcast.audioState() === "running");
  // The purchase is written on the step that sees the tap; the page holds further steps until
  // it is in the browser's storage, so a reload straight after those steps must keep it.
  await playFor(0.1);
  await openPage();
  assert.equal(await loadedGold(), firstGold - 100);
});

// Enough distinct colours that the frame is no blank or uniform one.
function colourCount(picture) {
  const colours = new Set();
  for (let y = 0; y < picture.height; y += 4)
    for (let x = 0; x < picture.width; x += 4) {
      const i = (y * picture.width + x) * 4;
      colours.add((picture.rgba[i] << 16) | (picture.rgba[i + 1] << 8) | picture.rgba[i + 2]);
    }
  return colours.size;
}

test("a tapped throw and a dragged hook are drawn where the game says", async () => {
  const orange = (c) => c.r > 200 && c.g > 90 && c.g < 210 && c.b < 110;
  const goldYellow = (c) => c.r > 200 && c.g > 170 && c.b < 120;
  // Left of the hook drawn on the start-throw button's middle (its pivot is its bottom centre).
  const start = positions.StartThrowButton;
  const button = toPage({ x: start.x - 100, y: start.y + 160 });
  const gold = toPage(positions.GoldText0);

  await pressPlay();
  const rest = await screenshotPixels();
  await tapAt(button);
  await playFor(2.5);
  await touch("touchStart", toPage({ x: 540, y: 960 }));
  await playFor(0.05);
  await touch("touchMove", toPage({ x: 300, y: 900 }));
  await playFor(1);
  const throwing = await screenshotPixels();
  await touch("touchEnd", toPage({ x: 300, y: 900 }));

  // Page pixels to screenshot pixels, and reference pixels to screenshot pixels.
  const ratio = rest.width / kPhone.width;
  const scale = button.scale * ratio;
  for (const picture of [rest, throwing]) {
    const colours = colourCount(picture);
    assert.ok(colours > 200, `only ${colours} colours: a blank or uniform frame`);
  }
  // The controls over the water slide off for a throw; at rest the gold label is up.
  assert.ok(share(rest, gold.x * ratio, gold.y * ratio, 60 * scale, goldYellow) > 0.03,
    "no gold label");
  // At rest the button is orange where it stands; mid-throw it is hidden.
  const bx = button.x * ratio, by = button.y * ratio;
  assert.ok(share(rest, bx, by, 20 * scale, orange) > 0.5, "no orange start-throw button at rest");
  assert.ok(share(throwing, bx, by, 20 * scale, orange) < 0.1, "the start-throw button stays");
  // Mid-throw the camera is deep under water: the middle of the game is deep blue, where the
  // water at rest below the shore is a light green-blue (more green than blue).
  const middle = toPage({ x: 540, y: 960 });
  assert.ok(share(throwing, middle.x * ratio, middle.y * ratio, 60 * scale,
    (c) => c.b > c.r + 30 && c.b > c.g) > 0.6, "no deep water: the throw did not start");
});

// The ways a page leaves the player's sight, and comes back: the window loses the focus, or the
// tab is hidden (another tab, the phone's home screen) without a blur.
const kAway = [
  { what: "losing focus", away: () => window.dispatchEvent(new FocusEvent("blur")),
    back: () => window.dispatchEvent(new FocusEvent("focus")) },
  { what: "a hidden tab",
    away: () => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    },
    back: () => {
      delete document.visibilityState;
      delete document.hidden;
      document.dispatchEvent(new Event("visibilitychange"));
    } },
];

test("losing focus or hiding the tab pauses the game and coming back resumes it", async () => {
  for (const { what, away, back } of kAway) {
    let from = log.length;
    await page.evaluate(away);
    from = await logLine("The window is in the background: the game is paused", from);
    const paused = await page.evaluate(() => window.deepcast.gameSeconds);
    // Frames go on being called while paused; game time must not move over them.
    const frames = await page.evaluate(() => window.deepcast.frames);
    await page.evaluate(() => new Promise((done) => {
      let left = 10;
      const next = () => (--left ? requestAnimationFrame(next) : done());
      requestAnimationFrame(next);
    }));
    assert.equal(await page.evaluate(() => window.deepcast.gameSeconds), paused, what);
    assert.equal(await page.evaluate(() => window.deepcast.frames), frames, what);
    await page.evaluate(back);
    await logLine("The window is back: the game resumes", from);
    await playFor(0.1);
  }
});

// Frames drawn over two seconds of the page's own clock.
function frameRate(on) {
  return on.evaluate(() => new Promise((done) => {
    const first = window.deepcast.frames, start = performance.now();
    const next = () => performance.now() - start < 2000 ? requestAnimationFrame(next)
      : done((window.deepcast.frames - first) / ((performance.now() - start) / 1000));
    requestAnimationFrame(next);
  }));
}

// The canvas's drawing buffer per page pixel.
const bufferRatio = (on) => on.evaluate(() => {
  const canvas = document.getElementById("canvas");
  return canvas.width / canvas.getBoundingClientRect().width;
});

test("each page alone: the phone's drawing buffer is capped, and frame rates", async () => {
  // A phone of three device pixels per page pixel draws two.
  assert.equal(await bufferRatio(page), 2);
  const phone = await frameRate(page);
  await page.close();
  const desktop = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await openPage(desktop);
  assert.equal(await bufferRatio(desktop), 1);
  const wide = await frameRate(desktop);
  await desktop.close();
  console.log(`frame rate: ${phone.toFixed(1)} frames a second on the phone, ` +
    `${wide.toFixed(1)} on a 1280 x 800 page`);
  assert.ok(phone > 0 && wide > 0);
});

async function stopServer() {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
}

// Waits until the page's service worker has kept the site and controls the page.
function waitForServiceWorker(on) {
  return on.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange",
        done, { once: true }));
  });
}

test("a new visitor on a phone's link, a repeat visit, offline play and two tabs", async () => {
  const visitor = await browser.newContext(kPhoneContext);
  const first = await newPhonePage(visitor);
  const link = await visitor.newCDPSession(first);
  await link.send("Network.enable");
  await link.send("Network.emulateNetworkConditions", kSlowLink);

  resetBytesSent();
  await openPage(first);
  const slowFirstFrameMs = await first.evaluate(() => window.deepcast.firstFrameMs);
  await waitForServiceWorker(first);
  const firstVisit = bytesSent();

  resetBytesSent();
  await openPage(first);
  const repeatVisit = bytesSent();
  console.log(`first visit: ${firstVisit} bytes sent (budget ${kBudget.firstVisitBytes}), first ` +
    `frame ${Math.round(slowFirstFrameMs)} ms after navigation on a 9 Mbit/s, 40 ms link ` +
    `(budget ${kBudget.slowFirstFrameMs} ms); repeat visit: ${repeatVisit} bytes sent ` +
    `(budget ${kBudget.repeatVisitBytes})`);
  assert.ok(firstVisit <= kBudget.firstVisitBytes, `first visit: ${firstVisit} bytes`);
  assert.ok(slowFirstFrameMs <= kBudget.slowFirstFrameMs, `first frame: ${slowFirstFrameMs} ms`);
  assert.ok(repeatVisit <= kBudget.repeatVisitBytes, `repeat visit: ${repeatVisit} bytes`);

  // With the server gone the kept site starts, and plays.
  await link.send("Network.emulateNetworkConditions", { ...kSlowLink, latency: 0,
    downloadThroughput: -1, uploadThroughput: -1 });
  await stopServer();
  try {
    await openPage(first);
    await playFor(0.5, first);
  } finally {
    await startServer();
  }

  // A second tab waits for the first one to close, then plays.
  const second = await newPhonePage(visitor);
  await second.goto(pageAddress());
  await second.getByText("already open in another tab").waitFor();
  assert.equal(await second.evaluate(() => window.deepcast ? window.deepcast.frames : 0), 0);
  await first.close();
  await waitForFirstFrame(second);
  await visitor.close();
});

test("the site installs as a phone app with the game's icons", async () => {
  const visitor = await browser.newContext(kPhoneContext);
  const on = await visitor.newPage();
  await on.goto(pageAddress());
  const app = await on.evaluate(async () => {
    const link = (rel) => document.querySelector(`link[rel="${rel}"]`).href;
    const manifest = await (await fetch(link("manifest"))).json();
    // Each icon's size as the browser decodes it.
    const size = async (address) => {
      const image = new Image();
      image.src = new URL(address, link("manifest")).href;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    };
    const icons = [];
    for (const icon of manifest.icons) icons.push([icon.sizes, await size(icon.src)]);
    return { manifest, icons, appleTouchIcon: await size(link("apple-touch-icon")),
      favicon: await size(link("icon")) };
  });
  await visitor.close();
  assert.equal(app.manifest.name, "Deepcast");
  assert.ok(["fullscreen", "standalone"].includes(app.manifest.display));
  assert.equal(app.manifest.orientation, "portrait");
  assert.match(app.manifest.theme_color, /^#[0-9a-f]{6}$/);
  for (const [said, decoded] of app.icons) assert.equal(decoded, said);
  assert.deepEqual(app.icons.map(([said]) => said).sort(), ["192x192", "512x512"]);
  assert.equal(app.appleTouchIcon, "180x180");
  assert.equal(app.favicon, "32x32");
});

test("a failed download says so in words, and trying again starts the game", async () => {
  const visitor = await browser.newContext(kPhoneContext);
  const on = await visitor.newPage();
  await visitor.route(/\.data$/, (route) => route.abort());
  await on.goto(pageAddress());
  await on.getByText("The game could not be downloaded").waitFor();
  await visitor.unroute(/\.data$/);
  await on.getByRole("button", { name: "Try again" }).click();
  await waitForFirstFrame(on);
  assert.equal(await on.locator("#loading").isHidden(), true);
  await visitor.close();
});

test("a new build served takes the kept one's place", async () => {
  const visitor = await browser.newContext(kPhoneContext);
  const on = await newPhonePage(visitor);
  await openPage(on);
  await waitForServiceWorker(on);
  const [kept] = await on.evaluate(() => caches.keys());

  // The next build: another page, and so another worker with another cache.
  const next = join(work, "next-site");
  cpSync(pageFolder, next, { recursive: true });
  for (const suffix of [".br", ".gz"]) rmSync(join(next, `index.html${suffix}`), { force: true });
  writeFileSync(join(next, "index.html"),
    readFileSync(join(next, "index.html"), "utf8").replace("</body>",
      "<!-- the next build --></body>"));
  writeFileSync(join(next, "sw.js"), readFileSync(join(next, "sw.js"), "utf8")
    .replace(kept, `${kept}-next`));
  await stopServer();
  await startServer(next);
  try {
    await openPage(on);
    assert.ok((await on.content()).includes("the next build"));
    await on.waitForFunction(async (old) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === `${old}-next`;
    }, kept);
  } finally {
    await stopServer();
    await startServer();
  }
  await visitor.close();
});
