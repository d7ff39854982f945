// The page's own start, written into the page by web/package.mjs (which fills in the site's
// files): the loading screen's bar follows the real download of the program and its data, then
// the program starts and its first frame (the game's loading scene) takes the screen over.
// A download or start that fails says so, with a button to try again. One tab at a time plays:
// each writes the whole saved progress, so a second would overwrite the first one's purchases.
(() => {
  const site = {{SITE}};
  const screen = document.getElementById("loading");
  const track = document.getElementById("loading-track");
  const fill = document.getElementById("loading-fill");
  const message = document.getElementById("loading-message");
  const retry = document.getElementById("loading-retry");
  const program = [site.files["deepcast.js"], site.files["deepcast.wasm"], site.files["deepcast.data"]];

  function show(text, again) {
    message.textContent = text;
    retry.hidden = !again;
    retry.onclick = again;
    track.hidden = !!again;
  }

  function progress(loaded, total) {
    const percent = Math.min(100, Math.floor((100 * loaded) / total));
    fill.style.width = `${percent}%`;
    track.setAttribute("aria-valuenow", String(percent));
  }

  // The file's bytes, counting each piece into `received` as it arrives. The sizes are the
  // files' own: what arrives compressed is counted as the browser unpacks it.
  async function download(file, received) {
    const response = await fetch(file.name);
    if (!response.ok) throw new Error(`the server answered ${response.status} for ${file.name}`);
    const bytes = new Uint8Array(file.size);
    const reader = response.body.getReader();
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > bytes.length) throw new Error(`${file.name} is larger than built`);
      bytes.set(value, at);
      at += value.length;
      received(value.length);
    }
    if (at !== bytes.length) throw new Error(`${file.name} arrived incomplete`);
    return bytes;
  }

  function failedToStart(what) {
    show(`The game could not start (${what}). Reload the page to try again.`,
      () => location.reload());
  }

  async function start() {
    show("Loading", null);
    const total = program.reduce((sum, file) => sum + file.size, 0);
    let loaded = 0;
    progress(0, total);
    let script, wasm, data;
    try {
      [script, wasm, data] = await Promise.all(program.map((file) => download(file, (bytes) => {
        loaded += bytes;
        progress(loaded, total);
      })));
    } catch (error) {
      show(`The game could not be downloaded: ${error.message}. Check the connection and try ` +
        "again.", start);
      return;
    }
    show("Starting", null);
    window.Module = {
      canvas: document.getElementById("canvas"),
      wasmBinary: wasm,
      getPreloadedPackage: () => data.buffer,
      locateFile: (path) => (site.files[path] ? site.files[path].name : path),
      onAbort: (what) => failedToStart(String(what)),
      deepcastFirstFrame: () => { screen.hidden = true; },
    };
    const element = document.createElement("script");
    element.src = URL.createObjectURL(new Blob([script], { type: "text/javascript" }));
    element.onerror = () => failedToStart("its script did not run");
    document.body.append(element);
  }

  function begin() {
    if (!navigator.locks) return start();
    navigator.locks.request("deepcast-saved-progress", { ifAvailable: true }, (lock) => {
      if (!lock) {
        show("Deepcast is already open in another tab or window. Close it there, then try " +
          "again here.", begin);
        return undefined;
      }
      start();
      // Held for the page's whole life.
      return new Promise(() => {});
    });
  }

  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn(`The game will not be kept for offline play: ${error.message}`);
    });
  }
  begin();
})();
