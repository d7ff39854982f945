/*
 * Keeps one active scene and a list of scene builders, advances that scene frame by frame and
 * swaps it for another between frames. A load request records a build index, which Step acts on
 * once the frame's work is over; OpenScene swaps at once when no frame is running. Both routes end
 * in Switch. A plain request and a background one cancel each other, so at most one is waiting.
 */
#include "engine/scene/Runtime.h"

#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Runtime::Runtime() : scene_(std::make_unique<Scene>()) {
    if (current_) {
        Log::Error("A second frame loop was created while one exists; the program stops");
        std::abort();
    }
    current_ = this;
    Time::Reset();
}

Runtime::~Runtime() {
    std::exchange(scene_, std::make_unique<Scene>()).reset();
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    if (!current_) {
        Log::Error("No frame loop exists");
        std::abort();
    }
    return *current_;
}

void Runtime::Register(std::string name, SceneBuilder builder) {
    registry_.push_back({std::move(name), std::move(builder)});
}

std::vector<std::string> Runtime::sceneNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : registry_) names.push_back(entry.name);
    return names;
}

int Runtime::IndexOf(std::string_view name) const {
    // The first match wins: of two scenes registered under one name, the later can be reached only
    // by its index.
    for (std::size_t i = 0; i < registry_.size(); ++i)
        if (registry_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Runtime::OpenScene(std::string_view name) {
    if (inFrame_) {
        Log::Warning("Scene " + std::string(name) +
                     " was opened inside a frame; it loads at the end of the frame");
        return LoadScene(name);
    }
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene " + std::string(name) + " is not registered");
        return false;
    }
    // Drops waiting requests, which would otherwise replace this scene at the end of a later
    // frame.
    pendingLoad_ = -1;
    backgroundLoad_.reset();
    Switch(index);
    return true;
}

bool Runtime::LoadScene(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene " + std::string(name) + " is not registered");
        return false;
    }
    return LoadScene(index);
}

bool Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("No scene has build index " + std::to_string(buildIndex));
        return false;
    }
    pendingLoad_ = buildIndex;
    backgroundLoad_.reset();  // a plain load replaces a background one
    return true;
}

std::shared_ptr<const SceneLoad> Runtime::LoadSceneAsync(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene " + std::string(name) + " is not registered");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<const SceneLoad> Runtime::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("No scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    backgroundLoad_ = std::make_shared<SceneLoad>();
    // Keeps a replaced load's handle too, so that its holder still sees it finish at the next
    // switch.
    outstandingLoads_.push_back(backgroundLoad_);
    backgroundIndex_ = buildIndex;
    backgroundFrames_ = 0;
    pendingLoad_ = -1;  // and a background load replaces a plain one
    return backgroundLoad_;
}

void Runtime::Switch(int index) {
    const Entry& entry = registry_[static_cast<std::size_t>(index)];
    // The old scene's destruction steps run before the new scene is built; meanwhile scene()
    // already answers with the new, still empty scene, never with one half torn down.
    std::unique_ptr<Scene> old = std::exchange(scene_, std::make_unique<Scene>(entry.name));
    old.reset();
    {
        Scene::Batch batch(*scene_);
        entry.builder(*scene_);
    }
    for (const auto& load : outstandingLoads_) {
        load->progress_ = 1;
        load->done_ = true;
    }
    outstandingLoads_.clear();
}

void Runtime::Step(float deltaSeconds) {
    inFrame_ = true;
    Time::Advance(deltaSeconds);
    // This reference stays valid through the phases because OpenScene defers its switch while
    // inFrame_ is set.
    Scene& s = *scene_;
    s.RunPhase(FramePhase::Input);
    s.RunStartSteps();
    s.RunPhase(FramePhase::Physics);
    s.RunUpdateSteps();
    s.RunRoutines();
    s.RunPhase(FramePhase::Tweens);
    s.FlushDestroyed();
    inFrame_ = false;

    if (backgroundLoad_) {
        // The frame that made the request counts as well: with 10 frames, progress reads 0.1 at
        // its end and 0.9 after the ninth, and the tenth switches.
        ++backgroundFrames_;
        if (backgroundFrames_ >= kBackgroundLoadFrames) {
            // Cleared before the switch, so that a background load requested by the new scene's
            // builder is not lost.
            backgroundLoad_.reset();
            Switch(backgroundIndex_);
            return;
        }
        backgroundLoad_->progress_ =
            static_cast<float>(backgroundFrames_) / static_cast<float>(kBackgroundLoadFrames);
    }
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Cleared first for the same reason: a LoadScene call from the builder stays pending until
        // the end of the next frame.
        pendingLoad_ = -1;
        Switch(index);
    }
}

}  // namespace engine
