/*
 * Strikes everything the area query returns, logging each blow before it lands.
 */
#include "Scripts/Enemy/EnemyType/MeleeAreaEnemy.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

void MeleeAreaEnemy::PerformAreaAttack() {
    // An empty query logs nothing and plays no attack animation.
    for (const engine::GridHit& hit :
         battle::AreaHits(scene(), transform().position().xy(), enemySO->range, targetLayerMask)) {
        battle::LogAttack(gameObject(), *hit.object, damage, true);
        PlayAnimation("attack");
        Hit(*hit.object);
    }
}
