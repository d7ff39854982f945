#include "Scripts/Bullet/AngelBulletController.h"

#include "Scripts/Bullet/HeroBulletHit.h"
#include "Scripts/Particle/BulletParticleManager.h"

std::optional<BulletController::Pool>& AngelBulletController::PoolOf(
    BulletParticleManager& manager) const {
    return manager.angelBulletPool;
}

bool AngelBulletController::Damage(engine::GameObject& other) const {
    return HeroBulletHit(other, damage);
}
