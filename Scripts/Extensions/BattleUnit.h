#pragma once

#include <cstdint>

#include "Scripts/Extensions/BattlePause.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
class Slider;
class SpriteRenderer;
}  // namespace engine

// What hero and enemy units share: every frame a unit finds the nearest opponent within 100 m,
// walks to it until it is within range and attacks it whenever its cooldown has run out; a hit
// flashes and squashes it, and the first hit that leaves it at 0 health or less kills it. It
// stands still while the battle does (the hook out, the power-up choice open, the battle over),
// and hears nothing while it is inactive (waiting in a pool). Once the battle is over it takes no
// damage: a projectile still in flight can no longer kill.
class BattleUnit : public engine::Component {
  public:
    float lastAttackTime = 0;
    std::uint32_t targetLayerMask = 0;  // editor: the layers of the opponents and their tower
    int health = 0;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::SpriteRenderer> characterSpriteRenderer;
    engine::Color originalColor;
    engine::Vec2 originalScale{1, 1};
    engine::Vec2 scaleReduction{0.9f, 0.9f};
    bool onThrow = false;  // the pause flag

    virtual void OnThrowStartingCallBack() { onThrow = true; }
    virtual void OnThrowEndingCallBack() { onThrow = false; }
    // The nearest opponent within 100 m, or null.
    engine::GameObject* FindClosestTarget() const;
    bool isDead() const { return dead_; }

  protected:
    // Whether the unit has the numbers it fights with; without them it takes no part.
    virtual bool Configured() const = 0;
    virtual float AttackRange() const = 0;
    virtual float WalkSpeed() const = 0;
    virtual float AttackCooldown() const = 0;
    virtual bool AreaOfEffect() const = 0;
    // The colour a hit flashes the sprite to.
    virtual engine::Color HitFlash() const = 0;

    // Once the cooldown allows: the area or the single-target attack.
    virtual void Attack(engine::GameObject& target) { TakeAttack(target); }
    virtual void PerformSingleTargetAttack(engine::GameObject& target) = 0;
    virtual void PerformAreaAttack() = 0;
    // The attack of Attack: false, doing nothing, while the cooldown runs.
    bool TakeAttack(engine::GameObject& target);
    void PlayAnimation(const char* state);

    // Takes `damage`, with the hit's flash and squash; true for the hit that kills the unit.
    bool LoseHealth(int damage);
    // Sends the shots still flying from the unit's muzzles back to their pools: they must not
    // come back with the unit's next life, nor go with its object.
    void ReleaseShots();
    // The unit's renderer, colour and scale as they are before any hit.
    void TakeLooks();
    // A unit taken back out of its pool: alive, no cooldown running, no hit feedback left over.
    void Revive(engine::Vec3 scale);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    bool dead_ = false;
    int baseSortingOrder_ = 0;  // the picture's own order, the front of the lane's depths
    BattlePause pause_;
};
