#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"

namespace engine {

// The window backend as a module the program opens only when it wants a window: the SDL
// libraries it needs are loaded with it, never by a headless run. The module finds the engine in
// the program that opens it. Its one entry point, found by kWindowModuleEntry, is a
// CreateWindowFunction that does what CreateSdlBackend does.
inline constexpr const char* kWindowModuleEntry = "deepcast_CreateWindow";
using CreateWindowFunction = std::unique_ptr<Backend> (*)(const SdlBackendOptions& options,
                                                          std::string& why);

}  // namespace engine
