#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/pool/ObjectPool.h"

class BulletParticleManager;
namespace engine {
class AudioSource;
class Collider;
class GameObject;
}  // namespace engine

// What the three projectiles share. Handed out by its pool with a target, a target position and
// its shooter's damage, a projectile flies straight to where the target stood at launch; the first
// opponent it touches takes the damage, and it goes back to its pool. It also goes back when its
// target is gone or inactive, and, on its object's first flight only, after a second whatever
// happens.
class BulletController : public engine::Component {
  public:
    using Pool = engine::ObjectPool<engine::Ref<engine::GameObject>>;

    engine::Vec2 targetPosition{};
    engine::Ref<engine::GameObject> target;
    engine::Ref<BulletParticleManager> bulletParticle;
    bool isReleased = false;
    // The shooter's damage at launch, damage power-ups included: what a hit deals.
    int damage = 0;
    engine::Ref<engine::AudioSource> hitSound;  // editor; shared by every projectile of a kind

    // Returns the projectile to its pool, once per flight.
    void ReleaseBullet();
    // Called by the pool each time the projectile goes back into it, detached: nothing of the
    // flight stays (target, damage, scale).
    virtual void ResetBullet();
    // Turns the projectile along its flight, so a shot reads as going somewhere.
    void FaceTarget();

    void OnTriggerBegin(engine::Collider& other) override { Touch(other); }
    void OnCollisionBegin(engine::Collider& other) override { Touch(other); }

  protected:
    // World units per second.
    virtual float Speed() const = 0;
    // The pool of this kind in `manager`.
    virtual std::optional<Pool>& PoolOf(BulletParticleManager& manager) const = 0;
    // Deals the damage to `other` when this kind damages objects of its tag; true when it did.
    virtual bool Damage(engine::GameObject& other) const = 0;
    // After a hit: back to the pool at once, unless a kind lingers.
    virtual void AfterHit(engine::GameObject& other);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

  private:
    void Touch(engine::Collider& other);

    // The scale the template gives the projectile: each flight starts from it, whatever the
    // muzzles of earlier flights did to it.
    engine::Vec3 templateScale_{1, 1, 1};
};

// The safety return of a projectile's first flight, in seconds.
inline constexpr double kBulletSafetyReturn = 1;
