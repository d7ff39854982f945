#pragma once

namespace engine {
class Scene;
}

inline constexpr const char* kRunnerSceneName = "RunnerGame";
inline constexpr const char* kBoatSceneName = "BoatGame";

// The two small games the arcade of the menu opens, each a scene of its own with a BACK button
// that loads "GAME" again behind a loading bar.
void BuildRunnerGame(engine::Scene& scene);
void BuildBoatGame(engine::Scene& scene);
