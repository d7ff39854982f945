#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Enemy/EnemyType/MeleeAreaEnemy.h"
#include "Scripts/Enemy/EnemyType/MeleeEnemy.h"
#include "Scripts/Enemy/EnemyType/RangeEnemy.h"
#include "Scripts/Hero/HeroType/IceGolemHero.h"
#include "Scripts/Hero/HeroType/MeleeAreaHero.h"
#include "Scripts/Hero/HeroType/MeleeHero.h"
#include "Scripts/Hero/HeroType/RangeHero.h"
#include "Scripts/Hero/SO/IceMageSO.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Hook/HookedHero.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Passage/HeroHealthPassage.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectButton.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "scenes/BattleLayers.h"
#include "scenes/UnitTemplates.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr float kDt = 0.05f;
constexpr int kHeroLayer = 8;
constexpr int kEnemyLayer = 9;

std::shared_ptr<HeroSO> HeroStats(int health = 200, int damage = 40, float range = 2,
                                  float cooldown = 1) {
    auto so = std::make_shared<HeroSO>();
    so->heroName = "Angel";
    so->maxHealth = health;
    so->damage = damage;
    so->range = range;
    so->moveSpeed = 2;
    so->cooldown = cooldown;
    return so;
}

std::shared_ptr<EnemySO> EnemyStats(int health = 100, int damage = 10, int level = 0,
                                    float range = 2, float cooldown = 1) {
    auto so = std::make_shared<EnemySO>();
    so->enemyName = "Skeleton";
    so->enemyLevel = level;
    so->maxHealth = health;
    so->damage = damage;
    so->range = range;
    so->moveSpeed = 2;
    so->cooldown = cooldown;
    return so;
}

// Units, towers and a director built the way the battle lane's templates build them.
struct BattleTest : GameTest {
    LogCapture log;

    BattleTest() { GameManager::enemyCount = 0; }

    // A unit root as the templates make it: sprite, animator with "run" and "attack", collider,
    // tag, layer and a health bar among its children.
    GameObject& UnitObject(const std::string& name, const char* tag, int layer, Vec3 at) {
        GameObject& object = scene.CreateObject(name);
        object.setTag(tag);
        object.setLayer(layer);
        object.transform().setPosition(at);
        object.AddComponent<SpriteRenderer>().color = {0.8f, 0.9f, 1, 1};
        auto& animator = object.AddComponent<Animator>();
        animator.AddState("run", AnimationState::Bob(0.1f, 0.4f));
        animator.AddState("attack", AnimationState::Pulse(0.1f, 0.3f));
        object.AddComponent<CircleCollider>().radius = 0.4f;
        scene.CreateObject(name + "HealthBar", &object.transform()).AddComponent<Slider>();
        return object;
    }

    // A hero of class T; its set-up runs with the next frame.
    template <typename T = MeleeHero>
    T& MakeHero(Vec3 at, std::shared_ptr<const HeroSO> so = HeroStats(),
                const std::string& name = "hero") {
        Scene::Batch batch(scene);
        auto& hero = UnitObject(name, "Hero", kHeroLayer, at).AddComponent<T>();
        hero.heroSO = std::move(so);
        hero.targetLayerMask = LayerMask::Of(kEnemyLayer);
        return hero;
    }

    // An enemy of class T, initialised with `so` unless it is null.
    template <typename T = MeleeEnemy>
    T& MakeEnemy(Vec3 at, std::shared_ptr<const EnemySO> so = EnemyStats(),
                 const std::string& name = "enemy") {
        T* enemy;
        {
            Scene::Batch batch(scene);
            enemy = &UnitObject(name, "Enemy", kEnemyLayer, at).AddComponent<T>();
            enemy->targetLayerMask = LayerMask::Of(kHeroLayer);
        }
        if (so) enemy->Initialize(std::move(so));
        return *enemy;
    }

    static std::vector<std::string> LinesContaining(const LogCapture& capture,
                                                    const std::string& part) {
        std::vector<std::string> found;
        for (const LogLine& line : capture.Lines())
            if (line.text.find(part) != std::string::npos) found.push_back(line.text);
        return found;
    }
};

TEST_F(BattleTest, HeroTakesItsNumbersFromTheSavedKeysOrItsConfiguration) {
    MeleeHero& fresh = MakeHero({-50, 0, 0});
    store.SetInt("Angel_Damage", 45);
    store.SetInt("Angel_Health", 250);
    MeleeHero& upgraded = MakeHero({-60, 0, 0});
    runtime.Step(kDt);
    // Both were set up at the same first frame: the keys written before it count for both.
    EXPECT_EQ(fresh.damage, 45);
    store.DeleteAll();
    MeleeHero& plain = MakeHero({-70, 0, 0});
    runtime.Step(kDt);

    EXPECT_EQ(plain.damage, 40);
    EXPECT_EQ(plain.health, 200);
    EXPECT_EQ(plain.healthSlider->maxValue, 200);
    EXPECT_EQ(plain.healthSlider->value(), 200);
    EXPECT_EQ(upgraded.damage, 45);
    EXPECT_EQ(upgraded.health, 250);
    // Above maxHealth the bar stays full until the health falls below it.
    EXPECT_EQ(upgraded.healthSlider->maxValue, 200);
    EXPECT_EQ(upgraded.healthSlider->value(), 200);

    plain.health = 40;
    plain.PowerUpHeroHealth(100);
    EXPECT_EQ(plain.health, 140);
    EXPECT_EQ(plain.healthSlider->value(), 140);
}

