#include "engine/backend/Loop.h"

#include "engine/backend/Backend.h"
#include "engine/scene/Runtime.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/storage/SaveStore.h"
#endif

namespace engine {

bool RunFrame(Backend& backend, Runtime& runtime) {
    if (!backend.PollEvents()) return false;
    if (backend.Paused()) return true;
    runtime.Step(backend.FrameTime());
    // The scene may have been replaced at the end of the step; draw the one that is current now.
    backend.Present(runtime.scene());
    return true;
}

#ifdef __EMSCRIPTEN__

namespace {

// The page (web/page.js) mounts the browser's storage at the save file's folder; written files
// reach it only when synced. These call into the page.
EM_JS(void, SyncSavedFiles, (), { Module.deepcastSyncSavedFiles(); });
EM_JS(bool, SavedFilesSyncing, (), { return Module.deepcastSavedFilesSyncing(); });
EM_JS(void, FramePresented, (double gameSeconds), { Module.deepcastFramePresented(gameSeconds); });

struct BrowserLoop {
    Backend& backend;
    Runtime& runtime;
    double gameSeconds = 0;
};

void BrowserFrame(void* argument) {
    auto& loop = *static_cast<BrowserLoop*>(argument);
    // No step until the last write is in the browser's storage: a reload right after a purchase
    // keeps it, as a write that returned is kept on the desktop.
    if (SavedFilesSyncing()) return;
    if (!RunFrame(loop.backend, loop.runtime)) {
        emscripten_cancel_main_loop();
        return;
    }
    if (loop.backend.Paused()) return;
    loop.gameSeconds += loop.backend.FrameTime();
    FramePresented(loop.gameSeconds);
}

}  // namespace

// A browser owns the loop and calls back once a display frame; nothing may wait inside a frame.
// This never returns: it unwinds out of the caller back to the page, and the frames run after
// that, so what they use must not live on the caller's stack.
void RunLoop(Backend& backend, Runtime& runtime) {
    SaveStore::SetAfterWrite(SyncSavedFiles);
    static BrowserLoop loop{backend, runtime};
    emscripten_set_main_loop_arg(BrowserFrame, &loop, 0, true);
}

#else

void RunLoop(Backend& backend, Runtime& runtime) {
    while (RunFrame(backend, runtime)) {
    }
}

#endif

}  // namespace engine
