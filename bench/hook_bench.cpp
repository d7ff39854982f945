#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/Bench.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;

// A frame of the GAME scene at rest while the token field swims, with `tokens` kinds of one token
// each (the shipped kinds repeated), read from a copy of the content folder. The cost per token
// shows whether the field grows linearly.
void FrameWithTokens(const fs::path& content, int tokens) {
    nlohmann::json hook = nlohmann::json::parse(std::ifstream(DEEPCAST_CONTENT_DIR "/hook.json"));
    const nlohmann::json shipped = hook["heroTypes"];
    hook["heroTypes"] = nlohmann::json::array();
    for (int i = 0; i < tokens; ++i) {
        nlohmann::json kind = shipped[static_cast<std::size_t>(i) % shipped.size()];
        kind["name"] = "Kind" + std::to_string(i);
        kind["heroCount"] = 1;
        hook["heroTypes"].push_back(kind);
    }
    std::ofstream(content / "hook.json") << hook.dump();

    engine::SaveStore store;
    engine::SaveStore::SetCurrent(&store);
    engine::Runtime runtime;
    RegisterScenes(runtime);
    runtime.OpenScene("GAME");
    runtime.StepFrames(60, 1.0f / 60);  // every token swimming
    bench::Measure("hook: frame of the token field, " + std::to_string(tokens) + " tokens", 300,
                   [&] { runtime.Step(1.0f / 60); });
    engine::SaveStore::SetCurrent(nullptr);
}

static bench::Register r("hook", [] {
    const fs::path content =
        fs::temp_directory_path() / ("deepcast_bench_hook_" + std::to_string(getpid()));
    fs::remove_all(content);
    fs::copy(DEEPCAST_CONTENT_DIR, content, fs::copy_options::recursive);
    engine::Sprites::SetContentRoot(content.string());
    // Up to the most the loader lets into the field.
    for (int tokens : {25, 50, 100, 200}) FrameWithTokens(content, tokens);
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    fs::remove_all(content);
});

}  // namespace