TEST_F(BattleTest, EnemyLevelsAddFiftyHealthAndFiveDamageEach) {
    struct Case {
        int health, damage, level;
        int expectedHealth, expectedDamage;
    };
    for (const Case& c : {Case{100, 10, 2, 200, 20}, Case{100, 10, 0, 100, 10},
                          Case{90, 30, 12, 690, 90}, Case{INT_MAX - 10, 10, 1, INT_MAX, 15}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto so = EnemyStats(c.health, c.damage, c.level);
        EXPECT_EQ(so->GetEnemyHealth(), c.expectedHealth);
        EXPECT_EQ(so->GetEnemyDamage(), c.expectedDamage);
        MeleeEnemy& enemy = MakeEnemy({100, 100, 0}, so);
        EXPECT_EQ(enemy.health, c.expectedHealth);
        EXPECT_EQ(enemy.damage, c.expectedDamage);
        EXPECT_EQ(enemy.healthSlider->maxValue, static_cast<float>(c.expectedHealth));
        EXPECT_EQ(enemy.healthSlider->value(), static_cast<float>(c.expectedHealth));
        Destroy(enemy.gameObject());
        runtime.Step(kDt);
    }
}

TEST_F(BattleTest, EachKindOfEnemyHitsAHeroForItsLevelScaledDamage) {
    // One hero in reach of a melee and an area enemy of level 2: 20 damage each.
    MeleeHero& hero = MakeHero({0, 0, 0}, HeroStats(1000, 1, 0.1f, 100));
    MakeEnemy<MeleeEnemy>({1, 0, 0}, EnemyStats(100, 10, 2), "melee");
    MakeEnemy<MeleeAreaEnemy>(
        {-1, 0, 0},
        [] {
            auto so = EnemyStats(100, 10, 2);
            so->isAreaOfEffect = true;
            return so;
        }(),
        "brute");
    std::vector<std::string> shots;
    Subscription watch = RangeEnemy::onEnemyBulletInstante.Subscribe(
        [&](Vec2, Ref<GameObject> target, std::shared_ptr<const EnemySO> so, Ref<Transform>) {
            shots.push_back(target->name() + " " + std::to_string(so->GetEnemyDamage()));
        });
    auto& archer = MakeEnemy<RangeEnemy>({0, 1.5f, 0}, EnemyStats(100, 10, 2), "archer");
    Run(1.0f + kDt);  // the first attacks come once 1 s of game time has passed
    EXPECT_EQ(hero.health, 1000 - 40);
    EXPECT_EQ(shots, std::vector<std::string>{"hero 20"});
    EXPECT_EQ(archer.animator->currentState(), "attack");
    EXPECT_EQ(LinesContaining(log, "is attacking"),
              (std::vector<std::string>{
                  "melee is attacking hero with single target attack for 20 damage!",
                  "brute is attacking hero with area of effect attack for 20 damage!"}));
}

TEST_F(BattleTest, TargetIsTheNearestWithinTheSearchRadiusFirstOnTies) {
    MeleeHero& hero = MakeHero({0, 0, 0});
    runtime.Step(kDt);
    EXPECT_EQ(hero.FindClosestTarget(), nullptr);
    MakeEnemy({100.3f, 0, 0}, EnemyStats(), "touching");  // its collider reaches into 100 m
    MakeEnemy({0, 101, 0}, EnemyStats(), "beyond");
    EXPECT_EQ(hero.FindClosestTarget()->name(), "touching");
    MakeEnemy({0, -5, 0}, EnemyStats(), "first");
    MakeEnemy({5, 0, 0}, EnemyStats(), "second");
    MakeEnemy({3, 4, 0}, EnemyStats(), "third");
    EXPECT_EQ(hero.FindClosestTarget()->name(), "first");
    MakeEnemy({-4, 0, 0}, EnemyStats(), "nearer");
    EXPECT_EQ(hero.FindClosestTarget()->name(), "nearer");
    // Its own side is never a target.
    MakeHero({0.5f, 0, 0}, HeroStats(), "friend");
    EXPECT_EQ(hero.FindClosestTarget()->name(), "nearer");
}

TEST_F(BattleTest, AttacksAtExactlyTheRangeAndWalksFromAHairBeyond) {
    MeleeHero& atRange = MakeHero({0, 0, 0}, HeroStats(200, 40, 2), "atRange");
    MeleeEnemy& target = MakeEnemy({2, 0, 0}, EnemyStats(1000, 0, 0, 0.1f));
    MeleeHero& beyond = MakeHero({0, 10, 0}, HeroStats(200, 40, 2), "beyond");
    MakeEnemy({2.0001f, 10, 0}, EnemyStats(1000, 0, 0, 0.1f));
    runtime.Step(kDt);
    EXPECT_EQ(atRange.transform().position().x, 0);
    // The second walks one frame's step (2 m/s x 0.05 s), is then in range and walks no more.
    EXPECT_NEAR(beyond.transform().position().x, 0.1f, 1e-5f);
    EXPECT_EQ(beyond.animator->currentState(), "run");
    Run(1.0f);
    EXPECT_NEAR(beyond.transform().position().x, 0.1f, 1e-5f);
    EXPECT_EQ(target.health, 960);
    EXPECT_EQ(atRange.animator->currentState(), "attack");
    EXPECT_EQ(beyond.animator->currentState(), "attack");
}

TEST_F(BattleTest, CooldownHoldsOnGameTimeSoDoubleSpeedHalvesItInRealTime) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        Time::setTimeScale(scale);
        MeleeHero& hero = MakeHero({0, 0, 0}, HeroStats(200, 1, 2, 1.5f));
        hero.lastAttackTime = static_cast<float>(Time::time());
        MeleeEnemy& enemy = MakeEnemy({1, 0, 0}, EnemyStats(100000, 0, 0, 0.1f, 100));
        std::vector<double> realTimes;
        Log::SinkHandle sink = Log::AddSink([&](LogLevel, std::string_view text) {
            if (text.find("is attacking") != std::string_view::npos)
                realTimes.push_back(Time::unscaledTime());
        });
        Run(9.0f / scale);
        ASSERT_EQ(realTimes.size(), 6u);
        for (std::size_t i = 1; i < realTimes.size(); ++i) {
            EXPECT_GE(realTimes[i] - realTimes[i - 1], 1.5 / scale - 1e-4);
            EXPECT_LT(realTimes[i] - realTimes[i - 1], 1.5 / scale + kDt);
        }
        Destroy(hero.gameObject());
        Destroy(enemy.gameObject());
        runtime.Step(kDt);
    }
    Time::setTimeScale(1);
}

