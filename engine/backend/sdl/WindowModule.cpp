#include "engine/backend/sdl/WindowModule.h"

extern "C" std::unique_ptr<engine::Backend> deepcast_CreateWindow(
    const engine::SdlBackendOptions& options, std::string& why) {
    return engine::CreateSdlBackend(options, why);
}

// The entry point keeps the type the program calls it through.
static_assert(std::is_same_v<decltype(&deepcast_CreateWindow), engine::CreateWindowFunction>);
