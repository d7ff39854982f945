#pragma once

namespace engine {
class Scene;
}

// The physics layers of the battle: each side's units and its tower share one, so a unit's target
// mask is the other side's layer.
inline constexpr int kHeroLayer = 8;
inline constexpr int kEnemyLayer = 9;
// Projectiles: the only colliders the units' layers meet, and the moving side of those contacts.
inline constexpr int kBulletLayer = 11;

// Names the layers "Hero", "Enemy" and "Bullet" (project settings; naming them again changes
// nothing) and tells `scene`'s physics that the units' layers make contacts with projectiles only:
// units find each other and the towers by queries. The units' layers are passive, so the crowds
// cost the physics step little and each projectile finds what it touches.
void DefineBattleLayers(engine::Scene& scene);
