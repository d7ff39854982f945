#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// ArcadeArea.cpp, built last: the arcade, the old menu of the two small games. An ARCADE button
// in the menu card opens it over everything; it starts RUNNER or BOAT behind its loading panel,
// and the first time it opens, five cards walk the player through it.
void BuildArcade(engine::Scene& scene, engine::GameObject& canvas);
