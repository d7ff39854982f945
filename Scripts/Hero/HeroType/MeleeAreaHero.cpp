#include "Scripts/Hero/HeroType/MeleeAreaHero.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void MeleeAreaHero::PerformAreaAttack() {
    for (engine::Collider* collider :
         battle::AreaHits(scene(), transform().position().xy(), heroSO->range, targetLayerMask)) {
        battle::LogAttack(gameObject(), collider->gameObject(), damage, true);
        Hit(collider->gameObject());
    }
}
