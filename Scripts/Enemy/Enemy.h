#pragma once

#include <string>

#include "Scripts/Enemy/SO/EnemySO.h"
#include "Scripts/Extensions/BattleUnit.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"

// A fighter of the opposing side, given its numbers by a level configuration (Initialize): its
// opponents are the hero units and the player's tower. Its death raises onDead, pays 10 throw
// tokens and counts a kill. Until Initialize it takes no part.
class WaveManager;

class Enemy : public BattleUnit {
  public:
    EnemyConfig enemySO;
    std::string enemyName;
    engine::SpritePtr enemyImage;
    std::string attackType;
    int damage = 0;  // the level-scaled damage of each hit
    float range = 0;
    float moveSpeed = 0;  // set to 0 by a freezing shot, restored by the Ice Golem
    float cooldown = 0;   // raised by a freezing shot, restored by the Ice Golem

    // Each death, with the unit's position, before the tokens and the kill count.
    static inline engine::Signal<engine::Vec2> onDead;

    // The spawner that brought it from one of its pools (null for an enemy placed otherwise): a
    // dead enemy goes back there at the end of the frame instead of being destroyed.
    engine::Ref<WaveManager> spawnedBy;
    const engine::Template* spawnedFrom = nullptr;

    void Initialize(EnemyConfig so);
    // Taken out of a pool: alive again, no cooldown running, no hit feedback left over.
    void Respawn();
    // Takes `damage`; the first hit that leaves 0 health or less runs the death steps, later
    // ones (before the unit is gone at the end of the frame) are ignored.
    virtual void HeroTakeDamage(int damage);

  protected:
    // A direct or area hit: hero units and the player's tower take the unit's damage.
    void Hit(engine::GameObject& target);

    bool Configured() const override { return enemySO != nullptr; }
    float AttackRange() const override { return range; }
    float WalkSpeed() const override { return moveSpeed; }
    float AttackCooldown() const override { return cooldown; }
    bool AreaOfEffect() const override { return enemySO->isAreaOfEffect; }
    engine::Color HitFlash() const override;

    void OnStart() override;

  private:
    void Die();

    bool started_ = false;
    engine::Vec3 startScale_{1, 1, 1};
};
