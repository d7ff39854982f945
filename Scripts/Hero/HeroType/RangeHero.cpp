/*
 * Attacks by raising a signal with the muzzle position, target, configuration and muzzle; no
 * damage is dealt here.
 */
#include "Scripts/Hero/HeroType/RangeHero.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "engine/core/GameObject.h"

void RangeHero::PerformSingleTargetAttack(engine::GameObject& target) {
    onAngelBulletInstante.Raise(battle::MuzzlePosition(bulletTransform.get(), *this), target,
                                heroSO, bulletTransform);
}
