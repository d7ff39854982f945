#pragma once

#include <cstdint>
#include <string>

#include "Scripts/Extensions/BattlePause.h"
#include "Scripts/Hero/SO/HeroSO.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"

class GameManager;
namespace engine {
class Animator;
class GameObject;
class Slider;
class SpriteRenderer;
}  // namespace engine

// A fighter of the player's side. Every frame it finds the nearest opponent (an enemy unit or the
// enemy tower) within 100 m, walks to it until it is within range and attacks it whenever its
// cooldown has run out. Hits flash it red and squash it; at 0 health or less it dies. It stands
// still while the hook is out, while the power-up choice is open and after the battle ends.
class Hero : public engine::Component {
  public:
    HeroConfig heroSO;  // editor, on the template
    float lastAttackTime = 0;
    std::uint32_t targetLayerMask = 0;  // editor: the enemies' and the enemy tower's layers
    std::string heroName;
    engine::SpritePtr heroImage;
    std::string attackType;
    bool isAreaOfEffect = false;
    // The damage each of the unit's hits deals: the saved damage, raised by damage power-ups.
    int damage = 0;
    float range = 0;
    float moveSpeed = 0;
    float cooldown = 0;
    int health = 0;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::SpriteRenderer> characterSpriteRenderer;
    engine::Color originalColor;
    engine::Vec2 originalScale{1, 1};
    engine::Vec2 scaleReduction{0.9f, 0.9f};
    bool onThrow = false;  // the pause flag
    // The director that spawned the unit from its pool of template `spawnedKind` (empty for a
    // unit placed otherwise): a dead unit goes back there instead of being destroyed.
    engine::Ref<GameManager> spawnedBy;
    std::size_t spawnedKind = 0;

    // Takes `damage`; the first hit that leaves 0 health or less kills the unit, later ones
    // (before it is gone at the end of the frame) are ignored.
    virtual void HeroTakeDamage(int damage);
    void PowerUpHeroHealth(int amount);
    void PowerUpHeroDamage(int amount);
    void OnThrowStartingCallBack();
    void OnThrowEndingCallBack();
    // The nearest opponent within 100 m, or null.
    engine::GameObject* FindClosestTarget() const;
    bool isDead() const { return dead_; }
    // Makes a unit taken back out of its pool what a just-spawned one is at its first frame.
    virtual void Respawn();

  protected:
    virtual void Attack(engine::GameObject& target);
    virtual void PerformSingleTargetAttack(engine::GameObject& target) = 0;
    virtual void PerformAreaAttack() = 0;
    // A direct or area hit of `damage` on `target`: enemy units and the enemy tower take it.
    void Hit(engine::GameObject& target);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    // Takes the unit's numbers from its configuration and the saved keys.
    void Configure();

    engine::Vec3 startScale_{1, 1, 1};  // the local scale at the first frame
    bool dead_ = false;
    BattlePause pause_;
    engine::Subscription damageItem_, healthItem_;
};
