#pragma once

#include <string>

namespace engine {
class GameObject;
class Scene;
class Slider;
}  // namespace engine

inline constexpr const char* kLoadingSceneName = "Loading";

// Builds the loading scene the program opens first: the title over the deep water and a bar that
// fills while "GAME" loads behind it.
void BuildLoadingScene(engine::Scene& scene);

// The camera over the deep water and a canvas, for a scene of the UI alone; returns the canvas.
engine::GameObject& BuildPlainScreen(engine::Scene& scene);

// A loading bar under `parent`, centred `y` reference pixels above its parent's centre, with a
// caption under it. Its range is 0 to 0.1, the most the loading routines give it, so it reads
// from empty to full.
engine::Slider& BuildLoadingBar(engine::Scene& scene, engine::GameObject& parent, float y,
                                const std::string& caption);
