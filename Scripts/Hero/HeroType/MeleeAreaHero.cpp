#include "Scripts/Hero/HeroType/MeleeAreaHero.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

void MeleeAreaHero::PerformAreaAttack() {
    engine::Physics::OverlapCircleFromGrid(scene(), transform().position().xy(), heroSO->range,
                                           targetLayerMask, hits_);
    for (engine::Collider* collider : hits_) {
        battle::LogAttack(gameObject(), collider->gameObject(), damage, true);
        Hit(collider->gameObject());
    }
}
