#include "Scripts/Hero/HeroType/RangeHero.h"

#include "engine/core/GameObject.h"

void RangeHero::PerformSingleTargetAttack(engine::GameObject& target) {
    // Without a muzzle the shot leaves from the unit itself.
    const engine::Vec2 muzzle = (bulletTransform ? *bulletTransform : transform()).position().xy();
    onAngelBulletInstante.Raise(muzzle, target, heroSO, bulletTransform);
}
