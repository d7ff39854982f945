// The page's side of the game, run before the program starts: its arguments, saved progress in
// the browser's storage, the sound unlock and the signals the browser test waits for. The page's
// loader (web/loader.js) has set up Module with the downloaded program and data.

// "?seed=N" fixes the game's random seed and "?software" draws without WebGL (tests); nothing
// else from the address reaches the program.
(() => {
  const query = new URLSearchParams(location.search);
  const args = ["--save", "/save/progress.db"];
  if (/^[0-9]{1,19}$/.test(query.get("seed") || "")) args.push("--seed", query.get("seed"));
  if (query.has("software")) args.push("--software");
  Module.arguments = args;
})();

// Saved progress lives in IndexedDB: /save is filled from it before the program starts, and the
// frame loop asks for a copy back after every write, holding the game until it is done.
// (The preloaded files' own step is already in Module.preRun.)
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("saved progress");
  FS.syncfs(true, (error) => {
    if (error) console.error("Saved progress cannot be read from the browser's storage: " + error);
    removeRunDependency("saved progress");
  });
});

(() => {
  let syncing = false;
  let again = false;
  const done = (error) => {
    if (error) console.error("Saved progress cannot be written to the browser's storage: " + error);
    if (again) {
      again = false;
      FS.syncfs(false, done);
    } else {
      syncing = false;
    }
  };
  Module.deepcastSyncSavedFiles = () => {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, done);
  };
  Module.deepcastSavedFilesSyncing = () => syncing;
})();

// Browsers start sound only from a user's gesture. The audio context is resumed on the first
// one, before the game sees it, so the sound that gesture starts is heard; touchstart alone does
// not count as a gesture in every browser, so the later events try again.
(() => {
  const events = ["pointerdown", "mousedown", "touchstart", "touchend", "pointerup", "keydown"];
  const unlock = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (context.state === "suspended") context.resume();
    if (context.state !== "running") return;
    for (const type of events) document.removeEventListener(type, unlock, true);
  };
  for (const type of events) document.addEventListener(type, unlock, true);
})();

// What a test (or a curious player in the console) can read: frames drawn, game time, when the
// first frame was drawn (milliseconds since navigation) and the sound's state.
window.deepcast = {
  frames: 0,
  gameSeconds: 0,
  firstFrameMs: null,
  audioState: () => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"),
};
Module.deepcastFramePresented = (gameSeconds) => {
  const page = window.deepcast;
  page.frames++;
  page.gameSeconds = gameSeconds;
  if (page.firstFrameMs === null) {
    page.firstFrameMs = performance.now();
    Module.deepcastFirstFrame();
  }
};
