/*
 * Waits some frames in a coroutine, then reloads the active scene behind a static flag.
 */
#include "Scripts/SceneReloaderOnce.h"

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

engine::Routine SceneReloaderOnce::ReloadAfterFrames(int frameCount) {
    for (int frame = 0; frame < frameCount; ++frame) co_await engine::NextFrame();
    // Tested after the wait, so overlapping requests still give one reload.
    if (alreadyReloaded) {
        engine::Log::Info("The scene has been reloaded once in this run; it is not reloaded again");
        co_return;
    }
    alreadyReloaded = true;
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.LoadScene(runtime.activeSceneName());
}