TEST_F(BattleTest, EveryPauseSignalSetsOneFlagThatEveryResumeSignalClears) {
    // (A tower's fall pauses for good: see FallTest.)
    MeleeHero& hero = MakeHero({0, 0, 0});
    MeleeEnemy& enemy = MakeEnemy({50, 0, 0});
    runtime.Step(kDt);
    auto moved = [&](auto& unit) {
        const float before = unit.transform().position().x;
        runtime.Step(kDt);
        return unit.transform().position().x != before;
    };
    struct Pause {
        const char* name;
        Signal<>* signal;
    };
    const std::vector<Pause> pauses{
        {"onThrowStarting", &Hook::onThrowStarting},
        {"onPowerUpPanelOpened", &UpgradeSelectManager::onPowerUpPanelOpened}};
    const std::vector<Pause> resumes{
        {"onThrowEnding", &Hook::onThrowEnding},
        {"onPowerUpPanelClosed", &UpgradeSelectManager::onPowerUpPanelClosed}};
    for (const Pause& pause : pauses) {
        for (const Pause& resume : resumes) {
            SCOPED_TRACE(std::string(pause.name) + " then " + resume.name);
            pause.signal->Raise();
            pause.signal->Raise();  // a flag, not a count: one resume undoes both
            EXPECT_TRUE(hero.onThrow);
            EXPECT_TRUE(enemy.onThrow);
            EXPECT_FALSE(moved(hero));
            EXPECT_FALSE(moved(enemy));
            resume.signal->Raise();
            EXPECT_TRUE(moved(hero));
            EXPECT_TRUE(moved(enemy));
        }
    }
    EXPECT_EQ(log.Count("Avtipn çalıştıTrue"), 8);
    EXPECT_EQ(log.Count("Avtipn çalıştıFalse"), 4);
}

TEST_F(BattleTest, DeathStepsRunOnceInOrderAndTheUnitIsGoneAtTheEndOfTheFrame) {
    {
        Scene::Batch batch(scene);
        // A kill pays what the hook's content says, not a fixed number.
        scene.CreateObject("HookManager").AddComponent<HookManager>().tokensPerKill = 7;
    }
    runtime.Step(kDt);
    HookManager& stats = *HookManager::instance;
    const int tokensBefore = stats.token;
    MeleeEnemy& enemy = MakeEnemy({3, 4, 0}, EnemyStats(100));
    runtime.Step(kDt);
    Ref<GameObject> object = enemy.gameObject();
    std::vector<std::string> deaths;
    int killsAtDeath = 0;
    Subscription kills =
        Enemy::onDead.Subscribe([&](Vec2) { killsAtDeath = store.GetInt("totalKill", 0); });
    Subscription watch = Enemy::onDead.Subscribe([&](Vec2 at) {
        // Before the tokens are paid and the kill is counted.
        deaths.push_back(std::to_string(at.x) + " " + std::to_string(at.y) + " tokens " +
                         std::to_string(stats.token - tokensBefore) + " count " +
                         std::to_string(GameManager::enemyCount));
    });
    enemy.HeroTakeDamage(60);
    EXPECT_TRUE(deaths.empty());
    enemy.HeroTakeDamage(40);  // exactly 0
    enemy.HeroTakeDamage(40);  // hit again before the frame ends: ignored
    EXPECT_EQ(deaths, std::vector<std::string>{"3.000000 4.000000 tokens 0 count 0"});
    EXPECT_EQ(stats.token, tokensBefore + 7);
    EXPECT_EQ(GameManager::enemyCount, 1);
    EXPECT_EQ(killsAtDeath, 1) << "the kill is saved before the death is raised";
    EXPECT_EQ(enemy.health, 0);
    std::vector<std::string> steps;
    for (const LogLine& line : log.Lines())
        if (line.text == "enemy öldü" || line.text.rfind("ENEMY COUNT", 0) == 0)
            steps.push_back(line.text);
    EXPECT_EQ(steps, (std::vector<std::string>{"enemy öldü", "ENEMY COUNT: 1"}));
    EXPECT_TRUE(object);
    runtime.Step(kDt);
    EXPECT_FALSE(object);

    // A hero dies the same way, once, with its own line.
    MeleeHero& hero = MakeHero({0, 0, 0}, HeroStats(50));
    runtime.Step(kDt);
    Ref<GameObject> heroObject = hero.gameObject();
    hero.HeroTakeDamage(50);
    hero.HeroTakeDamage(50);
    EXPECT_EQ(log.Count("hero öldü"), 1);
    runtime.Step(kDt);
    EXPECT_FALSE(heroObject);
}

TEST_F(BattleTest, AnEnemyThatWasNeverInitialisedTakesNoPart) {
    MeleeHero& hero = MakeHero({0, 0, 0}, HeroStats(200, 40, 2, 0));
    MeleeEnemy& idle = MakeEnemy({1, 0, 0}, nullptr);
    Run(1);
    EXPECT_EQ(idle.transform().position().x, 1);
    EXPECT_EQ(idle.health, 0);
    EXPECT_EQ(hero.health, 200);
    EXPECT_EQ(log.Count("enemy öldü"), 0);
    EXPECT_EQ(GameManager::enemyCount, 0);
}

TEST_F(BattleTest, TheDamagePowerUpReachesTheHitsOfLivingHeroesOnly) {
    MeleeHero& hero = MakeHero({0, 0, 0}, HeroStats(200, 40, 2, 1));
    MeleeEnemy& enemy = MakeEnemy({1, 0, 0}, EnemyStats(1000, 0, 0, 0.1f, 100));
    runtime.Step(kDt);
    UpgradeSelectManager::heroDamageItem.Raise(25);
    UpgradeSelectManager::heroHealthItem.Raise(30);
    EXPECT_EQ(hero.health, 230);
    MeleeHero& later = MakeHero({1.5f, 0, 0}, HeroStats(200, 40, 2, 1), "later");
    Run(1);
    EXPECT_EQ(later.damage, 40);
    EXPECT_EQ(enemy.health, 1000 - 65 - 40);
}

