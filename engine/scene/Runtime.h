#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

// Progress of a background scene load; the switch happens when it is done.
class SceneLoad {
  public:
    float progress() const { return progress_; }  // 0 to 1
    bool isDone() const { return done_; }

  private:
    friend class Runtime;
    float progress_ = 0;
    bool done_ = false;
};

// The frame loop: owns the active scene and the scene registry, and runs one frame at a time.
// Backends feed it input and frame durations and draw what it holds; it never depends on which
// backend runs it. One Runtime exists at a time; components reach it through Current().
class Runtime {
  public:
    // Frames a background load spreads over before it switches.
    static constexpr int kBackgroundLoadFrames = 10;

    Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    static Runtime& Current();

    Scene& scene() { return *scene_; }
    const std::string& activeSceneName() const { return scene_->name(); }

    // Registers a scene under `name`; build indexes follow the order of registration.
    void Register(std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(registry_.size()); }
    // The registered names, in build-index order.
    std::vector<std::string> sceneNames() const;

    // Replaces the active scene now, for program start and tests. Called from inside a frame it
    // would tear down the scene that frame is running: it then warns and loads at the end of the
    // frame instead.
    bool OpenScene(std::string_view name);

    // Replaces the active scene at the end of the current frame. An unknown name or index logs an
    // error and changes nothing (returns false). The last request of a frame wins.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Loads over several frames, reporting progress, then switches at the end of a frame. A later
    // load request replaces it. Every outstanding load reports done at the next scene switch,
    // whichever request made it.
    std::shared_ptr<const SceneLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<const SceneLoad> LoadSceneAsync(int buildIndex);

    // One frame: time, input, first-frame steps, physics, per-frame steps, routines, tweens,
    // deferred destruction, then a requested scene load.
    void Step(float deltaSeconds);
    void StepFrames(int frames, float deltaSeconds) {
        for (int i = 0; i < frames; ++i) Step(deltaSeconds);
    }

  private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    int IndexOf(std::string_view name) const;
    void Switch(int index);

    static inline Runtime* current_ = nullptr;
    std::vector<Entry> registry_;
    std::unique_ptr<Scene> scene_;
    bool inFrame_ = false;
    int pendingLoad_ = -1;
    std::vector<std::shared_ptr<SceneLoad>> outstandingLoads_;
    std::shared_ptr<SceneLoad> backgroundLoad_;
    int backgroundIndex_ = -1;
    int backgroundFrames_ = 0;
};

}  // namespace engine
