#include "Scripts/Enemy/EnemyType/MeleeEnemy.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "engine/render/Animator.h"

void MeleeEnemy::PerformSingleTargetAttack(engine::GameObject& target) {
    battle::LogAttack(gameObject(), target, damage, false);
    if (animator) animator->Play("attack");
    Hit(target);
}
