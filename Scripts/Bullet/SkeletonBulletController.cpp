#include "Scripts/Bullet/SkeletonBulletController.h"

#include "Scripts/Hero/Hero.h"
#include "Scripts/Particle/BulletParticleManager.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/GameObject.h"

std::optional<BulletController::Pool>& SkeletonBulletController::PoolOf(
    BulletParticleManager& manager) const {
    return manager.skeletonBulletPool;
}

bool SkeletonBulletController::Damage(engine::GameObject& other) const {
    if (other.CompareTag("Hero")) {
        if (auto* hero = other.GetComponent<Hero>()) hero->HeroTakeDamage(damage);
        return true;
    }
    if (other.CompareTag("Tower")) {
        if (auto* tower = other.GetComponent<TowerController>()) tower->TakeDamage(damage);
        return true;
    }
    return false;
}
