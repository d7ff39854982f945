#include "Scripts/Enemy/EnemyType/MeleeAreaEnemy.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void MeleeAreaEnemy::PerformAreaAttack() {
    for (engine::Collider* collider :
         battle::AreaHits(scene(), transform().position().xy(), enemySO->range, targetLayerMask)) {
        battle::LogAttack(gameObject(), collider->gameObject(), damage, true);
        PlayAnimation("attack");
        Hit(collider->gameObject());
    }
}
