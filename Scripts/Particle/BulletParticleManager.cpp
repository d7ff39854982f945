/*
 * Turns three shoot signals into projectiles, taken from one object pool per kind. OnCreate
 * subscribes to the signals and builds the pools. Each callback works out the damage, then Launch
 * takes a bullet, places it and gives its controller the target, damage and configuration; nothing
 * here moves the bullet after that. The release action built in MakePool clears a bullet for its
 * next shot, and OnDestroy drops the pools.
 */
#include "Scripts/Particle/BulletParticleManager.h"

#include <string>

#include "Scripts/Bullet/AngelBulletController.h"
#include "Scripts/Bullet/IceGolemBulletController.h"
#include "Scripts/Bullet/SkeletonBulletController.h"
#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Enemy/EnemyType/RangeEnemy.h"
#include "Scripts/Hero/Hero.h"
#include "Scripts/Hero/HeroType/IceGolemHero.h"
#include "Scripts/Hero/HeroType/RangeHero.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

// The damage a shot carries: its shooter's own, which damage power-ups raise; the configuration's
// when the shot has no shooter to read it from.
template <typename Unit, typename Configured>
int ShooterDamage(const Ref<Transform>& muzzle, Configured configured) {
    // The unit is looked up on the muzzle's direct parent, so a muzzle has to sit right under its
    // shooter. A unit whose damage is 30 fires 30 even if its configuration says 20; `configured`
    // is called only when no unit is found.
    Transform* shooter = muzzle ? muzzle->parent() : nullptr;
    const Unit* unit = shooter ? shooter->gameObject().GetComponent<Unit>() : nullptr;
    return unit ? unit->damage : configured();
}

template <typename Controller, typename Config>
void Launch(std::optional<BulletParticleManager::Pool>& pool, engine::Vec2 start,
            const Ref<GameObject>& target, Config config, const Ref<Transform>& muzzle, int damage,
            const char* missing) {
    if (!pool) return;  // the scene is going away
    Ref<GameObject> bullet = pool->Get();
    if (!bullet) {
        engine::Log::Error("Bullet instance is null.");
        return;
    }
    if (bullet->activeInHierarchy()) {
        engine::Log::Warning("Bullet already active! Releasing and re-getting...");
        pool->Release(bullet);
        bullet = pool->Get();
    }
    if (muzzle) bullet->transform().SetParent(muzzle.get(), true);
    // Set after the parenting, so the bullet ends up at `start` whatever the change of parent did
    // to its position.
    bullet->transform().setPosition({start.x, start.y, 0});
    auto* controller = bullet->GetComponent<Controller>();
    if (!controller) {
        engine::Log::Error(missing);
        return;
    }
    controller->target = target;
    controller->damage = damage;
    // A target already gone leaves the shot where it starts; it goes back at its next frame.
    controller->targetPosition = target ? target->transform().position().xy() : start;
    // Called once target and targetPosition are both set, so that a reused bullet doesn't turn by
    // its former aim.
    controller->FaceTarget();
    // Decided at compile time: a controller with an enemySO member gets the configuration there,
    // and any other must have a heroSO or this won't compile.
    if constexpr (requires { controller->enemySO; })
        controller->enemySO = std::move(config);
    else
        controller->heroSO = std::move(config);
}

}  // namespace

// The spawn action keeps `prefab` by reference and captures `this`, so both must outlive the pool;
// a temporary template would leave it dangling.
void BulletParticleManager::MakePool(std::optional<Pool>& pool, const engine::Template& prefab) {
    pool.emplace(Pool::Actions{[this, &prefab] { return Ref<GameObject>(scene().Spawn(prefab)); },
                               [](Ref<GameObject>& bullet) {
                                   // The text is built only if the log has a listener, since this
                                   // runs each time a bullet is taken.
                                   if (engine::Log::Listening())
                                       engine::Log::Info("Bullet retrieved from pool: " +
                                                         bullet->name());
                                   bullet->SetActive(true);
                               },
                               [](Ref<GameObject>& bullet) {
                                   // Detached from the muzzle, so an idle bullet isn't tied to a
                                   // shooter that may be destroyed.
                                   bullet->transform().SetParent(nullptr, true);
                                   bullet->transform().setPosition({0, 0, 0});
                                   // Every kind's reset; a template without a controller has none.
                                   if (auto* controller = bullet->GetComponent<BulletController>())
                                       controller->ResetBullet();
                                   bullet->SetActive(false);
                               },
                               [](Ref<GameObject>& bullet) {
                                   // The bullet may already be gone, for one because it was
                                   // destroyed elsewhere while the pool still held its Ref.
                                   if (bullet) engine::Destroy(*bullet);
                               }});
}

