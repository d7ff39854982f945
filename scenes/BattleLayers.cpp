#include "scenes/BattleLayers.h"

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

void DefineBattleLayers(engine::Scene& scene) {
    engine::Layers::Define(kHeroLayer, "Hero");
    engine::Layers::Define(kEnemyLayer, "Enemy");
    auto& physics = scene.Service<engine::PhysicsWorld>();
    physics.SetLayersTouch(kHeroLayer, kHeroLayer, false);
    physics.SetLayersTouch(kEnemyLayer, kEnemyLayer, false);
    physics.SetLayersTouch(kHeroLayer, kEnemyLayer, false);
}
