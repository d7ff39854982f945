#include "App.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "DemoScene.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/Loop.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/WindowModule.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "scenes/Scenes.h"

namespace deepcast {

namespace {

// What a newcomer sees on a machine without a display: one throw of the hook, played headless.
constexpr const char* kNoDisplayScript = DEEPCAST_CONTENT_DIR "/scripts/first_throw.txt";

// The window backend, from its module: loaded on the first call and kept for the whole run.
engine::CreateWindowFunction LoadWindowModule(std::string& why) {
    void* module = dlopen(DEEPCAST_WINDOW_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        why = std::string("the window module cannot be loaded: ") + dlerror();
        return nullptr;
    }
    auto create =
        reinterpret_cast<engine::CreateWindowFunction>(dlsym(module, engine::kWindowModuleEntry));
    if (!create) why = std::string("the window module has no entry point: ") + dlerror();
    return create;
}

std::unique_ptr<engine::Backend> OpenWindow(const Options& options, bool scripted,
                                            std::string& why) {
    engine::CreateWindowFunction createWindow = LoadWindowModule(why);
    if (!createWindow) return nullptr;
    engine::SdlBackendOptions window;
    window.softwareRenderer = options.softwareRenderer;
    window.contentRoot = DEEPCAST_CONTENT_DIR;
    window.nineSliceInsets = {{"art/panel.png", 32}};
    // A script never waits for the user to click back into the window.
    window.pauseWhenUnfocused = !scripted;
    return createWindow(window, why);
}

}  // namespace

int Run(const Options& options) {
    engine::Log::SinkHandle logSink;
    if (options.logPath.empty()) {
        logSink = engine::Log::AddStderrSink();
    } else {
        // Like the store, the log may go to a folder that does not exist yet.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(options.logPath).parent_path(),
                                            ignored);
        bool opened = false;
        logSink = engine::Log::AddFileSink(options.logPath, &opened);
        if (!opened) {
            std::cerr << "deepcast: cannot write the log file " << options.logPath << '\n';
            return 1;
        }
    }

    engine::Random::Seed(options.seed ? *options.seed : std::random_device{}());
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    engine::SaveStore store(options.savePath);
    engine::SaveStore::SetCurrent(&store);

    std::string scriptPath = options.scriptPath;
    std::unique_ptr<engine::Backend> backend;
    if (!options.headless) {
        std::string why;
        backend = OpenWindow(options, !scriptPath.empty(), why);
        if (!backend) {
            if (scriptPath.empty()) scriptPath = kNoDisplayScript;
            std::cerr << "deepcast: no display (" << why << "); running headless with "
                      << scriptPath << '\n';
        }
    }
    if (!backend) backend = std::make_unique<engine::HeadlessBackend>(options.frameTime);

    // Declared after the backend: scene teardown still stops sounds through its audio output.
    engine::Runtime runtime;
    // Created before the first scene is built, so expect-log sees the lines written while it is.
    std::optional<engine::ScriptRunner> runner;
    if (!scriptPath.empty()) runner.emplace(*backend, runtime, std::cout, std::cerr);

    RegisterScenes(runtime);
    RegisterDemoScene(runtime);
    if (!runtime.OpenScene(options.scene)) {
        std::cerr << "deepcast: there is no scene named " << options.scene << '\n';
        return 2;
    }

    int exitCode = 0;
    if (runner)
        exitCode = runner->RunFile(scriptPath);
    else
        engine::RunLoop(*backend, runtime);

    if (!options.screenshotPath.empty()) {
        std::string why;
        if (!backend->SaveScreenshot(options.screenshotPath, why)) {
            std::cerr << "deepcast: no screenshot saved to " << options.screenshotPath << ": "
                      << why << '\n';
            if (exitCode == 0) exitCode = 1;
        }
    }
    return exitCode;
}

}  // namespace deepcast