TEST_F(BattleTest, AreaHeroHitsEveryColliderInItsRangeAndRangedHeroesRaiseTheirShots) {
    auto area = HeroStats(200, 30, 2, 1);
    area->isAreaOfEffect = true;
    MakeHero<MeleeAreaHero>({0, 0, 0}, area);
    auto standing = [] {
        auto so = EnemyStats(100, 0, 0, 0.1f);
        so->moveSpeed = 0;
        return so;
    };
    MeleeEnemy& a = MakeEnemy({1, 0, 0}, standing());
    MeleeEnemy& b = MakeEnemy({-2.3f, 0, 0}, standing());  // its collider reaches in
    MeleeEnemy& c = MakeEnemy({0, 2.5f, 0}, standing());   // out of the circle
    Run(1.0f + kDt);
    EXPECT_EQ(a.health, 70);
    EXPECT_EQ(b.health, 70);
    EXPECT_EQ(c.health, 100);

    std::vector<std::string> shots;
    auto note = [&](const char* kind) {
        return [&shots, kind](Vec2 muzzle, Ref<GameObject> target, HeroConfig so, Ref<Transform>) {
            shots.push_back(std::string(kind) + " " + target->name() + " " + so->heroName + " " +
                            std::to_string(muzzle.x));
        };
    };
    Subscription angel = RangeHero::onAngelBulletInstante.Subscribe(note("angel"));
    Subscription golem = IceGolemHero::onIceGolemBulletInstante.Subscribe(note("golem"));
    std::vector<Vec2> ice;
    Subscription particle =
        IceGolemHero::onIceParticle.Subscribe([&](Vec2 at) { ice.push_back(at); });
    MakeHero<RangeHero>({20, 0, 0}, HeroStats(200, 30, 5, 1), "archer");
    auto iceConfig = std::make_shared<IceMageSO>();
    *static_cast<HeroSO*>(iceConfig.get()) = *HeroStats(200, 30, 5, 1);
    iceConfig->heroName = "Ice Golem";
    MakeHero<IceGolemHero>({20, 10, 0}, iceConfig, "golem");
    MakeEnemy({24, 0, 0}, standing(), "far1");
    MakeEnemy({24, 10, 0}, standing(), "far2");
    Run(0.5f);  // one shot each: game time is past the first cooldown already
    EXPECT_EQ(shots, (std::vector<std::string>{"angel far1 Angel 20.000000",
                                               "golem far2 Ice Golem 20.000000"}));
    ASSERT_EQ(ice.size(), 1u);
    EXPECT_EQ(ice[0], (Vec2{24, 10}));
}

// The director with a hook whose catch the test fills, three spawn points and four templates
// that name what they spawn.
// The lane's own templates: the run and attack bob moves the picture, a child, never the body,
// so what searches, hits and colliders see stands where the unit stands.
TEST_F(BattleTest, TheBobMovesTheLaneUnitsPictureAndNeverTheirBody) {
    DefineBattleLayers(scene);
    const auto heroSO = HeroStats(100000, 1);
    const auto enemySO = EnemyStats(100000, 1);
    GameObject& hero =
        scene.Spawn(HeroTemplate(HeroClass::Melee, heroSO), {0, 1, 0}, Quat::Identity());
    GameObject& enemy =
        scene.Spawn(EnemyTemplate(EnemyClass::Melee, enemySO), {4, 1, 0}, Quat::Euler(0, 180, 0));
    enemy.GetComponent<Enemy>()->Initialize(enemySO);
    GameObject& picture = hero.transform().children().front()->gameObject();
    const Hero& unit = *hero.GetComponent<Hero>();
    std::vector<std::string> states;
    float lowest = INFINITY, highest = -INFINITY;
    for (int frame = 0; frame < 60; ++frame) {  // walks, meets the enemy and fights
        runtime.Step(kDt);
        ASSERT_EQ(hero.transform().position().y, 1);
        lowest = std::min(lowest, picture.transform().position().y);
        highest = std::max(highest, picture.transform().position().y);
        if (states.empty() || states.back() != unit.animator->currentState())
            states.push_back(unit.animator->currentState());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"run", "attack"}));
    EXPECT_GT(hero.transform().position().x, 0.5f);
    EXPECT_GT(highest - lowest, 0.3f);  // the attack bob, up and down
    EXPECT_EQ(unit.characterSpriteRenderer.get(), picture.GetComponent<SpriteRenderer>());
}

struct DirectorTest : BattleTest {
    Hook* hook = nullptr;
    GameManager* director = nullptr;
    Slider* bar = nullptr;
    std::vector<Vec3> points{{-6, 2, 0}, {-5, 3, 0}, {-4, 2.5f, 0}};
    GameObject* parent = nullptr;

    DirectorTest() {
        Scene::Batch batch(scene);
        hook = &scene.CreateObject("Hook").AddComponent<Hook>();
        parent = &scene.CreateObject("Heroes");
        bar = &scene.CreateObject("PowerUpSlider").AddComponent<Slider>();
        director = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        director->hook = *hook;
        director->heroParent = parent->transform();
        director->powerUpSlider = *bar;
        director->powerUpLevel = {3, 5, 8};
        for (Vec3 p : points) {
            GameObject& point = scene.CreateObject("HeroSpawn");
            point.transform().setPosition(p);
            director->creatHeroPosition.emplace_back(point.transform());
        }
        for (int i = 0; i < 4; ++i)
            director->allHeroes.push_back(
                [i](GameObject& root) { root.setName("template" + std::to_string(i)); });
    }

