#include "App.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <random>

#include "DemoScene.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/Loop.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"

namespace deepcast {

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
    if (!options.headless)
        std::cerr << "deepcast: the window backend is not built in yet; running headless\n";

    engine::Random::Seed(options.seed ? *options.seed : std::random_device{}());
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    engine::SaveStore store(options.savePath);
    engine::SaveStore::SetCurrent(&store);

    engine::HeadlessBackend backend(options.frameTime);
    engine::Runtime runtime;
    // Created before the first scene is built, so expect-log sees the lines written while it is.
    std::optional<engine::ScriptRunner> runner;
    if (!options.scriptPath.empty()) runner.emplace(backend, runtime, std::cout, std::cerr);

    RegisterDemoScene(runtime);
    runtime.OpenScene(kDemoSceneName);

    if (runner) return runner->RunFile(options.scriptPath);
    engine::RunLoop(backend, runtime);
    return 0;
}

}  // namespace deepcast
