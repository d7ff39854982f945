/*
 * Ties the shared projectile flight to `skeletonBulletPool` and to `battle::HitHeroSide`; a touch
 * that call answers with false leaves the projectile flying.
 */
#include "Scripts/Bullet/SkeletonBulletController.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Particle/BulletParticleManager.h"

std::optional<BulletController::Pool>& SkeletonBulletController::PoolOf(
    BulletParticleManager& manager) const {
    return manager.skeletonBulletPool;
}

bool SkeletonBulletController::Damage(engine::GameObject& other) const {
    return battle::HitHeroSide(other, damage);
}
