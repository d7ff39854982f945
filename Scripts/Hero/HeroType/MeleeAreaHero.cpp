/*
 * Finds the colliders within the configured range of the unit's position, limited by
 * targetLayerMask, and logs each hit before dealing it through Hero::Hit.
 */
#include "Scripts/Hero/HeroType/MeleeAreaHero.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

void MeleeAreaHero::PerformAreaAttack() {
    for (const engine::GridHit& hit :
         battle::AreaHits(scene(), transform().position().xy(), heroSO->range, targetLayerMask)) {
        battle::LogAttack(gameObject(), *hit.object, damage, true);
        Hit(*hit.object);
    }
}