void BulletParticleManager::OnCreate() {
    // The three lambdas capture `this`, so the subscriptions kept in these members must not
    // outlive the component.
    enemyBullet_ = RangeEnemy::onEnemyBulletInstante.Subscribe(
        [this](engine::Vec2 at, Ref<GameObject> target, EnemyConfig so, Ref<Transform> muzzle) {
            EnemyBulletParticleCallBack(at, std::move(target), std::move(so), std::move(muzzle));
        });
    angelBullet_ = RangeHero::onAngelBulletInstante.Subscribe(
        [this](engine::Vec2 at, Ref<GameObject> target, HeroConfig so, Ref<Transform> muzzle) {
            AngelBulletParticleCallBack(at, std::move(target), std::move(so), std::move(muzzle));
        });
    iceGolemBullet_ = IceGolemHero::onIceGolemBulletInstante.Subscribe(
        [this](engine::Vec2 at, Ref<GameObject> target, HeroConfig so, Ref<Transform> muzzle) {
            IceGolemBulletParticleCallBack(at, std::move(target), std::move(so), std::move(muzzle));
        });
    // The pools are there before any unit can shoot.
    MakePool(skeletonBulletPool, skeletonBulletPrefabs);
    MakePool(angelBulletPool, angelBulletPrefabs);
    MakePool(iceGolemBulletPool, iceGolemBulletPrefabs);
}

// A reset pool is an empty optional, which Launch tests first, so a shot raised after this is
// dropped.
void BulletParticleManager::OnDestroy() {
    // Idle projectiles have no parent: they go with their pools.
    skeletonBulletPool.reset();
    angelBulletPool.reset();
    iceGolemBulletPool.reset();
}

void BulletParticleManager::EnemyBulletParticleCallBack(engine::Vec2 start, Ref<GameObject> target,
                                                        EnemyConfig config, Ref<Transform> muzzle) {
    // Worked out in a statement of its own because the lambda reads `config`, which the Launch
    // call moves from; within one call the order of the arguments is unspecified. With neither a
    // unit nor a configuration the shot carries 0.
    const int damage =
        ShooterDamage<Enemy>(muzzle, [&] { return config ? config->GetEnemyDamage() : 0; });
    Launch<SkeletonBulletController>(
        skeletonBulletPool, start, target, std::move(config), muzzle, damage,
        "SkeletonBulletController bulunamadı! Prefab'de eksik olabilir.");
}

void BulletParticleManager::AngelBulletParticleCallBack(engine::Vec2 start, Ref<GameObject> target,
                                                        HeroConfig config, Ref<Transform> muzzle) {
    // Same order as for enemies, with the damage taken from a Hero on the muzzle's parent or else
    // from the hero's configuration.
    const int damage =
        ShooterDamage<Hero>(muzzle, [&] { return config ? config->GetCurrentDamage() : 0; });
    Launch<AngelBulletController>(angelBulletPool, start, target, std::move(config), muzzle, damage,
                                  "AngelBulletController bulunamadı! Prefab'de eksik olabilir.");
}

void BulletParticleManager::IceGolemBulletParticleCallBack(engine::Vec2 start,
                                                           Ref<GameObject> target,
                                                           HeroConfig config,
                                                           Ref<Transform> muzzle) {
    // Must also come before `config` is moved. Only the pool and the controller type differ from
    // the angel's shot.
    const int damage =
        ShooterDamage<Hero>(muzzle, [&] { return config ? config->GetCurrentDamage() : 0; });
    Launch<IceGolemBulletController>(
        iceGolemBulletPool, start, target, std::move(config), muzzle, damage,
        "IceGolemBulletController bulunamadı! Prefab'de eksik olabilir.");
}
