/*
 * Adds a freeze to the shared projectile flight. A touch that deals damage starts a routine on the
 * projectile, which slows the enemy, hands the end of the freeze to a second routine on that
 * enemy, lingers and then releases the projectile. The launch time taken on activation sets how
 * much of the freeze is left at the hit.
 */
#include "Scripts/Bullet/IceGolemBulletController.h"

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Particle/BulletParticleManager.h"
#include "Scripts/Hero/HeroType/IceGolemHero.h"
#include "Scripts/Hero/SO/IceMageSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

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

void IceGolemBulletController::OnEnable() {
    launchedAt_ = engine::Time::time();  // the pool activates the projectile at its launch
}

void IceGolemBulletController::ScheduleThaw(Enemy& enemy) {
    const auto* iceMage = dynamic_cast<const IceMageSO*>(heroSO.get());
    if (!iceMage) {
        engine::Log::Warning(gameObject().name() +
                             " was shot without an IceMageSO; its freeze never ends");
        return;
    }
    // The golem, when the projectile still hangs from its muzzle.
    engine::Transform* muzzle = transform().parent();
    // The golem is looked for two levels up, on the muzzle's parent; if either level is missing,
    // an empty reference is passed on.
    IceGolemHero* golem =
        muzzle && muzzle->parent() ? muzzle->parent()->gameObject().GetComponent<IceGolemHero>()
                                   : nullptr;
    // Flight time is taken off the freeze: with a freezeDuration of 3 s and a hit 0.5 s after
    // launch, 2.5 s are passed on. The routine runs on the enemy because the projectile's own
    // routines are cut short by its release.
    const float flown = static_cast<float>(engine::Time::time() - launchedAt_);
    enemy.StartRoutine(IceGolemHero::DamageOn(golem ? engine::Ref<IceGolemHero>(*golem)
                                                    : engine::Ref<IceGolemHero>(),
                                              enemy, iceMage->freezeDuration - flown));
}

void IceGolemBulletController::ResetBullet() {
    BulletController::ResetBullet();
    onDamage = false;
}

engine::Routine IceGolemBulletController::EnemyAttackSpeed(engine::Ref<engine::GameObject> enemy) {
    if (onDamage) co_return;  // a second enemy touched meanwhile took its damage, not the slow
    onDamage = true;
    if (Enemy* unit = enemy ? enemy->GetComponent<Enemy>() : nullptr; unit && unit->enemySO) {
        // Counted from the configured cooldown, not the current one, so repeated hits do not add
        // up: a configured 1 s becomes 3 s after one hit or several. A tower has no Enemy
        // component and skips this block, but the projectile still lingers.
        unit->cooldown = unit->enemySO->cooldown + kSlowCooldown;
        unit->moveSpeed = 0;
        ScheduleThaw(*unit);
    }
    co_await engine::WaitSeconds(kLinger);
    // Cleared before the release, which can end this routine.
    onDamage = false;
    ReleaseBullet();
}
