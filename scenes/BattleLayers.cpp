/*
 * Names the three battle layers, then writes their contact rules into the scene's physics world
 * and makes the two unit layers passive.
 */
#include "scenes/BattleLayers.h"

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

void DefineBattleLayers(engine::Scene& scene) {
    engine::Layers::Define(kHeroLayer, "Hero");
    engine::Layers::Define(kEnemyLayer, "Enemy");
    engine::Layers::Define(kBulletLayer, "Bullet");
    auto& physics = scene.Service<engine::PhysicsWorld>();
    // Each pass sets one column for all three layers: at 11 both unit layers get true and bullets
    // get false against each other.
    for (int other = 0; other < engine::Layers::kCount; ++other) {
        const bool unit = other == kHeroLayer || other == kEnemyLayer;
        physics.SetLayersTouch(kHeroLayer, other, other == kBulletLayer);
        physics.SetLayersTouch(kEnemyLayer, other, other == kBulletLayer);
        physics.SetLayersTouch(kBulletLayer, other, unit);
    }
    physics.SetLayerPassive(kHeroLayer, true);
    physics.SetLayerPassive(kEnemyLayer, true);
}
