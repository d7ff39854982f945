/*
 * Follows projectiles and particle effects through their pools: launch, flight, hit and return for
 * reuse. A test raises a shooter class's static launch signal with a start point, a target, a
 * config and a muzzle; the pool manager answers by activating a projectile, which the test then
 * looks up by name. The effects work the same way from signals that carry only a position. The
 * fixture holds the pool managers and helpers for placing units, most of which neither move nor
 * attack by themselves, so that timing and damage come from the launches alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Bullet/AngelBulletController.h"
#include "Scripts/Bullet/IceGolemBulletController.h"
#include "Scripts/Bullet/SkeletonBulletController.h"
#include "Scripts/Enemy/EnemyType/MeleeEnemy.h"
#include "Scripts/Enemy/EnemyType/RangeEnemy.h"
#include "Scripts/Hero/HeroType/IceGolemHero.h"
#include "Scripts/Hero/HeroType/MeleeHero.h"
#include "Scripts/Hero/HeroType/RangeHero.h"
#include "Scripts/Hero/SO/IceMageSO.h"
#include "Scripts/Particle/BulletParticleManager.h"
#include "Scripts/Particle/DeadParticleManager.h"
#include "Scripts/Particle/IceGolemParticle.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Selectable.h"
#include "scenes/BattleLayers.h"

using namespace engine;
using game_test::GameTest;

namespace {

// Frame length in seconds wherever a test needs to control single frames.
constexpr float kDt = 0.05f;

// Builds the function a pool uses to make one projectile. The three kinds differ only in name and
// controller; the name is what Find and Count look for.
template <typename Controller>
Template BulletTemplate(const char* name) {
    return [name](GameObject& root) {
        root.setName(name);
        root.setLayer(kBulletLayer);
        auto& collider = root.AddComponent<CircleCollider>();
        collider.isTrigger = true;
        // Together with the 0.4 of the units made below, a hit comes when the two centres are 0.5
        // apart; the travel times in the tests follow from this.
        collider.radius = 0.1f;
        root.AddComponent<Controller>();
    };
}

// An effect needs nothing but a name here, since the tests look only at its position and whether
// it is active.
Template EffectTemplate(const char* name) {
    return [name](GameObject& root) { root.setName(name); };
}

// Every call makes a new object, so comparing a projectile's config with the shooter's shows that
// the very same one was passed on.
std::shared_ptr<HeroSO> HeroStats(int damage = 40) {
    auto so = std::make_shared<HeroSO>();
    so->heroName = "Range Angel";
    so->maxHealth = 100;
    so->damage = damage;
    so->range = 6;
    so->moveSpeed = 1;
    so->cooldown = 1;
    return so;
}

// The health is far above the damage of the shots, so enemies survive their hits and the loss can
// be read off exactly. The speed and cooldown of 1 are the values a frozen enemy must return to.
std::shared_ptr<EnemySO> EnemyStats(int damage = 10, int level = 0) {
    auto so = std::make_shared<EnemySO>();
    so->enemyName = "Skeleton";
    so->enemyLevel = level;
    so->maxHealth = 1000;
    so->damage = damage;
    so->range = 1;
    so->moveSpeed = 1;
    so->cooldown = 1;
    return so;
}

// The pools of the battle scene, and units placed far from each other unless a test says so.
struct ProjectileTest : GameTest {
    LogCapture log;
    BulletParticleManager* pools = nullptr;
    DeadParticleManager* deaths = nullptr;
    IceGolemParticle* ice = nullptr;

    ProjectileTest() {
        Scene::Batch batch(scene);
        DefineBattleLayers(scene);
        GameObject& holder = scene.CreateObject("ParticleManager");
        holder.setTag("ParticleManager");
        pools = &holder.AddComponent<BulletParticleManager>();
        pools->skeletonBulletPrefabs = BulletTemplate<SkeletonBulletController>("SkeletonBullet");
        pools->angelBulletPrefabs = BulletTemplate<AngelBulletController>("AngelBullet");
        pools->iceGolemBulletPrefabs = BulletTemplate<IceGolemBulletController>("IceGolemBullet");
        deaths = &scene.CreateObject("DeadParticleManager").AddComponent<DeadParticleManager>();
        deaths->deadParticlePrefabs = EffectTemplate("DeadParticle");
        ice = &scene.CreateObject("IceGolemParticle").AddComponent<IceGolemParticle>();
        ice->iceParticlePrefabs = EffectTemplate("IceParticle");
    }

    // Places a bare object with the tag, layer and collider by which projectiles meet it; the
    // caller adds the behaviour.
    GameObject& Unit(const std::string& name, const char* tag, int layer, Vec2 at) {
        GameObject& object = scene.CreateObject(name);
        object.setTag(tag);
        object.setLayer(layer);
        object.transform().setPosition({at.x, at.y, 0});
        object.AddComponent<CircleCollider>().radius = 0.4f;
        return object;
    }

    template <typename T = MeleeEnemy>
    T& MakeEnemy(Vec2 at, std::shared_ptr<EnemySO> so = EnemyStats(),
                 const std::string& name = "enemy") {
        T* enemy;
        {
            // The batch covers creation and the change of the mask, and it ends before Initialize
            // hands the enemy its stats.
            Scene::Batch batch(scene);
            enemy = &Unit(name, "Enemy", kEnemyLayer, at).AddComponent<T>();
            enemy->targetLayerMask = 0;  // stands where it is put
        }
        enemy->Initialize(std::move(so));
        return *enemy;
    }

    // A hero with a muzzle.
    // fights: whether it looks for enemies and shoots by itself.
    template <typename T>
    T& MakeShooter(Vec2 at, HeroConfig so, const std::string& name = "shooter",
                   bool fights = false) {
        Scene::Batch batch(scene);
        GameObject& object = Unit(name, "Hero", kHeroLayer, at);
        auto& hero = object.AddComponent<T>();
        hero.heroSO = std::move(so);
        // With an empty mask the hero finds no enemy, so the shots in flight are just those the
        // test raises itself.
        hero.targetLayerMask = fights ? LayerMask::Of(kEnemyLayer) : 0;
        // The muzzle is a child of the hero, and shots are put under it. A change of the hero's
        // scale or its destruction therefore reaches a shot in flight, which several tests below
        // rely on.
        GameObject& muzzle = scene.CreateObject(name + "Muzzle", &object.transform());
        hero.bulletTransform = muzzle.transform();
        return hero;
    }

    // Counts inactive objects as well, so a projectile resting in its pool is included. That makes
    // it a check on how many were ever built and kept.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& object : scene.objects()) n += object->name() == name ? 1 : 0;
        return n;
    }
    GameObject* Find(const std::string& name) { return game_test::FindObject(scene, name); }
    // Counts lines whose whole text matches, not those that merely contain it.
    int Lines(const std::string& text) const {
        int n = 0;
        for (const LogLine& line : log.Lines()) n += line.text == text ? 1 : 0;
        return n;
    }
};

TEST_F(ProjectileTest, ALaunchTakesFromThePoolAndAReturnedProjectileIsReusedWithTheSameLines) {
    RangeHero& shooter = MakeShooter<RangeHero>({-500, 0}, HeroStats());
    GameObject& target = MakeEnemy({-492, 0}).gameObject();
    runtime.Step(kDt);
    RangeHero::onAngelBulletInstante.Raise({-499, 1}, target, shooter.heroSO,
                                           shooter.bulletTransform);

    GameObject* bullet = Find("AngelBullet");
    ASSERT_TRUE(bullet);
    auto* controller = bullet->GetComponent<AngelBulletController>();
    // A launch takes the projectile, finds it active, gives it back and takes it again, so it logs
    // two retrievals. That inner return does not log "Bullet released", which is why only one such
    // line is expected after the flight.
    EXPECT_EQ(Lines("Bullet retrieved from pool: AngelBullet"), 2);
    EXPECT_EQ(Lines("Bullet already active! Releasing and re-getting..."), 1);
    // The shot hangs under the muzzle, but its start point is a world position: it must appear at
    // (-499, 1), not at an offset from the shooter.
    EXPECT_EQ(bullet->transform().parent(), shooter.bulletTransform.get());
    EXPECT_NEAR(bullet->transform().position().x, -499, 1e-4);
    EXPECT_NEAR(bullet->transform().position().y, 1, 1e-4);
    EXPECT_EQ(controller->target, &target);
    EXPECT_EQ(controller->heroSO, shooter.heroSO);
    EXPECT_EQ(controller->damage, 40);
    EXPECT_EQ(controller->targetPosition, (Vec2{-492, 0}));
    target.transform().setPosition({-480, 5, 0});  // a moving target is not followed
    runtime.Step(kDt);
    EXPECT_EQ(controller->targetPosition, (Vec2{-492, 0}));

    Run(3);
    EXPECT_FALSE(bullet->activeSelf());
    // A returned projectile leaves the muzzle, so that it no longer depends on the shooter.
    EXPECT_EQ(bullet->transform().parent(), nullptr);
    EXPECT_EQ(Lines("Bullet released: AngelBullet"), 1);
    RangeHero::onAngelBulletInstante.Raise({-499, 1}, target, shooter.heroSO,
                                           shooter.bulletTransform);
    // Two launches, one object: the second took the returned projectile, and the count of
    // retrievals goes from two to four.
    EXPECT_EQ(Count("AngelBullet"), 1);
    EXPECT_TRUE(bullet->activeSelf());
    EXPECT_EQ(Lines("Bullet retrieved from pool: AngelBullet"), 4);
}

// A target without a collider: the projectile flies to where it stood and waits there.
TEST_F(ProjectileTest, EachKindFliesEightUnitsAtItsSpeedAndOnlyItsFirstFlightIsCutShort) {
    struct Case {
        const char* name;
        float seconds;
        std::function<void(Vec2, GameObject&)> launch;
    };
    // The seconds are the time for eight units: 2.0 s means 4 units per second, 1.6 s means 5.
    const std::vector<Case> cases{
        {"AngelBullet", 2.0f,
         [](Vec2 at, GameObject& target) {
             RangeHero::onAngelBulletInstante.Raise(at, target, HeroStats(), nullptr);
         }},
        {"IceGolemBullet", 1.6f,
         [](Vec2 at, GameObject& target) {
             IceGolemHero::onIceGolemBulletInstante.Raise(at, target, HeroStats(), nullptr);
         }},
        {"SkeletonBullet", 2.0f, [](Vec2 at, GameObject& target) {
             RangeEnemy::onEnemyBulletInstante.Raise(at, target, EnemyStats(), nullptr);
         }}};
    GameObject& mark = scene.CreateObject("mark");
    mark.transform().setPosition({8, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.launch({0, 0}, mark);
        GameObject* bullet = Find(c.name);
        ASSERT_TRUE(bullet);
        // The checks at 0.95 s and 1.05 s lie on either side of the safety return.
        Run(0.95f);
        EXPECT_TRUE(bullet->activeSelf());
        Run(0.1f);  // the first flight's safety return, at 1 s
        EXPECT_FALSE(bullet->activeSelf());

        // The pool hands out the same object again, so the pointer stays good. This flight
        // outlasts the first second and has to reach its end.
        c.launch({0, 0}, mark);
        // Just before arrival: at 4 units per second, 1.9 s make 7.6 of the 8 units.
        Run(c.seconds - 0.1f);
        EXPECT_LT(bullet->transform().position().x, 8);
        Run(0.1f);
        EXPECT_NEAR(bullet->transform().position().x, 8, 1e-4);
        // Well past the arrival, the shot must be neither returned nor carried beyond the mark.
        Run(2);
        EXPECT_TRUE(bullet->activeSelf());
        EXPECT_NEAR(bullet->transform().position().x, 8, 1e-4);
    }
}

TEST_F(ProjectileTest, TheFirstOpponentTouchedTakesTheShootersDamageAndTheTargetNothing) {
    RangeHero& shooter = MakeShooter<RangeHero>({-500, 0}, HeroStats(40));
    Enemy& inTheWay = MakeEnemy({-496, 0}, EnemyStats(), "inTheWay");
    Enemy& target = MakeEnemy({-492, 0}, EnemyStats(), "target");
    runtime.Step(kDt);
    UpgradeSelectManager::heroDamageItem.Raise(15);  // reaches the shots through the shooter
    RangeHero::onAngelBulletInstante.Raise({-499, 0}, target.gameObject(), shooter.heroSO,
                                           shooter.bulletTransform);
    // The enemy in the way is 3 units off, so contact comes after 2.5 units, about 0.63 s at 4
    // units per second and before the safety return.
    Run(1);
    // 40 from the config and 15 from the power-up make 55.
    EXPECT_EQ(inTheWay.health, 1000 - 55);
    EXPECT_EQ(target.health, 1000);
    EXPECT_FALSE(Find("AngelBullet")->activeSelf());
    // Its own side's objects are passed by.
    Unit("ally", "Hero", kHeroLayer, {-497.5f, 0});
    // The ally stands at -497.5, on the path between the start and the first enemy, so a shot that
    // stopped at it would leave that enemy's health unchanged.
    RangeHero::onAngelBulletInstante.Raise({-499, 0}, target.gameObject(), shooter.heroSO,
                                           shooter.bulletTransform);
    Run(1);
    EXPECT_EQ(inTheWay.health, 1000 - 110);
    EXPECT_EQ(target.health, 1000);
}

TEST_F(ProjectileTest, EnemyProjectilesHitHeroesAndTheTowerWithTheLevelsDamage) {
    // The config says 10 damage at level 2, and each hit must take 20.
    RangeEnemy& archer = MakeEnemy<RangeEnemy>({500, 0}, EnemyStats(10, 2), "archer");
    archer.bulletTransform = scene.CreateObject("archerMuzzle", &archer.transform()).transform();
    TowerController* tower;
    MeleeHero* hero;
    {
        Scene::Batch batch(scene);
        tower = &Unit("Tower", "Tower", kHeroLayer, {497, 0}).AddComponent<TowerController>();
        auto towerSO = std::make_shared<TowerSO>();
        towerSO->maxHealth = 500;
        tower->towerSO = towerSO;
        hero = &Unit("hero", "Hero", kHeroLayer, {495, 3}).AddComponent<MeleeHero>();
        hero->heroSO = HeroStats();
    }
    runtime.Step(kDt);
    // Read after the first frame, so the check measures only what the shot takes away.
    const int towerHealth = tower->health;
    RangeEnemy::onEnemyBulletInstante.Raise({499, 0}, tower->gameObject(), archer.enemySO,
                                            archer.bulletTransform);
    // Both shots fly at once on separate lines, y = 0 and y = 3. Each has 4 units to go and
    // touches after 3.5, at about 0.88 s, just within the first flight's single second.
    RangeEnemy::onEnemyBulletInstante.Raise({499, 3}, hero->gameObject(), archer.enemySO,
                                            archer.bulletTransform);
    Run(2);
    EXPECT_EQ(tower->health, towerHealth - 20);
    EXPECT_EQ(hero->health, 100 - 20);
}

TEST_F(ProjectileTest, AProjectileWhoseTargetVanishesGoesBackAtItsNextFrame) {
    RangeHero& shooter = MakeShooter<RangeHero>({-500, 0}, HeroStats());
    Enemy& target = MakeEnemy({-490, 0});
    runtime.Step(kDt);
    RangeHero::onAngelBulletInstante.Raise({-499, 0}, target.gameObject(), shooter.heroSO,
                                           shooter.bulletTransform);
    runtime.Step(kDt);
    // The target still exists while this frame runs, so the shot cannot notice its loss before the
    // next one.
    Destroy(target.gameObject());
    runtime.Step(kDt);  // gone at the end of this frame
    EXPECT_TRUE(Find("AngelBullet")->activeSelf());
    runtime.Step(kDt);
    EXPECT_FALSE(Find("AngelBullet")->activeSelf());
    // Exactly one line: the return must not be repeated on later frames.
    EXPECT_EQ(Lines("Bullet released: AngelBullet"), 1);
}

TEST_F(ProjectileTest, AProjectileDestroyedWithItsShooterIsForgottenByItsPool) {
    RangeHero& shooter = MakeShooter<RangeHero>({-500, 0}, HeroStats());
    Enemy& target = MakeEnemy({-490, 0});
    runtime.Step(kDt);
    RangeHero::onAngelBulletInstante.Raise({-499, 0}, target.gameObject(), shooter.heroSO,
                                           shooter.bulletTransform);
    EXPECT_EQ(pools->angelBulletPool->activeCount(), 1u);
    // Destroyed outright and not killed by damage, so the shot under its muzzle goes with it and
    // has no chance to return to the pool.
    Destroy(shooter.gameObject());
    runtime.Step(kDt);
    EXPECT_EQ(Count("AngelBullet"), 0);
    // The pool must drop the destroyed shot from its count, or it would go on holding an object
    // that no longer exists.
    EXPECT_EQ(pools->angelBulletPool->activeCount(), 0u);

    // Without a muzzle the next launch must still work, now with a newly built projectile, which
    // ends up as the pool's one idle object.
    RangeHero::onAngelBulletInstante.Raise({-499, 0}, target.gameObject(), HeroStats(), nullptr);
    Run(3);
    EXPECT_EQ(Count("AngelBullet"), 1);
    EXPECT_EQ(pools->angelBulletPool->idleCount(), 1u);
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(ProjectileTest, AnIceGolemShotSlowsItsEnemyUntilTheGolemRestoresIt) {
    auto so = std::make_shared<IceMageSO>();
    so->heroName = "Ice Golem";
    so->maxHealth = 100;
    so->damage = 25;
    so->range = 3;
    so->moveSpeed = 0;
    so->cooldown = 100;
    so->freezeDuration = 3;
    // The one shooter here that aims and fires by itself, so the shot comes from the hero's own
    // attack and not from a signal raised by the test.
    IceGolemHero& golem = MakeShooter<IceGolemHero>({0, 0}, so, "golem", true);
    // At time 0 the last attack already lies 100 s back, the full cooldown. The next shot would be
    // due 100 s later, long after the test.
    golem.lastAttackTime = -100;  // one shot, at its first frame
    Enemy& enemy = MakeEnemy({2.5f, 0}, EnemyStats());
    Run(0.7f);
    ASSERT_EQ(enemy.health, 1000 - 25);
    EXPECT_EQ(enemy.cooldown, 3);
    EXPECT_EQ(enemy.moveSpeed, 0);
    EXPECT_FALSE(Find("IceGolemBullet")->activeSelf());  // back after its 0.1 s
    EXPECT_TRUE(Find("IceParticle")->activeSelf());
    // The freeze lasts 3 s from the shot: the enemy is still frozen at 2.9 s and free at 3.2 s.
    // Counted from the hit, about 0.4 s after the shot, it would last until 3.4 s.
    Run(2.2f);
    EXPECT_EQ(enemy.moveSpeed, 0);
    Run(0.3f);
    EXPECT_EQ(enemy.cooldown, 1);
    EXPECT_EQ(enemy.moveSpeed, 1);
}

// The freeze ends on the enemy the shot froze, which need not be the one aimed at, counted from the
// shot, also when the golem has died meanwhile.
TEST_F(ProjectileTest, AnIceShotThawsTheEnemyItFrozeEvenWhenTheGolemDiesFirst) {
    auto so = std::make_shared<IceMageSO>();
    so->heroName = "Ice Golem";
    so->maxHealth = 100;
    so->damage = 25;
    so->freezeDuration = 3;
    for (bool golemDies : {false, true}) {
        SCOPED_TRACE(golemDies ? "the golem dies first" : "the golem lives");
        // Both rounds share one capture, so the lines of the first must go before the second looks
        // for its own.
        log.Clear();
        IceGolemHero& golem = MakeShooter<IceGolemHero>({0, 0}, so, "golem");
        Enemy& target = MakeEnemy({4, 0}, EnemyStats(), "target");
        Enemy& inTheWay = MakeEnemy({2, 0}, EnemyStats(), "inTheWay");
        // A golem that dies may be gone before the clean-up; a Ref tells, where a plain pointer
        // would dangle.
        const std::vector<Ref<GameObject>> units{golem.gameObject(), target.gameObject(),
                                                 inTheWay.gameObject()};
        runtime.Step(kDt);
        IceGolemHero::onIceGolemBulletInstante.Raise({0.5f, 0}, target.gameObject(), so,
                                                     golem.bulletTransform);
        Run(0.5f);  // it meets the enemy in the way after about 0.2 s
        EXPECT_EQ(inTheWay.moveSpeed, 0);
        EXPECT_EQ(inTheWay.cooldown, 3);
        // The enemy aimed at stands behind the one that was hit and must keep its speed.
        EXPECT_EQ(target.moveSpeed, 1);
        if (golemDies) golem.HeroTakeDamage(1000);
        // 0.5 + 2.35 = 2.85 s after the shot the enemy is still frozen; 0.2 s later, at 3.05 s, it
        // must move again.
        Run(2.35f);
        EXPECT_EQ(inTheWay.moveSpeed, 0);
        Run(0.2f);
        EXPECT_EQ(inTheWay.moveSpeed, 1);
        EXPECT_EQ(inTheWay.cooldown, 1);
        EXPECT_TRUE(log.Contains("Enemy cooldown:1"));
        EXPECT_TRUE(log.Contains("move speed: 1"));
        for (const Ref<GameObject>& unit : units)
            if (unit) Destroy(*unit);
        runtime.Step(kDt);
    }
}

// A pooled shot carries nothing of an earlier flight: not the stretch a squashed shooter's muzzle
// gave it, nor a place under the muzzle of a shooter that died.
TEST_F(ProjectileTest, EveryFlightStartsCleanAndAShooterThatDiesSendsItsShotsBack) {
    RangeHero& shooter = MakeShooter<RangeHero>({-500, 0}, HeroStats());
    Enemy& target = MakeEnemy({-490, 0});
    runtime.Step(kDt);
    // Launches one shot and returns its controller. Only one projectile is out at a time, so the
    // pool reuses the same object and the search by name finds it.
    auto shoot = [&] {
        RangeHero::onAngelBulletInstante.Raise({-499, 0}, target.gameObject(), shooter.heroSO,
                                               shooter.bulletTransform);
        return Find("AngelBullet")->GetComponent<AngelBulletController>();
    };
    // Eight rounds, because a small leftover of scale would multiply with every reuse: 0.9 to the
    // eighth power is about 0.43.
    for (int flight = 0; flight < 8; ++flight) {
        shooter.transform().setLocalScale({0.9f, 0.9f, 1});  // squashed by a hit
        AngelBulletController* shot = shoot();
        shooter.transform().setLocalScale({1, 1, 1});
        runtime.Step(kDt);
        // Returned by hand in mid-flight, so the reset is shown to belong to the release and not
        // to a hit.
        shot->ReleaseBullet();
        EXPECT_EQ(shot->transform().localScale(), (Vec3{1, 1, 1})) << "flight " << flight;
        EXPECT_EQ(shot->damage, 0);
    }

    AngelBulletController* shot = shoot();
    shooter.HeroTakeDamage(1000);
    // No frame has run since the fatal damage: the shot must be back within that very call, before
    // the shooter and its muzzle can take it along.
    EXPECT_FALSE(shot->gameObject().activeSelf());
    EXPECT_EQ(shot->transform().parent(), nullptr);
    EXPECT_EQ(pools->angelBulletPool->activeCount(), 0u);
    runtime.Step(kDt);
    EXPECT_EQ(Count("AngelBullet"), 1);  // kept by its pool, not gone with the shooter
}

TEST_F(ProjectileTest, AReusedIceProjectileWhoseSlowWasCutShortSlowsAgain) {
    Enemy& first = MakeEnemy({0, 0}, EnemyStats(), "first");
    Enemy& second = MakeEnemy({0, 10}, EnemyStats(), "second");
    runtime.Step(kDt);
    IceGolemHero::onIceGolemBulletInstante.Raise({-1, 0}, first.gameObject(), HeroStats(), nullptr);
    Run(0.3f);  // hits; the first frame after the hit, its target is destroyed
    auto* bullet = Find("IceGolemBullet")->GetComponent<IceGolemBulletController>();
    // Whether the hit is still being worked off or the shot is already back depends on the exact
    // frame; both are a fair start for what follows.
    ASSERT_TRUE(bullet->onDamage || !bullet->gameObject().activeSelf());
    Destroy(first.gameObject());
    Run(0.3f);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    // The mark of a running hit must be cleared on return, because the same object flies again
    // below.
    EXPECT_FALSE(bullet->onDamage);

    // Set to the config's value of 1, so the 3 expected at the end can only come from the reused
    // shot.
    second.cooldown = second.enemySO->cooldown;
    IceGolemHero::onIceGolemBulletInstante.Raise({-1, 10}, second.gameObject(), HeroStats(),
                                                 nullptr);
    Run(0.5f);
    EXPECT_EQ(second.cooldown, 3);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
}

TEST_F(ProjectileTest, EffectsShowWhereTheyAreRaisedAndGoBackAfterThreeSeconds) {
    struct Case {
        const char* name;
        // A pointer to the static signal, so one body tests both effects, each with its own pool.
        Signal<Vec2>* signal;
    };
    for (const Case& c : {Case{"DeadParticle", &Enemy::onDead},
                          Case{"IceParticle", &IceGolemHero::onIceParticle}}) {
        SCOPED_TRACE(c.name);
        c.signal->Raise({1, 2});
        Run(1);
        c.signal->Raise({3, 4});
        ASSERT_EQ(Count(c.name), 2);  // the first is still showing
        std::vector<GameObject*> effects;
        for (const auto& object : scene.objects())
            if (object->name() == c.name) effects.push_back(object.get());
        // The scene lists objects in the order they were made, so index 0 is the effect raised
        // first.
        EXPECT_EQ(effects[0]->transform().position(), (Vec3{1, 2, 0}));
        EXPECT_EQ(effects[1]->transform().position(), (Vec3{3, 4, 0}));
        // The first effect is now 2.95 s old and still shows; 0.1 s later it is past its three
        // seconds, while the second, raised one second after it, stays on.
        Run(1.95f);
        EXPECT_TRUE(effects[0]->activeSelf());
        Run(0.1f);
        EXPECT_FALSE(effects[0]->activeSelf());
        EXPECT_TRUE(effects[1]->activeSelf());
        Run(1);
        EXPECT_FALSE(effects[1]->activeSelf());
        c.signal->Raise({5, 6});  // reuses the last one released
        EXPECT_TRUE(effects[1]->activeSelf());
        EXPECT_EQ(Count(c.name), 2);
    }
}

}  // namespace
