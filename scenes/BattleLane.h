#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class Hook;

// Builds the battle lane of the GAME scene from battle.json: both towers with their health bars
// and labels, the hero and enemy spawn points and unit parents, the battle director with the
// hero templates, and the battle's controls on `canvas` (the power-up bar, the game-speed button,
// the in-battle and the menu tower upgrades).
void BuildBattleLane(engine::Scene& scene, engine::GameObject& canvas, Hook& hook);
