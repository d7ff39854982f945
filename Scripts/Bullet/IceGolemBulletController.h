#pragma once

#include "Scripts/Bullet/BulletController.h"
#include "Scripts/Hero/SO/HeroSO.h"
#include "engine/core/Routine.h"

class Enemy;

// The Ice Golem's projectile: damages enemy units and the enemy tower like the Angel's, at speed
// 5, and slows the enemy it hits: it stops walking and attacks 2 s slower until the freeze ends,
// the golem's freezeDuration after the shot. It lingers 0.1 s after a hit before going back to
// its pool.
class IceGolemBulletController : public BulletController {
  public:
    HeroConfig heroSO;
    bool onDamage = false;  // the slow routine runs

    // Also clears onDamage, so a projectile whose slow routine was cut short by its release
    // slows again in its next flight.
    void ResetBullet() override;

  protected:
    void OnEnable() override;
    float Speed() const override { return 5; }
    std::optional<Pool>& PoolOf(BulletParticleManager& manager) const override;
    bool Damage(engine::GameObject& other) const override;
    void AfterHit(engine::GameObject& other) override;

  private:
    engine::Routine EnemyAttackSpeed(engine::Ref<engine::GameObject> enemy);
    // Starts the end of the freeze on `enemy`, which this shot has just frozen.
    void ScheduleThaw(Enemy& enemy);

    double launchedAt_ = 0;  // game time of the launch: the freeze is counted from the shot
};