    void Catch(const std::vector<std::string>& names) {
        hook->hookedHero.clear();
        for (const std::string& name : names) {
            auto& token = scene.CreateObject("HookedHero").AddComponent<HookedHero>();
            token.type.name = name;
            hook->hookedHero.emplace_back(token);
        }
    }
    // A melee hero unit with 50 health and 40 damage, as the battle lane's templates build one.
    static Template MeleeHeroTemplate() {
        return [](GameObject& root) {
            root.setTag("Hero");
            root.setLayer(kHeroLayer);
            root.AddComponent<SpriteRenderer>().color = {0.8f, 0.9f, 1, 1};
            root.AddComponent<Animator>().AddState("attack", AnimationState::Pulse(0.1f, 0.3f));
            root.AddComponent<CircleCollider>().radius = 0.4f;
            root.scene().CreateObject("HealthBar", &root.transform()).AddComponent<Slider>();
            auto& hero = root.AddComponent<MeleeHero>();
            hero.heroSO = HeroStats(50, 40, 2, 1);
            hero.targetLayerMask = LayerMask::Of(kEnemyLayer);
        };
    }
    std::vector<std::string> Spawned() const {
        std::vector<std::string> names;
        for (Transform* child : parent->transform().children())
            names.push_back(child->gameObject().name());
        return names;
    }
};

TEST_F(DirectorTest, EachCaughtNameSpawnsItsTemplateAtAPointOfItsOwnDraw) {
    runtime.Step(kDt);
    Catch({"Angel", "Ice Golem", "angel", "Wizard", "Range Angel", "Angel Man", "Angel"});
    Hook::onThrowEnding.Raise();
    EXPECT_EQ(Spawned(), (std::vector<std::string>{"template0", "template3", "template1",
                                                   "template2", "template0"}));
    for (Transform* child : parent->transform().children()) {
        EXPECT_EQ(child->rotation().w, 1);
        EXPECT_NE(std::find(points.begin(), points.end(), child->position()), points.end());
    }

    // Every unit draws its own point: a big catch uses all of them.
    Catch(std::vector<std::string>(30, "Angel"));
    Hook::onThrowEnding.Raise();
    std::vector<int> used(points.size());
    for (Transform* child : parent->transform().children())
        used[std::find(points.begin(), points.end(), child->position()) - points.begin()]++;
    for (int n : used) EXPECT_GT(n, 0);

    Catch({});
    const std::size_t before = Spawned().size();
    Hook::onThrowEnding.Raise();
    EXPECT_EQ(Spawned().size(), before);
}

// A dead hero is spawned again by the next catch of its kind, and is then what a new one is.
TEST_F(DirectorTest, ADeadHeroSpawnedAgainIsAJustSpawnedUnit) {
    director->allHeroes[0] = MeleeHeroTemplate();
    runtime.Step(kDt);
    Catch({"Angel"});
    Hook::onThrowEnding.Raise();
    runtime.Step(kDt);
    auto* first = parent->transform().children().at(0)->gameObject().GetComponent<MeleeHero>();
    ASSERT_NE(first, nullptr);
    Ref<GameObject> object = first->gameObject();
    // Dies once, in the middle of a hit's feedback, and waits inactive.
    first->HeroTakeDamage(50);
    first->HeroTakeDamage(50);
    EXPECT_EQ(log.Count("hero öldü"), 1);
    runtime.Step(kDt);
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->activeSelf());
    // A power-up while it is dead is not carried over; a damage upgrade bought meanwhile is.
    UpgradeSelectManager::heroDamageItem.Raise(25);
    store.SetInt("Angel_Damage", 45);

    Catch({"Angel", "Angel"});
    Hook::onThrowEnding.Raise();
    ASSERT_EQ(Spawned().size(), 2u);  // the dead one again, and one new
    EXPECT_TRUE(object->activeSelf());
    MeleeEnemy& enemy = MakeEnemy({-4.5f, 2.5f, 0}, EnemyStats(1000, 0, 0, 0.1f, 100));
    runtime.Step(kDt);
    auto* fresh = parent->transform().children().at(1)->gameObject().GetComponent<MeleeHero>();
    ASSERT_NE(fresh, nullptr);
    for (MeleeHero* hero : {first, fresh}) {
        SCOPED_TRACE(hero == first ? "spawned again" : "new");
        EXPECT_FALSE(hero->isDead());
        EXPECT_EQ(hero->health, 50);
        EXPECT_EQ(hero->healthSlider->value(), 50);
        EXPECT_EQ(hero->damage, 45);
        EXPECT_EQ(hero->lastAttackTime, 0);
        EXPECT_EQ(hero->transform().localScale(), fresh->transform().localScale());
        EXPECT_EQ(hero->characterSpriteRenderer->color.g, 0.9f);
        EXPECT_EQ(hero->FindClosestTarget(), &enemy.gameObject());
    }
    first->HeroTakeDamage(50);
    EXPECT_EQ(log.Count("hero öldü"), 2);
    EXPECT_TRUE(first->isDead());
}

// A battle of two towers, a choice panel and a passage.
struct LaneTest : DirectorTest {
    TowerController* tower = nullptr;
    EnemyTowerController* enemyTower = nullptr;
    UpgradeSelectManager* choice = nullptr;
    GameObject* panel = nullptr;
    HeroHealthPassage* passage = nullptr;
    int wins = 0, losses = 0;
    Subscription win = EnemyTowerController::onGameWin.Subscribe([this] { ++wins; });
    Subscription lose = TowerController::onGameLose.Subscribe([this] { ++losses; });

