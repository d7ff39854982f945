#pragma once

#include "Scripts/Enemy/Enemy.h"
#include "engine/core/Scene.h"

namespace engine {
class Transform;
}

// Fires a projectile at its target: the projectile pool hears onEnemyBulletInstante.
class RangeEnemy : public Enemy {
  public:
    engine::Template bullet;                         // editor; the pool holds the projectiles
    engine::Ref<engine::Transform> bulletTransform;  // the muzzle

    // The muzzle's position, the target, the shooter's configuration and the muzzle.
    static inline engine::Signal<engine::Vec2, engine::Ref<engine::GameObject>, EnemyConfig,
                                 engine::Ref<engine::Transform>>
        onEnemyBulletInstante;

  protected:
    void PerformSingleTargetAttack(engine::GameObject& target) override;
    void PerformAreaAttack() override {}
};
