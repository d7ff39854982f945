#include "Scripts/Enemy/EnemyType/RangeEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

void RangeEnemy::PerformSingleTargetAttack(engine::GameObject& target) {
    if (animator) animator->Play("attack");
    // Without a muzzle the shot leaves from the unit itself.
    const engine::Vec2 muzzle = (bulletTransform ? *bulletTransform : transform()).position().xy();
    onEnemyBulletInstante.Raise(muzzle, target, enemySO, bulletTransform);
}
