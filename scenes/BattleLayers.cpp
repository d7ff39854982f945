#include "scenes/BattleLayers.h"

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

void DefineBattleLayers(engine::Scene& scene) {
    engine::Layers::Define(kHeroLayer, "Hero");
    engine::Layers::Define(kEnemyLayer, "Enemy");
    auto& physics = scene.Service<engine::PhysicsWorld>();
    for (int other = 0; other < engine::Layers::kCount; ++other) {
        physics.SetLayersTouch(kHeroLayer, other, false);
        physics.SetLayersTouch(kEnemyLayer, other, false);
    }
}
