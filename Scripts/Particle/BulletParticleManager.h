#pragma once

#include <optional>

#include "Scripts/Enemy/SO/EnemySO.h"
#include "Scripts/Hero/SO/HeroSO.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/pool/ObjectPool.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The three projectile pools, on the object tagged "ParticleManager". Each launch signal of a
// ranged unit takes a projectile from its kind's pool, attaches it to the shooter's muzzle at the
// launch point and gives it the target, the shooter's configuration and damage, and where the
// target stands; the projectile then flies by itself and releases itself into the same pool.
class BulletParticleManager : public engine::Component {
  public:
    using Pool = engine::ObjectPool<engine::Ref<engine::GameObject>>;

    engine::Template skeletonBulletPrefabs;  // editor; carries a SkeletonBulletController
    engine::Template angelBulletPrefabs;     // editor; carries an AngelBulletController
    engine::Template iceGolemBulletPrefabs;  // editor; carries an IceGolemBulletController
    std::optional<Pool> skeletonBulletPool;
    std::optional<Pool> angelBulletPool;
    std::optional<Pool> iceGolemBulletPool;

    void EnemyBulletParticleCallBack(engine::Vec2 start, engine::Ref<engine::GameObject> target,
                                     EnemyConfig config, engine::Ref<engine::Transform> muzzle);
    void AngelBulletParticleCallBack(engine::Vec2 start, engine::Ref<engine::GameObject> target,
                                     HeroConfig config, engine::Ref<engine::Transform> muzzle);
    void IceGolemBulletParticleCallBack(engine::Vec2 start, engine::Ref<engine::GameObject> target,
                                        HeroConfig config, engine::Ref<engine::Transform> muzzle);

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void MakePool(std::optional<Pool>& pool, const engine::Template& prefab);

    engine::Subscription enemyBullet_, angelBullet_, iceGolemBullet_;
};
