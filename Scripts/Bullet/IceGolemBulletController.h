#pragma once

#include "Scripts/Bullet/BulletController.h"
#include "Scripts/Hero/SO/HeroSO.h"
#include "engine/core/Routine.h"

// The Ice Golem's projectile: damages enemy units and the enemy tower like the Angel's, at speed
// 5, and slows the enemy it hits (it stops walking and attacks 2 s slower until the Ice Golem
// restores it). It lingers 0.1 s after a hit before going back to its pool.
class IceGolemBulletController : public BulletController {
  public:
    HeroConfig heroSO;
    bool onDamage = false;  // the slow routine runs

    // Also clears onDamage, so a projectile whose slow routine was cut short by its release
    // slows again in its next flight.
    void ResetBullet() override;

  protected:
    float Speed() const override { return 5; }
    std::optional<Pool>& PoolOf(BulletParticleManager& manager) const override;
    bool Damage(engine::GameObject& other) const override;
    void AfterHit(engine::GameObject& other) override;

  private:
    engine::Routine EnemyAttackSpeed(engine::Ref<engine::GameObject> enemy);
};
