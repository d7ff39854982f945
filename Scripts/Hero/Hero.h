#pragma once

#include <string>

#include "Scripts/Extensions/BattleUnit.h"
#include "Scripts/Hero/SO/HeroSO.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"

class GameManager;

// A fighter of the player's side: its opponents are the enemy units and the enemy tower. Its
// numbers come from its configuration and the saved keys; hits flash it red.
class Hero : public BattleUnit {
  public:
    HeroConfig heroSO;  // editor, on the template
    std::string heroName;
    engine::SpritePtr heroImage;
    std::string attackType;
    bool isAreaOfEffect = false;
    // The damage each of the unit's hits deals: the saved damage, raised by damage power-ups.
    int damage = 0;
    float range = 0;
    float moveSpeed = 0;
    float cooldown = 0;
    // The director that spawned the unit from its pool of template `spawnedKind` (empty for a
    // unit placed otherwise): a dead unit goes back there instead of being destroyed.
    engine::Ref<GameManager> spawnedBy;
    std::size_t spawnedKind = 0;

    // Takes `damage`; the first hit that leaves 0 health or less kills the unit, later ones
    // (before it is gone at the end of the frame) are ignored.
    virtual void HeroTakeDamage(int damage);
    void PowerUpHeroHealth(int amount);
    void PowerUpHeroDamage(int amount);
    void OnThrowStartingCallBack() override;
    void OnThrowEndingCallBack() override;
    // Makes a unit taken back out of its pool what a just-spawned one is at its first frame.
    virtual void Respawn();

  protected:
    void Attack(engine::GameObject& target) override;
    // A direct or area hit of `damage` on `target`: enemy units and the enemy tower take it.
    void Hit(engine::GameObject& target);

    bool Configured() const override { return heroSO != nullptr; }
    float AttackRange() const override { return heroSO->range; }
    float WalkSpeed() const override { return heroSO->moveSpeed; }
    float AttackCooldown() const override { return heroSO->cooldown; }
    bool AreaOfEffect() const override { return heroSO->isAreaOfEffect; }
    engine::Color HitFlash() const override { return {1, 0, 0, 1}; }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

  private:
    // Takes the unit's numbers from its configuration and the saved keys.
    void Configure();

    engine::Vec3 startScale_{1, 1, 1};  // the local scale at the first frame
    engine::Subscription damageItem_, healthItem_;
};
