/*
 * Sends the base class's pool lookups to `angelBulletPool` and its touches to
 * `battle::HitEnemySide`, whose result decides whether a touch counts.
 */
#include "Scripts/Bullet/AngelBulletController.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Particle/BulletParticleManager.h"

std::optional<BulletController::Pool>& AngelBulletController::PoolOf(
    BulletParticleManager& manager) const {
    return manager.angelBulletPool;
}

bool AngelBulletController::Damage(engine::GameObject& other) const {
    return battle::HitEnemySide(other, damage);
}
