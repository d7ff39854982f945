#pragma once

namespace engine {
class Scene;
}

// The physics layers of the battle: each side's units and its tower share one, so a unit's target
// mask is the other side's layer.
inline constexpr int kHeroLayer = 8;
inline constexpr int kEnemyLayer = 9;

// Names the two layers "Hero" and "Enemy" (project settings; naming them again changes nothing)
// and tells `scene`'s physics that these layers make no contacts: units find each other and the
// towers by queries, and nothing listens to their touching.
void DefineBattleLayers(engine::Scene& scene);
