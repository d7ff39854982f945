#pragma once

#include <cstdint>
#include <string>

#include "Scripts/Enemy/SO/EnemySO.h"
#include "Scripts/Extensions/BattlePause.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class GameObject;
class Slider;
class SpriteRenderer;
}  // namespace engine

// A fighter of the opposing side, given its numbers by a level configuration (Initialize). It
// seeks the nearest hero unit or the player's tower like a hero seeks its opponents. Its death
// raises onDead, pays 10 throw tokens and counts a kill. Until Initialize it takes no part.
class Enemy : public engine::Component {
  public:
    EnemyConfig enemySO;
    float lastAttackTime = 0;
    std::uint32_t targetLayerMask = 0;  // editor: the heroes' and the player's tower's layers
    std::string enemyName;
    engine::SpritePtr enemyImage;
    std::string attackType;
    int damage = 0;  // the level-scaled damage of each hit
    float range = 0;
    float moveSpeed = 0;  // set to 0 by a freezing shot, restored by the Ice Golem
    int health = 0;
    float cooldown = 0;  // raised by a freezing shot, restored by the Ice Golem
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::SpriteRenderer> characterSpriteRenderer;
    engine::Color originalColor;
    engine::Vec2 originalScale{1, 1};
    engine::Vec2 scaleReduction{0.9f, 0.9f};
    bool onThrow = false;  // the pause flag

    // Each death, with the unit's position, before the tokens and the kill count.
    static inline engine::Signal<engine::Vec2> onDead;

    void Initialize(EnemyConfig so);
    // Takes `damage`; the first hit that leaves 0 health or less runs the death steps, later
    // ones (before the unit is gone at the end of the frame) are ignored.
    virtual void HeroTakeDamage(int damage);
    void OnThrowStartingCallBack() { onThrow = true; }
    void OnThrowEndingCallBack() { onThrow = false; }
    bool isDead() const { return dead_; }

  protected:
    virtual void Attack(engine::GameObject& target);
    virtual void PerformSingleTargetAttack(engine::GameObject& target) = 0;
    virtual void PerformAreaAttack() = 0;
    // A direct or area hit: hero units and the player's tower take the unit's damage.
    void Hit(engine::GameObject& target);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    void Die();

    bool dead_ = false;
    BattlePause pause_;
};
