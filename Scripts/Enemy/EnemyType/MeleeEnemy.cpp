/*
 * Logs the blow, starts the attack animation and deals the damage directly.
 */
#include "Scripts/Enemy/EnemyType/MeleeEnemy.h"

#include "Scripts/Extensions/BattleSteps.h"

void MeleeEnemy::PerformSingleTargetAttack(engine::GameObject& target) {
    battle::LogAttack(gameObject(), target, damage, false);
    PlayAnimation("attack");
    Hit(target);
}
