#include "Scripts/Enemy/EnemyType/MeleeAreaEnemy.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"

void MeleeAreaEnemy::PerformAreaAttack() {
    engine::Physics::OverlapCircleFromGrid(scene(), transform().position().xy(), enemySO->range,
                                           targetLayerMask, hits_);
    for (engine::Collider* collider : hits_) {
        battle::LogAttack(gameObject(), collider->gameObject(), damage, true);
        if (animator) animator->Play("attack");
        Hit(collider->gameObject());
    }
}
