#pragma once

#include "Scripts/Hero/Hero.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

class Enemy;
namespace engine {
class Transform;
}

// Fires a freezing projectile at its target, shows an ice effect on it, and gives a frozen enemy
// its configuration's cooldown and speed back after the configuration's freezeDuration.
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

  protected:
    void PerformSingleTargetAttack(engine::GameObject& target) override;
    void PerformAreaAttack() override {}

  private:
    // Waits freezeDuration, then restores the enemy. It runs on the enemy, so the freeze ends
    // even when this unit dies first.
    static engine::Routine DamageOn(engine::Ref<IceGolemHero> golem, engine::Ref<Enemy> enemy,
                                    float freezeDuration);
};
