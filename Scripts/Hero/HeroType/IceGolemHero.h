#pragma once

#include "Scripts/Hero/Hero.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

class Enemy;
namespace engine {
class Transform;
}

// Fires a freezing projectile at its target and shows an ice effect on it. The enemy the shot
// freezes (which need not be the target) gets its configuration's cooldown and speed back
// freezeDuration after the shot.
class IceGolemHero : public Hero {
  public:
    engine::Template bullet;                         // editor; the pool holds the projectiles
    engine::Ref<engine::Transform> bulletTransform;  // the muzzle

    // The muzzle's position, the target, the shooter's configuration and the muzzle.
    static inline engine::Signal<engine::Vec2, engine::Ref<engine::GameObject>, HeroConfig,
                                 engine::Ref<engine::Transform>>
        onIceGolemBulletInstante;
    // The target's position, for the ice effect.
    static inline engine::Signal<engine::Vec2> onIceParticle;

    bool onDamage = false;  // cleared when a freeze ends

    void Respawn() override {
        onDamage = false;
        Hero::Respawn();
    }

    // Waits `seconds`, then restores the frozen `enemy`. Started by the shot on the enemy it
    // froze, so the freeze ends even when the golem dies first.
    static engine::Routine DamageOn(engine::Ref<IceGolemHero> golem, engine::Ref<Enemy> enemy,
                                    float seconds);

  protected:
    void PerformSingleTargetAttack(engine::GameObject& target) override;
    void PerformAreaAttack() override {}
};
