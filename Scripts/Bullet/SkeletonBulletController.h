#pragma once

#include "Scripts/Bullet/BulletController.h"
#include "Scripts/Enemy/SO/EnemySO.h"

// The Skeleton Archer's projectile: damages hero units and the player's tower; speed 4.
class SkeletonBulletController : public BulletController {
  public:
    EnemyConfig enemySO;

  protected:
    float Speed() const override { return 4; }
    std::optional<Pool>& PoolOf(BulletParticleManager& manager) const override;
    bool Damage(engine::GameObject& other) const override;
};