    LaneTest() {
        director->allHeroes[0] = MeleeHeroTemplate();
        director->powerUpLevel = {1};
        Scene::Batch batch(scene);
        auto config = std::make_shared<TowerSO>();
        config->maxHealth = 100;
        GameObject& towerObject = scene.CreateObject("Tower");
        towerObject.setTag("Tower");
        tower = &towerObject.AddComponent<TowerController>();
        tower->towerSO = config;
        GameObject& enemyObject = scene.CreateObject("EnemyTower");
        enemyObject.setTag("EnemyTower");
        enemyTower = &enemyObject.AddComponent<EnemyTowerController>();
        enemyTower->towerSO = config;
        panel = &scene.CreateObject("PowerUpPanel");
        GameObject& cards = scene.CreateObject("Cards", &panel->transform());
        panel->SetActive(false);
        choice = &scene.CreateObject("UpgradeSelectManager").AddComponent<UpgradeSelectManager>();
        choice->powerUpPanel = *panel;
        choice->buttonTransform = cards.transform();
        choice->buttonPrefabs = [](GameObject& root) {
            root.AddComponent<UpgradeSelectButton>().selectButton = root.AddComponent<Button>();
        };
        auto tokens = std::make_shared<UpgradeSelectSO>();
        tokens->upgradeType = UpgradeType::TokenAdd;
        choice->upgradeData = {tokens};
        director->upgradeSelectManager = *choice;
        passage = &scene.CreateObject("Passage").AddComponent<HeroHealthPassage>();
        passage->upgradeSelectManager = *choice;
        passage->amount = 40;
    }
    // The hook's throw as it announces itself.
    void ThrowStarts() {
        BattleState::Of(scene).throwUnderWay = true;
        Hook::onThrowStarting.Raise();
    }
    void ThrowEnds(const std::vector<std::string>& caught) {
        Catch(caught);
        BattleState::Of(scene).throwUnderWay = false;
        Hook::onThrowEnding.Raise();
    }
    void Fall(BattleResult result) {
        if (result == BattleResult::Won)
            enemyTower->TakeDamage(100);
        else
            tower->TakeDamage(100);
    }
    void ChooseCard() {
        choice->buttonTransform->GetChild(0)->gameObject().GetComponent<Button>()->Press();
    }
    int ActiveHeroes() const {
        int active = 0;
        for (Transform* child : parent->transform().children())
            active += child->gameObject().activeSelf() ? 1 : 0;
        return active;
    }
};

struct BattleOverTest : LaneTest, ::testing::WithParamInterface<BattleResult> {};

// The first tower to fall decides the battle: from then on nothing spawns, walks, attacks, opens a
// panel, counts a kill or falls again, whatever a throw, a shot in flight or a passage does.
TEST_P(BattleOverTest, TheFirstTowerToFallEndsTheBattleForEveryPath) {
    const BattleResult first = GetParam();
    const BattleResult other = first == BattleResult::Won ? BattleResult::Lost : BattleResult::Won;
    passage->apply = true;
    runtime.Step(kDt);
    enemyTower->TowerInfoUpdate();
    ThrowEnds({"Angel", "Angel"});
    MeleeEnemy& enemy = MakeEnemy({8, 2, 0}, EnemyStats(100, 0, 0, 0.1f, 100));
    runtime.Step(kDt);
    ASSERT_EQ(ActiveHeroes(), 2);
    // One waits in the pool, to be spawned again by a throw ending after the fall.
    parent->transform().children().at(1)->gameObject().GetComponent<Hero>()->HeroTakeDamage(50);
    runtime.Step(kDt);
    auto places = [&] {
        std::vector<float> xs;
        for (Transform* child : parent->transform().children()) xs.push_back(child->position().x);
        xs.push_back(enemy.transform().position().x);
        return xs;
    };
    store.SetInt("WaveIndex", 4);

    // The tower falls while the hook is out.
    ThrowStarts();
    Fall(first);
    ASSERT_EQ(BattleState::Of(scene).result(), first);
    const std::vector<float> standing = places();
    struct After {
        const char* what;
        std::function<void()> happens;
    };
    const std::vector<After> afters{
        {"the throw ends with a catch, over an armed passage",
         [&] { ThrowEnds({"Angel", "Angel", "Angel"}); }},
        {"the panel the fall closed, closed again", [] {
             UpgradeSelectManager::onPowerUpPanelClosed.Raise();
         }},
        {"a shot in flight hits the other tower", [&] { Fall(other); }},
        {"a shot in flight hits the enemy", [&] { enemy.HeroTakeDamage(1000); }},
        {"another throw", [&] {
             ThrowStarts();
             ThrowEnds({"Angel"});
         }},
    };
    for (const After& after : afters) {
        SCOPED_TRACE(after.what);
        after.happens();
        runtime.StepFrames(10, kDt);
        EXPECT_EQ(ActiveHeroes(), 1);
        EXPECT_EQ(places(), standing);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(wins + losses, 1);
        EXPECT_EQ(store.GetInt("WaveIndex"), first == BattleResult::Won ? 5 : 4);
        EXPECT_FALSE(enemy.isDead());
        EXPECT_EQ(GameManager::enemyCount, 0);
        EXPECT_FALSE(store.HasKey("totalKill"));
    }
}

INSTANTIATE_TEST_SUITE_P(EitherTower, BattleOverTest,
                         ::testing::Values(BattleResult::Won, BattleResult::Lost),
                         [](const auto& info) {
                             return std::string(info.param == BattleResult::Won ? "Win" : "Lose");
                         });

// The battle stands still while the hook is out or the choice is open: the end of one does not set
// it going while the other still holds it.
TEST_F(LaneTest, AThrowAndTheChoiceEachHoldTheBattleUntilBothAreOver) {
    runtime.Step(kDt);
    ThrowEnds({"Angel"});
    MeleeEnemy& enemy = MakeEnemy({8, 2, 0}, EnemyStats(100, 0, 0, 0.1f, 100));
    runtime.Step(kDt);
    Hero& hero = *parent->transform().children().at(0)->gameObject().GetComponent<Hero>();
    auto still = [&] { return hero.onThrow && enemy.onThrow; };
    // A shot in flight fills the bar during a throw; the throw's end leaves the choice holding.
    ThrowStarts();
    choice->PowerUpPanelOpen();
    ThrowEnds({"Angel"});
    EXPECT_TRUE(still());
    // A hero the throw brings stands still with the others.
    EXPECT_TRUE(parent->transform().children().at(1)->gameObject().GetComponent<Hero>()->onThrow);
    ChooseCard();
    EXPECT_FALSE(still());
    // The other way round: the choice made while the hook is out.
    runtime.StepFrames(10, kDt);
    choice->PowerUpPanelOpen();
    ThrowStarts();
    ChooseCard();
    EXPECT_TRUE(still());
    ThrowEnds({});
    EXPECT_FALSE(still());
}

