#pragma once

#include "Scripts/Bullet/BulletController.h"
#include "Scripts/Hero/SO/HeroSO.h"

// The Range Angel's projectile: damages enemy units and the enemy tower; speed 4.
class AngelBulletController : public BulletController {
  public:
    HeroConfig heroSO;

  protected:
    float Speed() const override { return 4; }
    std::optional<Pool>& PoolOf(BulletParticleManager& manager) const override;
    bool Damage(engine::GameObject& other) const override;
};
