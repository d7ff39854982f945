/*
 * Logs the attack, then deals the unit's current damage through Hero::Hit.
 */
#include "Scripts/Hero/HeroType/MeleeHero.h"

#include "Scripts/Extensions/BattleSteps.h"

void MeleeHero::PerformSingleTargetAttack(engine::GameObject& target) {
    battle::LogAttack(gameObject(), target, damage, false);
    Hit(target);
}
