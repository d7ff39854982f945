#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Enemy/EnemyType/MeleeEnemy.h"
#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Hero/HeroType/MeleeHero.h"
#include "Scripts/Hero/HeroType/RangeHero.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr int kHeroLayer = 8;
constexpr int kEnemyLayer = 9;

// Units on a lane whose ground spans y 2 to 4, as the battle lane sets it.
struct LaneSpacingTest : GameTest {
    LaneSpacingTest() {
        battle::laneSpacing = {};
        battle::laneSpacing.nearY = 2;
        battle::laneSpacing.farY = 4;
    }
    ~LaneSpacingTest() override { battle::laneSpacing = {}; }

    GameObject& Unit(const std::string& name, const char* tag, int layer, Vec3 at) {
        GameObject& object = scene.CreateObject(name);
        object.setTag(tag);
        object.setLayer(layer);
        object.transform().setPosition(at);
        object.AddComponent<SpriteRenderer>();
        // Motions that keep still, so the positions read are where the units stand.
        auto& animator = object.AddComponent<Animator>();
        animator.AddState("run", AnimationState::Bob(0, 0.4f));
        animator.AddState("attack", AnimationState::Bob(0, 0.3f));
        object.AddComponent<CircleCollider>().radius = 0.6f;
        scene.CreateObject(name + "Bar", &object.transform()).AddComponent<Slider>();
        return object;
    }

    template <typename T>
    T& MakeHero(Vec3 at, float range, float moveSpeed = 2) {
        auto so = std::make_shared<HeroSO>();
        so->heroName = "Angel";
        so->maxHealth = 100000;
        so->damage = 0;
        so->range = range;
        so->moveSpeed = moveSpeed;
        so->cooldown = 1;
        Scene::Batch batch(scene);
        auto& hero = Unit("hero" + std::to_string(++made), "Hero", kHeroLayer, at)
                         .template AddComponent<T>();
        hero.heroSO = so;
        hero.targetLayerMask = LayerMask::Of(kEnemyLayer);
        heroes.push_back(&hero);
        return hero;
    }

    // An enemy that neither moves nor harms: the heroes' fixed goal.
    MeleeEnemy& MakeTarget(Vec3 at) {
        auto so = std::make_shared<EnemySO>();
        so->enemyName = "Skeleton";
        so->maxHealth = 100000;
        so->range = 0.1f;
        so->moveSpeed = 0;
        so->cooldown = 100;
        MeleeEnemy* enemy;
        {
            Scene::Batch batch(scene);
            enemy = &Unit("target", "Enemy", kEnemyLayer, at).AddComponent<MeleeEnemy>();
            enemy->targetLayerMask = LayerMask::Of(kHeroLayer);
        }
        enemy->Initialize(so);
        return *enemy;
    }

    // How far apart two units stand, in units of the room each keeps (1 is just clear; at the back
    // of a crowd one may stand a little inside another's room as it presses forward).
    static float Apart(const Hero& a, const Hero& b) {
        const Vec2 d = a.transform().position().xy() - b.transform().position().xy();
        const Vec2 room = battle::laneSpacing.room;
        return Vec2{d.x / room.x, d.y / room.y}.Length();
    }

    void ExpectSpacedWithinTheBand() const {
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            const float y = heroes[i]->transform().position().y;
            EXPECT_GE(y, battle::laneSpacing.nearY - 1e-4f) << heroes[i]->gameObject().name();
            EXPECT_LE(y, battle::laneSpacing.farY + 1e-4f) << heroes[i]->gameObject().name();
            for (std::size_t j = i + 1; j < heroes.size(); ++j)
                EXPECT_GE(Apart(*heroes[i], *heroes[j]), 0.7f)
                    << heroes[i]->gameObject().name() << " and " << heroes[j]->gameObject().name();
        }
    }

    std::vector<Hero*> heroes;
    int made = 0;
};