// Before play the pools are filled with two throws' worth of each kind at the hook's capacity, no
// more than the field holds. Units made then are spawned as new ones, without making objects;
// beyond them a catch makes new units.
TEST_F(DirectorTest, UnitsMadeBeforePlayAreSpawnedAsNewOnesWithoutMakingObjects) {
    director->allHeroes[0] = MeleeHeroTemplate();
    director->allHeroes[1] = MeleeHeroTemplate();
    director->heroTokensInField = {2, 5, 0, 0};
    {
        Scene::Batch batch(scene);
        scene.CreateObject("HookManager").AddComponent<HookManager>();  // capacity 3, as saved
    }
    runtime.Step(kDt);
    ASSERT_EQ(Spawned().size(), 4u + 6u);
    for (Transform* child : parent->transform().children())
        EXPECT_FALSE(child->gameObject().activeSelf());

    // The waiting units hear nothing of a throw (nor log it); spawned, they start unpaused.
    Hook::onThrowStarting.Raise();
    EXPECT_EQ(log.Count("Avtipn çalıştıTrue"), 0);
    Catch({"Angel", "Range Angel", "Angel"});
    const std::size_t objects = scene.objects().size();
    director->CreatHeroes();
    EXPECT_EQ(scene.objects().size(), objects);
    // Each starts on a spawn point (from which its first frame may step it aside).
    for (Transform* child : parent->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        EXPECT_NE(std::find(points.begin(), points.end(), child->position()), points.end());
    }
    MeleeEnemy& enemy = MakeEnemy({-4.5f, 2.5f, 0}, EnemyStats(1000, 0, 0, 0.1f, 100));
    runtime.Step(kDt);
    int spawned = 0;
    for (Transform* child : parent->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        ++spawned;
        auto& hero = *child->gameObject().GetComponent<MeleeHero>();
        EXPECT_FALSE(hero.onThrow);
        EXPECT_EQ(hero.health, 50);
        EXPECT_EQ(hero.healthSlider->value(), 50);
        EXPECT_EQ(hero.damage, 40);
        EXPECT_EQ(hero.transform().localScale(), (Vec3{1, 1, 1}));
        EXPECT_EQ(hero.FindClosestTarget(), &enemy.gameObject());
    }
    EXPECT_EQ(spawned, 3);

    // Two Angels wait; a catch of three makes one.
    Catch({"Angel", "Angel", "Angel"});
    const std::size_t before = Spawned().size();
    director->CreatHeroes();
    EXPECT_EQ(Spawned().size(), before + 1);
}

TEST_F(DirectorTest, PowerUpBarMovesThroughItsStagesAndStaysAtTheLast) {
    GameManager::enemyCount = 12;
    runtime.Step(kDt);
    EXPECT_EQ(GameManager::enemyCount, 0);  // reset at the director's first frame
    EXPECT_EQ(bar->maxValue, 3);
    auto deaths = [](int n) {
        for (int i = 0; i < n; ++i) Enemy::onDead.Raise({});
    };
    deaths(2);
    EXPECT_EQ(bar->value(), 2);
    deaths(1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maxValue, 5);
    deaths(5);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maxValue, 8);
    deaths(8);  // the list is used up: the bar stays at its last threshold
    EXPECT_EQ(bar->maxValue, 8);
    EXPECT_EQ(director->powerUpIndex, 2);
    deaths(7);
    EXPECT_EQ(bar->value(), 7);
    director->PowerUpReset();
    EXPECT_EQ(director->powerUpIndex, 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maxValue, 3);
}

TEST_F(DirectorTest, SpeedButtonTogglesAndArenaTilesetsAreLookedUpSafely) {
    runtime.Step(kDt);
    director->GameSpeedController();
    EXPECT_EQ(Time::timeScale(), 2);
    director->GameSpeedController();
    EXPECT_EQ(Time::timeScale(), 1);
    GameObject& ground = scene.CreateObject("Ground0");
    director->arenaTileset = {ground};
    EXPECT_EQ(director->GetArenaTileset(0), &ground);
    EXPECT_EQ(director->GetArenaTileset(1), nullptr);
    EXPECT_EQ(director->GetArenaTileset(-1), nullptr);
    EXPECT_TRUE(log.Contains("There is no ground set for arena 1"));
}

// The two towers with their labels, a wallet, a notice pop-up and the hook stats.
struct TowerTest : BattleTest {
    std::shared_ptr<TowerSO> config = std::make_shared<TowerSO>();
    Text& healthLabel = MakeLabel("TowerHealthText");
    Text& menuLabel = MakeLabel("MenuHealthText");
    Text& priceLabel = MakeLabel("UpgradePriceText");
    Text& enemyLabel = MakeLabel("EnemyTowerHealthText");
    TowerController* tower = nullptr;
    EnemyTowerController* enemyTower = nullptr;
    int losses = 0, wins = 0, upgrades = 0;
    Subscription lose = TowerController::onGameLose.Subscribe([this] { ++losses; });
    Subscription win = EnemyTowerController::onGameWin.Subscribe([this] { ++wins; });
    Subscription upgrade = TowerController::onTowerUpgrade.Subscribe([this] { ++upgrades; });

    TowerTest() {
        config->maxHealth = 500;
        config->baseUpgradeCost = 50;
        Scene::Batch batch(scene);
        MakePopUp();
        scene.CreateObject("DataManager").AddComponent<DataManager>();
        scene.CreateObject("HookManager").AddComponent<HookManager>();
        GameObject& object = scene.CreateObject("Tower");
        object.setTag("Tower");
        object.AddComponent<SpriteRenderer>();
        scene.CreateObject("TowerHealthBar", &object.transform()).AddComponent<Slider>();
        tower = &object.AddComponent<TowerController>();
        tower->towerSO = config;
        tower->healthText = healthLabel;
        tower->menuHealthText = menuLabel;
        tower->upgradePriceText = priceLabel;
        GameObject& enemyObject = scene.CreateObject("EnemyTower");
        enemyObject.setTag("EnemyTower");
        enemyObject.AddComponent<SpriteRenderer>();
        scene.CreateObject("EnemyTowerHealthBar", &enemyObject.transform()).AddComponent<Slider>();
        enemyTower = &enemyObject.AddComponent<EnemyTowerController>();
        enemyTower->healthText = enemyLabel;
    }
    void Start() { runtime.Step(kDt); }
};

