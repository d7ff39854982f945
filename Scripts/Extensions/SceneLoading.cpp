/*
 * Starts a background scene load, then polls it once per frame as a coroutine to move a slider
 * until the load is done.
 */
#include "Scripts/Extensions/SceneLoading.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Selectable.h"

namespace {
constexpr float kProgressDivisor = 10;
}

engine::Routine LoadWithProgress(std::string sceneName, engine::Ref<engine::Slider> slider,
                                 engine::Ref<engine::GameObject> panel) {
    // An unknown name is logged by the runtime; then there is nothing to wait for.
    const std::shared_ptr<const engine::SceneLoad> load =
        engine::Runtime::Current().LoadSceneAsync(sceneName);
    if (!load) co_return;
    if (panel) panel->SetActive(true);
    while (!load->isDone()) {
        // A progress of 5 sets 0.5, and 10 or more sets 1. The slider is tested on each pass
        // because it may disappear while the routine is suspended.
        if (slider) slider->setValue(std::clamp(load->progress() / kProgressDivisor, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}
