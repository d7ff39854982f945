/*
 * Turns an attack into a signal carrying muzzle, target and configuration; no damage is dealt
 * here.
 */
#include "Scripts/Enemy/EnemyType/RangeEnemy.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "engine/core/GameObject.h"

void RangeEnemy::PerformSingleTargetAttack(engine::GameObject& target) {
    PlayAnimation("attack");
    onEnemyBulletInstante.Raise(battle::MuzzlePosition(bulletTransform.get(), *this), target,
                                enemySO, bulletTransform);
}
