#include "Scripts/Bullet/IceGolemBulletController.h"

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Particle/BulletParticleManager.h"
#include "engine/core/GameObject.h"

namespace {
constexpr float kSlowCooldown = 2;  // seconds added to the enemy's cooldown
constexpr double kLinger = 0.1;
}  // namespace

std::optional<BulletController::Pool>& IceGolemBulletController::PoolOf(
    BulletParticleManager& manager) const {
    return manager.iceGolemBulletPool;
}

bool IceGolemBulletController::Damage(engine::GameObject& other) const {
    return battle::HitEnemySide(other, damage);
}

void IceGolemBulletController::AfterHit(engine::GameObject& other) {
    StartRoutine(EnemyAttackSpeed(other));
}

void IceGolemBulletController::ResetBullet() {
    BulletController::ResetBullet();
    onDamage = false;
}

engine::Routine IceGolemBulletController::EnemyAttackSpeed(engine::Ref<engine::GameObject> enemy) {
    if (onDamage) co_return;  // a second enemy touched meanwhile took its damage, not the slow
    onDamage = true;
    if (Enemy* unit = enemy ? enemy->GetComponent<Enemy>() : nullptr; unit && unit->enemySO) {
        unit->cooldown = unit->enemySO->cooldown + kSlowCooldown;
        unit->moveSpeed = 0;
    }
    co_await engine::WaitSeconds(kLinger);
    onDamage = false;
    ReleaseBullet();
}