// However a crowd arrives (all on one spot, walking or already in reach of their target, in one
// file), it spreads out so that no two of its units share a spot and none leaves the lane's ground.
TEST_F(LaneSpacingTest, ACrowdOnOneSpotSpreadsOverTheLaneAndStaysApart) {
    struct Case {
        const char* name;
        Vec3 first;  // where the first unit stands
        Vec3 next;   // how far each later one stands from the one before
        float range;
    };
    const std::vector<Case> cases{
        {"walking from one spot", {-6, 2.2f, 0}, {0, 0, 0}, 1.1f},
        {"in reach on one spot", {2, 3, 0}, {0, 0, 0}, 5},
        {"one file at the ground's edge", {-8, 2, 0}, {-0.3f, 0, 0}, 1.1f},
    };
    // Each case on a stretch of lane of its own, out of the others' sight.
    std::vector<std::vector<Hero*>> crowds;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Vec3 stretch{300.0f * static_cast<float>(i), 0, 0};
        heroes.clear();
        MakeTarget(Vec3{5, 2.5f, 0} + stretch);
        for (int k = 0; k < 8; ++k)
            MakeHero<MeleeHero>(stretch + cases[i].first + cases[i].next * static_cast<float>(k),
                                cases[i].range);
        crowds.push_back(heroes);
    }
    Run(12);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        heroes = crowds[i];
        ExpectSpacedWithinTheBand();
    }
}

// In a crowd the unit with less reach goes first: sword fighters walk through a line of archers
// standing in reach and end up nearer the target than any of them.
TEST_F(LaneSpacingTest, ShortReachPassesLongReachThroughACrowd) {
    MeleeEnemy& target = MakeTarget({5, 2.5f, 0});
    const Vec2 goal = target.transform().position().xy();
    for (int i = 0; i < 6; ++i) MakeHero<RangeHero>({0, 2.2f + 0.3f * static_cast<float>(i), 0}, 5);
    Run(3);
    for (int i = 0; i < 4; ++i) MakeHero<MeleeHero>({-3, 2.5f, 0}, 1.1f);
    Run(15);

    float nearestArcher = 1e9f;
    float farthestSword = 0;
    for (Hero* hero : heroes) {
        const float gap = (hero->transform().position().xy() - goal).Length();
        if (hero->range == 5) {
            nearestArcher = std::min(nearestArcher, gap);
        } else {
            farthestSword = std::max(farthestSword, gap);
        }
    }
    EXPECT_LT(farthestSword, nearestArcher);
    ExpectSpacedWithinTheBand();
}

// A long frame's step out of one neighbour's room can take a unit into the room of another that
// stood well clear of it before the step: it steps out of that one's room too.
TEST_F(LaneSpacingTest, AStepIntoAnotherRoomGivesWayThereToo) {
    MakeTarget({10.9f, 3, 0});
    // An archer in reach of its target, a sword fighter just ahead of it (it steps down and back
    // out of that one's room), and one below that it clears before the step and meets after it.
    RangeHero& archer = MakeHero<RangeHero>({6, 3, 0}, 5);
    // Those two keep their places.
    MakeHero<MeleeHero>({6.5f, 3, 0}, 1.1f, 0);
    MeleeHero& below = MakeHero<MeleeHero>({5.775f, 2.26f, 0}, 1.1f, 0);
    ASSERT_GT(Apart(archer, below), 1);
    runtime.Step(0.2f);
    EXPECT_GE(Apart(archer, below), 1 - 1e-4f) << archer.transform().position().x << ", "
                                               << archer.transform().position().y;
}

}  // namespace

namespace {

// A unit lower on the lane, nearer the viewer, draws over one behind it; the back and the front of
// the band take the ends of the depth orders.
TEST_F(LaneSpacingTest, UnitsNearerTheViewerDrawOverThoseBehind) {
    MakeTarget({5, 2.5f, 0});
    MeleeHero& front = MakeHero<MeleeHero>({-6, 2, 0}, 1.1f);
    MeleeHero& middle = MakeHero<MeleeHero>({-6, 3, 0}, 1.1f);
    MeleeHero& back = MakeHero<MeleeHero>({-6, 4, 0}, 1.1f);
    runtime.Step(0.05f);
    auto order = [](const Hero& hero) { return hero.characterSpriteRenderer->sortingOrder; };
    EXPECT_EQ(order(front), battle::kDepthOrders - 1);
    EXPECT_GT(order(front), order(middle));
    EXPECT_GT(order(middle), order(back));
    EXPECT_EQ(order(back), 0);
}

}  // namespace
