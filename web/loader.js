// The page's own start, written into the page by web/package.mjs (which fills in the site's
// files): the loading screen's bar follows the real download of the program and its data, then
// the program starts and its first frame (the game's loading scene) takes the screen over.
// A download that fails, or a program that stops, says so, with a button to try again. One tab at a time plays:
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

  // The response's body as it arrives, each piece counted into `received`. The sizes are the
  // files' own: what arrives compressed is counted as the browser unpacks it.
  async function counted(file, received) {
    const response = await fetch(file.name);
    if (!response.ok) throw new Error(`the server answered ${response.status} for ${file.name}`);
    const reader = response.body.getReader();
    let at = 0;
    return new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (!done) {
          at += value.length;
          received(value.length);
          controller.enqueue(value);
        } else if (at === file.size) {
          controller.close();
        } else {
          controller.error(new Error(`${file.name} arrived with ${at} of its ${file.size} bytes`));
        }
      },
    });
  }

  // The program's script and data, and its code compiled while it downloads.
  function download() {
    const total = program.reduce((sum, file) => sum + file.size, 0);
    let loaded = 0;
    const received = (bytes) => progress((loaded += bytes), total);
    progress(0, total);
    const [script, wasm, data] = program.map((file) => counted(file, received));
    return Promise.all([
      script.then((body) => new Response(body).blob()),
      wasm.then((body) => WebAssembly.compileStreaming(new Response(body,
        { headers: { "Content-Type": "application/wasm" } }))),
      data.then((body) => new Response(body).arrayBuffer()),
    ]);
  }

  // The program cannot go on, whether it was starting or playing: the loading screen comes back
  // to say so.
  function stopped(what) {
    screen.hidden = false;
    show(`The game stopped (${what}). Reload the page to try again.`, () => location.reload());
  }

  async function start(downloads) {
    show("Loading", null);
    let script, code, data;
    try {
      [script, code, data] = await downloads;
    } catch (error) {
      show(`The game could not be downloaded: ${error.message}. Check the connection and try ` +
        "again.", () => start(download()));
      return;
    }
    show("Starting", null);
    window.Module = {
      canvas: document.getElementById("canvas"),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(code, imports).then((instance) => receive(instance, code),
          (error) => stopped(error.message));
        return {};
      },
      getPreloadedPackage: () => data,
      locateFile: (path) => (site.files[path] ? site.files[path].name : path),
      onAbort: (what) => stopped(String(what)),
      deepcastFirstFrame: () => { screen.hidden = true; },
    };
    const element = document.createElement("script");
    element.src = URL.createObjectURL(script);
    element.onerror = () => stopped("its script did not run");
    document.body.append(element);
  }

  // The lock is queued for: a reload takes it as soon as the page before has let it go, and a
  // second tab starts on its own once the first is closed. The download does not wait for it.
  function begin(downloads) {
    if (!navigator.locks) return start(downloads);
    let granted = false;
    setTimeout(() => {
      if (!granted)
        show("Deepcast is already open in another tab or window. It starts here once that one " +
          "is closed.", null);
    }, 1000);
    navigator.locks.request("deepcast-saved-progress", () => {
      granted = true;
      start(downloads);
      // Held for the page's whole life.
      return new Promise(() => {});
    });
  }

  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn(`The game will not be kept for offline play: ${error.message}`);
    });
  }
  begin(download());
})();
