#include "Scripts/Hero/HeroType/IceGolemHero.h"

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Extensions/NumberText.h"
#include "Scripts/Hero/SO/IceMageSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void IceGolemHero::PerformSingleTargetAttack(engine::GameObject& target) {
    onIceGolemBulletInstante.Raise(battle::MuzzlePosition(bulletTransform.get(), *this), target,
                                   heroSO, bulletTransform);
    onIceParticle.Raise(target.transform().position().xy());

    auto* enemy = target.GetComponent<Enemy>();  // the enemy tower does not freeze
    if (!enemy || !enemy->enemySO) return;
    const auto* iceMage = dynamic_cast<const IceMageSO*>(heroSO.get());
    if (!iceMage) {
        engine::Log::Warning(gameObject().name() +
                             " is an Ice Golem without an IceMageSO; its freeze never ends");
        return;
    }
    onDamage = true;
    enemy->StartRoutine(DamageOn(*this, *enemy, iceMage->freezeDuration));
}

engine::Routine IceGolemHero::DamageOn(engine::Ref<IceGolemHero> golem, engine::Ref<Enemy> enemy,
                                       float freezeDuration) {
    // The values to restore: those of the enemy's configuration.
    const float cooldown = enemy->enemySO->cooldown;
    const float moveSpeed = enemy->enemySO->moveSpeed;
    co_await engine::WaitSeconds(freezeDuration);
    if (golem) golem->onDamage = false;
    // The routine is the enemy's own, so the enemy is still there.
    enemy->cooldown = cooldown;
    enemy->moveSpeed = moveSpeed;
    if (engine::Log::Listening()) {  // formatted only for a listener
        engine::Log::Info("Enemy cooldown:" + FormatNumber(enemy->cooldown));
        engine::Log::Info("move speed: " + FormatNumber(enemy->moveSpeed));
    }
}
