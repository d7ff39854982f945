#include "Scripts/Hero/HeroType/IceGolemHero.h"

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Extensions/NumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void IceGolemHero::PerformSingleTargetAttack(engine::GameObject& target) {
    onIceGolemBulletInstante.Raise(battle::MuzzlePosition(bulletTransform.get(), *this), target,
                                   heroSO, bulletTransform);
    onIceParticle.Raise(target.transform().position().xy());
    onDamage = true;
}

engine::Routine IceGolemHero::DamageOn(engine::Ref<IceGolemHero> golem, engine::Ref<Enemy> enemy,
                                       float seconds) {
    // The values to restore: those of the enemy's configuration.
    const float cooldown = enemy->enemySO->cooldown;
    const float moveSpeed = enemy->enemySO->moveSpeed;
    co_await engine::WaitSeconds(seconds);
    if (golem) golem->onDamage = false;
    // The routine is the enemy's own, so the enemy is still there.
    enemy->cooldown = cooldown;
    enemy->moveSpeed = moveSpeed;
    if (engine::Log::Listening()) {  // formatted only for a listener
        engine::Log::Info("Enemy cooldown:" + FormatNumber(enemy->cooldown));
        engine::Log::Info("move speed: " + FormatNumber(enemy->moveSpeed));
    }
}
