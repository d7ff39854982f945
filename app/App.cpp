#include "App.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "Scripts/Data/SavedKeys.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/Loop.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/WindowModule.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"

namespace deepcast {

namespace {

// What a newcomer sees on a machine without a display: one throw of the hook, played headless.
constexpr const char* kNoDisplayScript = DEEPCAST_CONTENT_DIR "/scripts/first_throw.txt";
constexpr std::uint64_t kNoDisplaySeed = 1;

#ifdef __EMSCRIPTEN__
// A browser page opens no modules: the window backend is linked in.
engine::CreateWindowFunction LoadWindowModule(std::string&) {
    return engine::CreateSdlBackend;
}
#else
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
#endif

std::unique_ptr<engine::Backend> OpenWindow(const Options& options, const std::string& content,
                                            bool scripted, std::string& why) {
    engine::CreateWindowFunction createWindow = LoadWindowModule(why);
    if (!createWindow) return nullptr;
    engine::SdlBackendOptions window;
    window.softwareRenderer = options.softwareRenderer;
    window.contentRoot = content;
    window.nineSliceInsets = {{"art/panel.png", 32}, {"art/chip.png", 24}};
    // A script never waits for the user to click back into the window.
    window.pauseWhenUnfocused = !scripted;
    if (options.fixedFrames) window.fixedFrameTime = options.frameTime;
    return createWindow(window, why);
}

}  // namespace

int Run(const Options& options) {
    engine::Log::SinkHandle logSink, verboseSink;
    if (options.logPath.empty()) {
#ifdef __EMSCRIPTEN__
        // A page's log is its console, which sorts the lines by level itself.
        logSink = engine::Log::AddStderrSink();
#else
        // A player's terminal hears what went wrong, not the game's running commentary.
        if (!options.verbose) logSink = engine::Log::AddStderrSink(engine::LogLevel::Warning);
#endif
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
    if (options.verbose) verboseSink = engine::Log::AddStderrSink();

    const std::string content =
        options.contentPath.empty() ? DEEPCAST_CONTENT_DIR : options.contentPath;
    std::error_code contentError;
    if (!std::filesystem::is_directory(content, contentError)) {
        std::cerr << "deepcast: --content " << content << " is not a folder\n";
        return 2;
    }

    engine::Sprites::SetContentRoot(content);

    std::string scriptPath = options.scriptPath;
    bool playsNoDisplayScript = false;
    std::unique_ptr<engine::Backend> backend;
    if (!options.headless) {
        std::string why;
        backend = OpenWindow(options, content, !scriptPath.empty(), why);
        if (!backend) {
            if (scriptPath.empty()) {
                scriptPath = kNoDisplayScript;
                playsNoDisplayScript = true;
            }
            std::cerr << "deepcast: no display (" << why << "); running headless with "
                      << scriptPath << '\n';
        }
    }
    // The stand-in for a window shows what a throw does, the same throw every time, and keeps
    // the player's progress out of it: a fixed seed unless one was given, a store in memory.
    engine::Random::Seed(options.seed                ? *options.seed
                         : playsNoDisplayScript ? kNoDisplaySeed
                                                : std::random_device{}());
    // The store and the runtime live on the heap: a browser page keeps them after Run (below).
    auto store = playsNoDisplayScript ? std::make_unique<engine::SaveStore>()
                                      : std::make_unique<engine::SaveStore>(options.savePath);
    CheckSavedValues(*store);
    engine::SaveStore::SetCurrent(store.get());
    // A player's window reads the calendar; headless and scripted runs keep a clock that follows
    // their frames, so they repeat exactly.
    if (backend && scriptPath.empty()) engine::WallClock::UseSystemClock();
    if (!backend) backend = std::make_unique<engine::HeadlessBackend>(options.frameTime);

    // Declared after the backend: scene teardown still stops sounds through its audio output.
    auto runtime = std::make_unique<engine::Runtime>();
    // Created before the first scene is built, so expect-log sees the lines written while it is.
    std::optional<engine::ScriptRunner> runner;
    // The stand-in's script prints its readings for testers; the player gets its one line.
    std::ostream discard(nullptr);
    if (!scriptPath.empty())
        runner.emplace(*backend, *runtime, playsNoDisplayScript ? discard : std::cout, std::cerr);

    RegisterScenes(*runtime);
    RegisterDemoScene(*runtime);
    const std::vector<std::string> scenes = runtime->sceneNames();
    if (std::find(scenes.begin(), scenes.end(), options.scene) == scenes.end()) {
        std::cerr << "deepcast: there is no scene named " << options.scene << "; the scenes are";
        for (std::size_t i = 0; i < scenes.size(); ++i)
            std::cerr << (i == 0 ? " " : ", ") << scenes[i];
        std::cerr << '\n';
        return 2;
    }
    runtime->OpenScene(options.scene);

    int exitCode = 0;
    if (runner) {
        exitCode = runner->RunFile(scriptPath);
    } else {
#ifdef __EMSCRIPTEN__
        // In a browser the frames run after RunLoop has unwound out of Run, so what they use is
        // kept for the page's whole life.
        store.release();
        engine::RunLoop(*backend.release(), *runtime.release());
#else
        engine::RunLoop(*backend, *runtime);
#endif
    }
    // Its one line: what the throw caught.
    if (playsNoDisplayScript && exitCode == 0)
        std::cout << "deepcast: the scripted throw " << DescribeLastThrow(runtime->scene()) << '\n';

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