TEST_F(TowerTest, PlayerTowerStartsFromTheSavedHealthAndFallsOnce) {
    Start();
    EXPECT_EQ(tower->healthSlider->maxValue, 500);
    EXPECT_EQ(healthLabel.text(), "500");
    EXPECT_EQ(menuLabel.text(), "500<color=green> +100 </color>");
    EXPECT_EQ(priceLabel.text(), "50");

    tower->TakeDamage(480);
    EXPECT_EQ(losses, 0);
    tower->TakeDamage(30);
    EXPECT_EQ(tower->health, -10);
    EXPECT_EQ(healthLabel.text(), "0");  // the label stops at 0
    EXPECT_EQ(losses, 1);
    tower->TakeDamage(5);  // a hit after the fall changes nothing
    EXPECT_EQ(tower->health, -10);
    EXPECT_EQ(losses, 1);

    UpgradeSelectManager::towerHealthItem.Raise(250);
    EXPECT_EQ(tower->health, 240);
    EXPECT_EQ(healthLabel.text(), "240");
    EXPECT_FALSE(store.HasKey("Tower_Health"));
}

TEST_F(TowerTest, ATowerHitToExactlyZeroFalls) {
    config->maxHealth = 20;
    Start();
    tower->TakeDamage(20);
    EXPECT_EQ(losses, 1);
}

TEST_F(TowerTest, EnemyTowerWinsOnceAndAdvancesTheArenaAfterTheListeners) {
    Start();
    enemyTower->TakeDamage(10000);  // no configuration yet: nothing to lose
    EXPECT_EQ(wins, 0);
    auto arena = std::make_shared<TowerSO>();
    arena->maxHealth = 300;
    enemyTower->towerSO = arena;
    enemyTower->TowerInfoUpdate();
    EXPECT_EQ(enemyLabel.text(), "300");
    EXPECT_EQ(enemyTower->healthSlider->maxValue, 300);

    store.SetInt("WaveIndex", 2);
    int indexSeen = -1;
    Subscription reader = EnemyTowerController::onGameWin.Subscribe(
        [&] { indexSeen = store.GetInt("WaveIndex", 0); });
    enemyTower->TakeDamage(300);
    enemyTower->TakeDamage(300);  // a projectile in flight after the fall
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(indexSeen, 2);
    EXPECT_EQ(store.GetInt("WaveIndex"), 3);
    EXPECT_EQ(enemyLabel.text(), "0");
}

TEST_F(TowerTest, InBattleUpgradePaysTokensAtTheLevelsPriceBeforeAnythingChanges) {
    Start();
    HookManager& stats = *HookManager::instance;
    stats.token = 119;
    tower->TowerUpgrade();
    EXPECT_EQ(Notice(), "NOT ENOUGH TOKENS");
    EXPECT_EQ(stats.offlineEarnings, 3);
    EXPECT_EQ(tower->health, 500);

    stats.token = 120;
    tower->TowerUpgrade();
    EXPECT_EQ(stats.token, 0);
    EXPECT_EQ(stats.offlineEarnings, 4);
    EXPECT_EQ(tower->health, 600);
    EXPECT_EQ(healthLabel.text(), "600");
    EXPECT_EQ(tower->healthSlider->value(), 500);  // full: the maximum stays
    EXPECT_FALSE(store.HasKey("Tower_Health"));

    // At the end of the price table nothing is taken.
    stats.offlineEarnings = 21;
    stats.token = 100000;
    Run(3);  // the notice above closes
    tower->TowerUpgrade();
    EXPECT_EQ(stats.token, 100000);
    EXPECT_EQ(stats.offlineEarnings, 21);
    EXPECT_EQ(Notice(), "TOWER MAX LEVEL");
}

TEST_F(TowerTest, MenuUpgradesDoubleThePriceAddHealthAndLengthenTheHook) {
    Start();
    DataManager& wallet = *DataManager::instance;
    wallet.gold = 1000;
    HookManager& stats = *HookManager::instance;
    const int metres = stats.lengthMetres();
    tower->TowerMenuUpgrade();
    tower->TowerMenuUpgrade();
    EXPECT_EQ(wallet.gold, 1000 - 50 - 100);
    EXPECT_EQ(store.GetInt("Tower_Health"), 700);
    EXPECT_EQ(store.GetInt("Tower_UpgradeCost"), 200);
    EXPECT_EQ(stats.lengthMetres(), metres + 2);
    EXPECT_EQ(upgrades, 2);
    EXPECT_EQ(tower->health, 700);
    EXPECT_EQ(menuLabel.text(), "700<color=green> +100 </color>");
    EXPECT_EQ(priceLabel.text(), "200");

    wallet.gold = 199;
    tower->TowerMenuUpgrade();
    EXPECT_EQ(Notice(), "NOT ENOUGH GOLD");
    EXPECT_EQ(upgrades, 2);
}

TEST_F(TowerTest, MenuUpgradeChecksTheHookAndHoldsThePriceAtTheIntRange) {
    store.SetInt("Tower_UpgradeCost", INT_MAX / 2 + 1);
    Start();
    HookManager::instance->hookLength = -219;  // the last length the price table prices
    DataManager& wallet = *DataManager::instance;
    wallet.gold = INT_MAX;
    tower->TowerMenuUpgrade();
    EXPECT_EQ(Notice(), "LENGTH MAX SIZE");
    EXPECT_EQ(wallet.gold, INT_MAX);
    EXPECT_EQ(upgrades, 0);

    HookManager::instance->hookLength = -100;
    Run(3);  // the notice above closes
    tower->TowerMenuUpgrade();
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(store.GetInt("Tower_UpgradeCost"), INT_MAX);
}

}  // namespace
