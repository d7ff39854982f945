#pragma once

#include <string>

namespace engine {
class Scene;
}

inline constexpr const char* kGameSceneName = "GAME";

// Builds the game scene: the camera at rest over the water, the hook and its line, the token field
// below, and the battle screen's UI, with every editor value read from the content folder.
void BuildGameScene(engine::Scene& scene);

// The last throw of the hook in a GAME scene, as a newcomer reads it: "caught 1 hero, +60 tokens".
std::string DescribeLastThrow(const engine::Scene& scene);
