#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Runtime.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

using Journal = std::vector<std::string>;

// Writes "<object> trigger|collision <other object>" for every contact report it hears, then
// runs an optional reaction.
struct Listener : Component {
    Journal* journal = nullptr;
    std::function<void(Collider&)> react;

    void OnTriggerBegin(Collider& other) override { Note("trigger", other); }
    void OnCollisionBegin(Collider& other) override { Note("collision", other); }

    void Note(const char* kind, Collider& other) {
        journal->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
        if (react) react(other);
    }
};

class PhysicsTest : public ::testing::Test {
  public:
    Scene& scene() { return runtime.scene(); }

    template <typename T = CircleCollider>
    T& Make(std::string name, Vec2 position, bool trigger = false) {
        GameObject& object = scene().CreateObject(std::move(name));
        object.transform().setPosition({position.x, position.y, 0});
        auto& listener = object.AddComponent<Listener>();
        listener.journal = &journal;
        T& collider = object.AddComponent<T>();
        collider.isTrigger = trigger;
        return collider;
    }

    static void MoveTo(Collider& c, Vec2 p) { c.transform().setPosition({p.x, p.y, 0}); }

    // The journal since the last call.
    Journal Take() { return std::exchange(journal, {}); }

    std::vector<std::string> Query(Vec2 centre, float radius,
                                   std::uint32_t mask = LayerMask::kEverything) {
        std::vector<std::string> names;
        for (Collider* c : Physics::OverlapCircleAll(scene(), centre, radius, mask))
            names.push_back(c->gameObject().name());
        return names;
    }

    Runtime runtime;
    Journal journal;
};

TEST_F(PhysicsTest, ContactBeginsOnceWhileTheOverlapLastsAndAgainAfterSeparating) {
    auto& a = Make("a", {0, 0});
    auto& b = Make("b", {3, 0});
    runtime.StepFrames(3, kFrame);
    EXPECT_TRUE(Take().empty());

    MoveTo(b, {0.9f, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision b", "b collision a"}));
    MoveTo(b, {0.5f, 0.2f});         // still overlapping
    runtime.StepFrames(40, kFrame);  // longer than Box2D takes to put a still body to sleep
    EXPECT_TRUE(Take().empty());

    MoveTo(b, {3, 0});
    runtime.Step(kFrame);
    MoveTo(a, {3.5f, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision b", "b collision a"}));

    // While game time stands still nothing is reported; the contact waits for time to run.
    MoveTo(a, {10, 0});
    runtime.Step(kFrame);
    Time::setTimeScale(0);
    MoveTo(a, {3, 0});
    runtime.StepFrames(3, kFrame);
    EXPECT_TRUE(Take().empty());
    Time::setTimeScale(1);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision b", "b collision a"}));
}

TEST_F(PhysicsTest, ATriggerOnEitherSideMakesATriggerContactForEveryComponentOfBothObjects) {
    struct Case {
        bool aTrigger, bTrigger;
        const char* kind;
    };
    for (Case c : {Case{false, false, "collision"}, Case{true, false, "trigger"},
                   Case{false, true, "trigger"}, Case{true, true, "trigger"}}) {
        SCOPED_TRACE(std::string(c.kind) + (c.aTrigger ? " a" : "") + (c.bTrigger ? " b" : ""));
        auto& a = Make("a", {0, 0}, c.aTrigger);
        auto& b = Make<BoxCollider>("b", {10, 0}, c.bTrigger);
        // A second listener (switched off: it still hears contacts), and a second collider on `a`
        // that overlaps the first: colliders on one object never touch each other.
        auto& second = a.gameObject().AddComponent<Listener>();
        second.journal = &journal;
        second.setEnabled(false);
        a.gameObject().AddComponent<CircleCollider>().isTrigger = c.aTrigger;

        runtime.Step(kFrame);
        EXPECT_TRUE(Take().empty());
        MoveTo(b, {0.8f, 0});
        runtime.Step(kFrame);
        std::string ab = std::string("a ") + c.kind + " b", ba = std::string("b ") + c.kind + " a";
        // One contact per collider of `a`, each reaching both of a's listeners, in the order the
        // colliders were made: a's first, b's, a's second.
        EXPECT_EQ(Take(), (Journal{ab, ab, ba, ba, ab, ab}));

        Destroy(a.gameObject());
        Destroy(b.gameObject());
        runtime.Step(kFrame);
        Take();
    }
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsTakeNoPartUntilBroughtBack) {
    auto& a = Make("a", {0, 0});
    auto& b = Make("b", {0.5f, 0});
    auto& c = Make("c", {-0.6f, 0});  // overlaps a, not b
    GameObject& parent = scene().CreateObject("parent");
    c.transform().SetParent(&parent.transform());
    a.setEnabled(false);
    parent.SetActive(false);

    runtime.StepFrames(2, kFrame);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Query({0, 0}, 2), (std::vector<std::string>{"b"}));

    // Brought back inside the overlap: the queries see them at once, the contacts begin next step.
    a.setEnabled(true);
    EXPECT_EQ(Query({0, 0}, 2), (std::vector<std::string>{"a", "b"}));
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision b", "b collision a"}));
    parent.SetActive(true);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision c", "c collision a"}));

    // Switched off and on again within an overlap that had begun: a new contact.
    b.setEnabled(false);
    runtime.Step(kFrame);
    b.setEnabled(true);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision b", "b collision a"}));
}

TEST_F(PhysicsTest, QueriesFilterByLayerAndAnswerInCreationOrder) {
    ASSERT_TRUE(Layers::Define(8, "Enemy"));
    ASSERT_TRUE(Layers::Define(9, "Hero"));
    auto& hero = Make("hero", {0.3f, 0});
    auto& enemy1 = Make("enemy1", {-0.3f, 0});
    Make("plain", {0, 0.3f});
    auto& enemy2 = Make("enemy2", {0, -0.3f});
    hero.gameObject().setLayer(Layers::NameToLayer("Hero"));
    enemy1.gameObject().setLayer(8);
    enemy2.gameObject().setLayer(8);

    using Names = std::vector<std::string>;
    EXPECT_EQ(Query({0, 0}, 1, LayerMask::Of({"Enemy"})), (Names{"enemy1", "enemy2"}));
    EXPECT_EQ(Query({0, 0}, 1, LayerMask::Of({"Hero", "Enemy"})),
              (Names{"hero", "enemy1", "enemy2"}));
    EXPECT_EQ(Query({0, 0}, 1, LayerMask::Of({"Default"}) | LayerMask::Of(9)),
              (Names{"hero", "plain"}));
    EXPECT_EQ(Query({0, 0}, 1, LayerMask::kNothing), Names{});
    EXPECT_EQ(Query({0, 0}, 1), (Names{"hero", "enemy1", "plain", "enemy2"}));

    EXPECT_EQ(Layers::LayerToName(9), "Hero");
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_EQ(Layers::LayerToName(31), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::NameToLayer("Nobody"), -1);

    LogCapture log;
    EXPECT_EQ(LayerMask::Of({"Enemy", "Nobody"}), LayerMask::Of(8));
    EXPECT_FALSE(Layers::Define(32, "Far"));
    EXPECT_FALSE(Layers::Define(3, "Hero"));  // already layer 9
    EXPECT_FALSE(Layers::Define(3, ""));
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(Layers::NameToLayer("Hero"), 9);
}

TEST_F(PhysicsTest, PassiveLayersMeetOnlyMoversOfOtherLayers) {
    PhysicsWorld& world = scene().Service<PhysicsWorld>();
    world.SetLayerPassive(8, true);
    auto& a = Make("a", {0, 0});
    auto& b = Make("b", {0.5f, 0});
    auto& mover = Make("mover", {5, 0}, true);
    a.gameObject().setLayer(8);
    b.gameObject().setLayer(8);
    runtime.StepFrames(2, kFrame);
    EXPECT_TRUE(Take().empty());  // two passive colliders never meet

    // A mover reaching them, and a passive collider moved onto a mover, both begin contacts.
    MoveTo(mover, {0.2f, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a trigger mover", "mover trigger a", "b trigger mover",
                               "mover trigger b"}));
    MoveTo(mover, {9, 0});
    runtime.Step(kFrame);
    MoveTo(a, {9, 0.5f});
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a trigger mover", "mover trigger a"}));

    MoveTo(mover, {20, 0});
    world.SetLayerPassive(8, false);
    MoveTo(b, {0, 0.2f});
    Make("c", {0, 0}).gameObject().setLayer(8);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"b collision c", "c collision b"}));

    LogCapture log;
    world.SetLayerPassive(32, true);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PhysicsTest, AMoverMeetingOnlyPassiveLayersMeetsThemInBox2DOnceTheyAreNot) {
    PhysicsWorld& world = scene().Service<PhysicsWorld>();
    world.SetLayerPassive(8, true);
    for (int other = 0; other < Layers::kCount; ++other) world.SetLayersTouch(1, other, other == 8);
    auto& crowd = Make("crowd", {0, 0});
    crowd.gameObject().setLayer(8);
    auto& shot = Make("shot", {5, 0}, true);
    shot.gameObject().setLayer(1);
    runtime.Step(kFrame);
    MoveTo(shot, {0.3f, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"crowd trigger shot", "shot trigger crowd"}));

    // Box2D has the shot where it is now, though it was moved while it met only the grids.
    world.SetLayerPassive(8, false);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"crowd trigger shot", "shot trigger crowd"}));
    MoveTo(shot, {5, 0});
    runtime.Step(kFrame);
    MoveTo(shot, {0.3f, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"crowd trigger shot", "shot trigger crowd"}));
}

TEST_F(PhysicsTest, APassiveContactBeginsOnceAndEndsOnLeavingDisablingDestroyingOrLayerChange) {
    PhysicsWorld& world = scene().Service<PhysicsWorld>();
    for (int layer : {8, 9}) world.SetLayerPassive(layer, true);
    world.SetLayersTouch(0, 10, false);
    auto& unit = Make("unit", {0, 0});
    auto& mover = Make("mover", {5, 0}, true);
    unit.gameObject().setLayer(8);
    const Journal begin{"unit trigger mover", "mover trigger unit"};
    runtime.Step(kFrame);

    MoveTo(mover, {0.5f, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), begin);
    MoveTo(unit, {0.2f, 0.1f});  // still overlapping
    runtime.StepFrames(5, kFrame);
    EXPECT_TRUE(Take().empty());

    MoveTo(mover, {2.1f, 0});  // apart
    runtime.Step(kFrame);
    MoveTo(mover, {1.1f, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), begin);

    // Off and on again inside the overlap, over a step or within one frame: a new contact.
    unit.setEnabled(false);
    runtime.Step(kFrame);
    unit.setEnabled(true);
    runtime.Step(kFrame);
    mover.gameObject().SetActive(false);
    mover.gameObject().SetActive(true);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{begin[0], begin[1], begin[0], begin[1]}));

    // To another passive layer that still touches the mover's: the contact goes on, as Box2D's
    // does; to one that does not, it ends, and coming back begins it again.
    unit.gameObject().setLayer(9);
    runtime.Step(kFrame);
    EXPECT_TRUE(Take().empty());
    unit.gameObject().setLayer(10);
    runtime.Step(kFrame);
    unit.gameObject().setLayer(8);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), begin);

    // A destroyed side's pair goes with it: a newcomer in its place begins its own.
    Destroy(unit.gameObject());
    runtime.Step(kFrame);
    Make("newcomer", {1.1f, 0}).gameObject().setLayer(8);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"mover trigger newcomer", "newcomer trigger mover"}));
}

TEST_F(PhysicsTest, PassiveContactsAreReportedAfterBox2DsInCreationOrder) {
    scene().Service<PhysicsWorld>().SetLayerPassive(8, true);
    Make("p", {0, 0}).gameObject().setLayer(8);
    Make("m", {0.5f, 0});
    Make<BoxCollider>("n", {-0.5f, 0}).transform().setLocalRotation(Quat::Euler(0, 0, 30));
    Make("q", {0, 0.5f}).gameObject().setLayer(8);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"m collision n", "n collision m", "p collision m", "m collision p",
                               "p collision n", "n collision p", "m collision q", "q collision m",
                               "n collision q", "q collision n"}));
}

// The same scene twice, its crowd on layers 8 and 9 passive or not, with colliders moving,
// turning, switching off and changing layer: the grids must report the contacts Box2D reports,
// in the same order, and the overlap query must give the same answers.
TEST_F(PhysicsTest, PassiveLayersReportTheContactsBox2DWouldOnRandomScenes) {
    PhysicsWorld& world = scene().Service<PhysicsWorld>();
    for (int crowd : {8, 9, 10}) {
        for (int other : {0, 8, 9, 10}) world.SetLayersTouch(crowd, other, false);
    }
    world.SetLayersTouch(0, 8, true);
    world.SetLayersTouch(0, 9, true);
    world.SetLayersTouch(0, 0, false);  // movers meet only the crowd: every contact is compared

    auto run = [&](bool passive) {
        world.SetLayerPassive(8, passive);
        world.SetLayerPassive(9, passive);
        std::mt19937 random(777);
        auto uniform = [&](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        std::vector<Collider*> colliders;
        for (int i = 0; i < 120; ++i) {
            const bool mover = i % 6 == 0;
            Vec2 at{uniform(-8, 8), uniform(-8, 8)};
            Collider& c = pick(2) == 0 ? static_cast<Collider&>(Make<BoxCollider>("c", at))
                                       : static_cast<Collider&>(Make("c", at));
            c.gameObject().setName((mover ? "m" : "c") + std::to_string(i));
            c.gameObject().setLayer(mover ? 0 : 8 + pick(2));
            c.isTrigger = pick(2) == 0;
            if (auto* box = dynamic_cast<BoxCollider*>(&c))
                box->size = {uniform(0.2f, 2), uniform(0.2f, 2)};
            if (auto* circle = dynamic_cast<CircleCollider*>(&c)) circle->radius = uniform(0.1f, 1);
            if (pick(3) == 0) c.offset = {uniform(-1, 1), uniform(-1, 1)};
            c.transform().setLocalRotation(Quat::Euler(0, 0, uniform(0, 360)));
            c.transform().setLocalScale({uniform(0.5f, 1.5f), uniform(0.5f, 1.5f), 1});
            colliders.push_back(&c);
        }
        Journal log;
        for (int frame = 0; frame < 120; ++frame) {
            for (Collider* c : colliders) {
                const bool mover = c->gameObject().name()[0] == 'm';
                Vec3 p = c->transform().position();
                const float step = mover ? 0.5f : 0.1f;
                MoveTo(*c, {std::clamp(p.x + uniform(-step, step), -8.0f, 8.0f),
                            std::clamp(p.y + uniform(-step, step), -8.0f, 8.0f)});
                if (pick(20) == 0)
                    c->transform().setLocalRotation(Quat::Euler(0, 0, uniform(0, 360)));
                if (pick(40) == 0) c->setEnabled(!c->enabled());
                if (!mover && pick(40) == 0) c->gameObject().setLayer(8 + pick(3));
            }
            runtime.Step(kFrame);
            std::string query = "query";
            for (Collider* c : Physics::OverlapCircleAll(scene(), {uniform(-8, 8), uniform(-8, 8)},
                                                         uniform(0, 3)))
                query += " " + c->gameObject().name();
            log.push_back(query);
            for (std::string& line : Take()) log.push_back(std::move(line));
        }
        for (Collider* c : colliders) Destroy(c->gameObject());
        runtime.Step(kFrame);
        Take();
        return log;
    };
    const Journal box2d = run(false);
    const Journal grids = run(true);
    const auto contacts = std::count_if(box2d.begin(), box2d.end(), [](const std::string& line) {
        return !line.starts_with("query");
    });
    EXPECT_GT(contacts, 500);  // plenty of contacts were compared
    EXPECT_EQ(grids, box2d);
}

TEST_F(PhysicsTest, LayersToldNotToTouchMakeNoContactsButStillAnswerQueries) {
    PhysicsWorld& world = scene().Service<PhysicsWorld>();
    world.SetLayersTouch(8, 8, false);
    EXPECT_FALSE(world.LayersTouch(8, 8));
    EXPECT_TRUE(world.LayersTouch(8, 0));
    EXPECT_TRUE(world.LayersTouch(0, 8));
    auto& a = Make("a", {0, 0});
    auto& b = Make("b", {0.5f, 0});
    a.gameObject().setLayer(8);
    b.gameObject().setLayer(8);
    runtime.StepFrames(2, kFrame);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Query({0, 0}, 1), (std::vector<std::string>{"a", "b"}));

    // Another layer, or the matrix changed while they overlap: the contact begins at the next step.
    b.gameObject().setLayer(0);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision b", "b collision a"}));
    b.gameObject().setLayer(8);
    runtime.Step(kFrame);
    world.SetLayersTouch(8, 8, true);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision b", "b collision a"}));

    // A pair that stops touching ends silently and begins again when allowed once more.
    world.SetLayersTouch(8, 8, false);
    runtime.StepFrames(2, kFrame);
    world.SetLayersTouch(8, 8, true);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision b", "b collision a"}));

    LogCapture log;
    world.SetLayersTouch(8, 32, false);
    world.SetLayersTouch(-1, 8, false);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(world.LayersTouch(8, 8));
    EXPECT_FALSE(world.LayersTouch(8, 32));
}

// A layer cut off from every layer (kept out of the physics step) still answers every query and
// begins its contacts again once it may touch something.
TEST_F(PhysicsTest, ALayerThatTouchesNothingAnswersQueriesAndCanTouchAgain) {
    PhysicsWorld& world = scene().Service<PhysicsWorld>();
    for (int other = 0; other < Layers::kCount; ++other) world.SetLayersTouch(7, other, false);
    auto& a = Make("a", {0, 0});
    auto& b = Make("b", {0.5f, 0});
    Make("plain", {-0.5f, 0});  // on layer 0, which layer 7 does not touch yet
    a.gameObject().setLayer(7);
    b.gameObject().setLayer(7);
    runtime.StepFrames(2, kFrame);
    EXPECT_TRUE(Take().empty());
    MoveTo(b, {3, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Query({3, 0}, 0.6f, LayerMask::Of(7)), std::vector<std::string>{"b"});
    EXPECT_EQ(Physics::NearestInCircle(scene(), {2, 0}, 5, LayerMask::Of(7)), &b);

    world.SetLayersTouch(7, 0, true);  // the plain collider's layer
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision plain", "plain collision a"}));

    // Moves made while the layer touches nothing, with no query since, count once it touches.
    world.SetLayersTouch(7, 0, false);
    Make("far", {10.5f, 0});
    MoveTo(a, {10, 0});
    runtime.StepFrames(2, kFrame);
    EXPECT_TRUE(Take().empty());
    world.SetLayersTouch(7, 0, true);
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a collision far", "far collision a"}));
}

TEST_F(PhysicsTest, QueriesUseTheExactShapeWhereverTheObjectIsNow) {
    struct Case {
        const char* name;
        std::function<void(PhysicsTest&)> build;  // builds "x" somewhere
        Vec2 centre;
        float radius;
        bool hit;
    };
    auto circle = [](Vec2 at, float radius, Vec2 offset = {}, Vec3 scale = {1, 1, 1}) {
        return [=](PhysicsTest& t) {
            auto& c = t.Make("x", at);
            c.radius = radius;
            c.offset = offset;
            c.transform().setLocalScale(scale);
        };
    };
    auto box = [](Vec2 at, Vec2 size, float degrees = 0, Vec3 scale = {1, 1, 1}) {
        return [=](PhysicsTest& t) {
            auto& c = t.Make<BoxCollider>("x", at);
            c.size = size;
            c.transform().setRotation(Quat::Euler(0, 0, degrees));
            c.transform().setLocalScale(scale);
        };
    };
    std::vector<Case> cases = {
        {"circles just touching", circle({2, 0}, 1), {0, 0}, 1.01f, true},
        {"circles just apart", circle({2, 0}, 1), {0, 0}, 0.99f, false},
        {"radius by the larger scale", circle({3, 0}, 1, {}, {0.5f, -2, 1}), {0, 0}, 1.01f, true},
        {"flipped offset", circle({0, 0}, 0.5f, {1, 0}, {-2, 1, 1}), {-2, 0}, 0.1f, true},
        {"box edge", box({0, 0}, {2, 1}), {1.5f, 0}, 0.51f, true},
        {"box corner missed", box({0, 0}, {2, 2}), {1.6f, 1.6f}, 0.8f, false},
        {"box corner hit", box({0, 0}, {2, 2}), {1.5f, 1.5f}, 0.75f, true},
        {"rotated box reaches along its diagonal", box({0, 0}, {2, 2}, 45), {1.6f, 0}, 0.2f, true},
        {"rotated box misses its old corner", box({0, 0}, {2, 2}, 45), {0.9f, 0.9f}, 0.25f, false},
        {"scaled box", box({0, 0}, {1, 1}, 0, {4, 1, 1}), {2.2f, 0}, 0.25f, true},
        {"child of a moved parent",
         [](PhysicsTest& t) {
             auto& c = t.Make("x", {1, 0});
             GameObject& parent = t.scene().CreateObject("parent");
             c.transform().SetParent(&parent.transform(), false);
             parent.transform().setPosition({0, 5, 0});
         },
         {1, 5},
         0.1f,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.build(*this);  // queried before any physics step saw it
        EXPECT_EQ(Query(c.centre, c.radius).size(), c.hit ? 1u : 0u);
        for (const auto& object : scene().objects()) Destroy(*object);
        runtime.Step(kFrame);
    }
}

// A long thin box along x, placed by a step; then its object, its parent or its new parent is
// turned a quarter turn: the box must stand along y at the next query.
TEST_F(PhysicsTest, ABoxFollowsARotationMadeAfterFramesWithoutOne) {
    enum class Turn { Itself, Parent, NewParent };
    for (Turn turn : {Turn::Itself, Turn::Parent, Turn::NewParent}) {
        SCOPED_TRACE(static_cast<int>(turn));
        auto& box = Make<BoxCollider>("x", {0, 0});
        box.size = {2, 0.2f};
        GameObject& parent = scene().CreateObject("parent");
        if (turn == Turn::Parent) box.transform().SetParent(&parent.transform(), false);
        runtime.Step(kFrame);
        runtime.Step(kFrame);
        EXPECT_EQ(Query({0.9f, 0}, 0.05f).size(), 1u);
        EXPECT_EQ(Query({0, 0.9f}, 0.05f).size(), 0u);

        const Quat quarter = Quat::Euler(0, 0, 90);
        if (turn == Turn::Itself) box.transform().setRotation(quarter);
        if (turn == Turn::Parent) parent.transform().setRotation(quarter);
        if (turn == Turn::NewParent) {
            parent.transform().setRotation(quarter);
            box.transform().SetParent(&parent.transform(), false);
        }
        EXPECT_EQ(Query({0.9f, 0}, 0.05f).size(), 0u);
        EXPECT_EQ(Query({0, 0.9f}, 0.05f).size(), 1u);
        for (const auto& object : scene().objects()) Destroy(*object);
        runtime.Step(kFrame);
    }
}

TEST_F(PhysicsTest, ARadiusChangeTakesEffectWithoutRestartingAContact) {
    auto& a = Make("a", {0, 0}, true);
    Make("b", {2, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Query({1.2f, 0}, 0.1f), std::vector<std::string>{});

    a.radius = 1.6f;
    EXPECT_EQ(Query({1.2f, 0}, 0.1f), std::vector<std::string>{"a"});
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a trigger b", "b trigger a"}));

    a.radius = 1.7f;  // grows inside the overlap: the same contact
    runtime.StepFrames(3, kFrame);
    EXPECT_TRUE(Take().empty());

    a.radius = 0.2f;
    runtime.Step(kFrame);
    a.radius = 1.6f;
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"a trigger b", "b trigger a"}));
}

TEST_F(PhysicsTest, ListenersMayDestroyOrDeactivateObjectsDuringTheReports) {
    // Made first, so its contacts are reported first: it removes any bullet it touches.
    auto& shield = Make("shield", {0, 0}, true);
    auto& enemy = Make("enemy", {10, 0});
    auto& bullet = Make("bullet", {5, 0});
    auto& wall = Make("wall", {5, 5});
    shield.gameObject().GetComponent<Listener>()->react = [](Collider& other) {
        if (other.gameObject().name() == "bullet") Destroy(other.gameObject());
    };
    // The enemy's first listener switches its object off: its second listener hears nothing.
    enemy.gameObject().GetComponent<Listener>()->react = [&](Collider&) {
        enemy.gameObject().SetActive(false);
    };
    enemy.gameObject().AddComponent<Listener>().journal = &journal;
    Ref<GameObject> bulletRef = bullet.gameObject();
    runtime.Step(kFrame);

    // All three overlap at once.
    MoveTo(shield, {5, -0.2f});
    MoveTo(enemy, {5, 0.2f});
    runtime.Step(kFrame);
    // The shield still hears of the bullet it removed; the bullet hears nothing, and the contacts
    // of the enemy (switched off) and the bullet (destroyed) with each other are dropped.
    EXPECT_EQ(Take(),
              (Journal{"shield trigger enemy", "enemy trigger shield", "shield trigger bullet"}));
    EXPECT_FALSE(bulletRef);
    EXPECT_EQ(Query({5, 0}, 1), std::vector<std::string>{"shield"});

    MoveTo(wall, {5, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Take(), (Journal{"shield trigger wall", "wall trigger shield"}));
}

// The plain answer the nearest query must give: of the overlap query's colliders, in its order,
// the first whose object is strictly nearer than every one before it.
Collider* NearestByScan(Scene& scene, Vec2 centre, float radius, std::uint32_t mask) {
    Collider* best = nullptr;
    float bestDistance = INFINITY;
    for (Collider* c : Physics::OverlapCircleAll(scene, centre, radius, mask)) {
        float distance = (c->transform().position().xy() - centre).Length();
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

TEST_F(PhysicsTest, GridQueriesAgreeWithAPlainScanOnRandomScenes) {
    std::mt19937 random(12345);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int compared = 0, found = 0;
    for (int sceneIndex = 0; sceneIndex < 60; ++sceneIndex) {
        Scene s;
        // Small layers are searched as one packed cell, larger ones by their grid cells: the
        // last scenes put several hundred colliders on each layer.
        const int count = 1 + pick(sceneIndex < 30 ? 40 : sceneIndex < 50 ? 400 : 2400);
        // Half the scenes sit on a coarse lattice, so equal distances (ties) are common.
        const bool lattice = sceneIndex % 2 == 0;
        const float spread = sceneIndex % 3 == 0 ? 3 : 40;
        for (int i = 0; i < count; ++i) {
            GameObject& object = s.CreateObject("c" + std::to_string(i));
            Vec2 at = lattice ? Vec2{std::round(uniform(-spread, spread)),
                                     std::round(uniform(-spread, spread))}
                              : Vec2{uniform(-spread, spread), uniform(-spread, spread)};
            object.transform().setPosition({at.x, at.y, 0});
            object.transform().setLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), 1});
            object.transform().setLocalRotation(Quat::Euler(0, 0, uniform(0, 360)));
            object.setLayer(pick(4));
            Collider* collider;
            if (pick(3) == 0) {
                auto& box = object.AddComponent<BoxCollider>();
                box.size = {uniform(0.1f, 3), uniform(0.1f, 3)};
                collider = &box;
            } else {
                auto& circle = object.AddComponent<CircleCollider>();
                circle.radius = uniform(0, 2);
                collider = &circle;
            }
            if (pick(4) == 0) collider->offset = {uniform(-2, 2), uniform(-2, 2)};
            if (pick(10) == 0) collider->setEnabled(false);
        }
        for (int q = 0; q < 40; ++q) {
            Vec2 centre = lattice ? Vec2{std::round(uniform(-spread, spread)),
                                         std::round(uniform(-spread, spread))}
                                  : Vec2{uniform(-spread * 1.5f, spread * 1.5f),
                                         uniform(-spread * 1.5f, spread * 1.5f)};
            if (q % 8 == 0) centre = centre * 6;  // far outside the crowd
            // Beside the crowd, within its span on the other axis, as a unit behind its own
            // front looks for the opposing crowd.
            if (q % 8 == 4)
                centre.x = std::round(centre.x < 0 ? -spread - 1 - uniform(0, spread)
                                                   : spread + 1 + uniform(0, spread));
            if (q % 8 == 5)
                centre.y = std::round(centre.y < 0 ? -spread - 1 - uniform(0, spread)
                                                   : spread + 1 + uniform(0, spread));
            float radius = pick(5) == 0 ? 100 : uniform(0, spread * 2);
            std::uint32_t mask = static_cast<std::uint32_t>(1 + pick(15));
            Collider* expected = NearestByScan(s, centre, radius, mask);
            Collider* nearest = Physics::NearestInCircle(s, centre, radius, mask);
            ASSERT_EQ(nearest, expected)
                << "scene " << sceneIndex << " query " << q << " at " << centre.x << ", "
                << centre.y << " radius " << radius << " mask " << mask;
            std::vector<GridHit> fromGrid;
            Physics::OverlapCircleFromGrid(s, centre, radius, mask, fromGrid);
            std::vector<std::pair<std::uint64_t, GameObject*>> gridHits, expectedHits;
            for (const GridHit& hit : fromGrid) gridHits.emplace_back(hit.creation, hit.object);
            std::sort(gridHits.begin(), gridHits.end());
            for (Collider* c : Physics::OverlapCircleAll(s, centre, radius, mask))
                expectedHits.emplace_back(c->creationIndex(), &c->gameObject());
            ASSERT_EQ(gridHits, expectedHits) << "scene " << sceneIndex << " query " << q;
            ++compared;
            found += expected ? 1 : 0;
        }
    }
    // The scenes are varied enough that both answers, some collider and none, are compared.
    EXPECT_GT(found, compared / 3);
    EXPECT_LT(found, compared);
}

// Twelve colliders at distance 5 from the origin, made from the largest x down (the first made
// has the largest x), beside a crowd of 39 farther off to the left. The nearest query reads a
// small layer in groups of positions near in x and skips the groups that cannot hold a better
// answer: a tie must still go to the earliest made, in whichever group it sits and from wherever
// the query looks, inside the crowd's bounds or outside all of them.
TEST_F(PhysicsTest, NearestQueryGivesTiesToTheEarliestMadeWhereverTheySit) {
    const Vec2 ring[] = {{5, 0},  {4, 3},  {4, -3},  {3, 4},  {3, -4},  {0, 5},
                         {0, -5}, {-3, 4}, {-3, -4}, {-4, 3}, {-4, -3}, {-5, 0}};
    for (std::size_t i = 0; i < std::size(ring); ++i) Make("t" + std::to_string(i), ring[i]);
    for (int i = 0; i < 39; ++i)
        Make("crowd" + std::to_string(i),
             {static_cast<float>(-8 - i % 8), static_cast<float>(i / 8 * 2 - 4)});
    runtime.Step(kFrame);

    struct Case {
        Vec2 centre;
        float radius;
        const char* nearest;  // null: none
    };
    const Case cases[] = {
        {{0, 0}, 10, "t0"},       // all twelve tie
        {{0, 0}, 4.5f, "t0"},     // the ring's circles (radius 0.5) just touch the query's
        {{0, 0}, 4.4f, nullptr},  // and now miss it
        {{50, 50}, 100, "t1"},    // (4, 3) and (3, 4) tie, beyond every collider
        {{0, -100}, 200, "t6"},   // one nearest, far below the layer
        {{-11, -4}, 0.1f, "crowd3"},
    };
    for (const Case& c : cases) {
        Collider* nearest = Physics::NearestInCircle(scene(), c.centre, c.radius);
        EXPECT_EQ(nearest, NearestByScan(scene(), c.centre, c.radius, LayerMask::kEverything))
            << c.centre.x << ", " << c.centre.y << " radius " << c.radius;
        EXPECT_EQ(nearest ? nearest->gameObject().name() : "none", c.nearest ? c.nearest : "none")
            << c.centre.x << ", " << c.centre.y << " radius " << c.radius;
    }
}

// A circle with no bound (infinite, or so large its square overflows) reaches every collider of
// a small layer, whose groups of positions do not fill their last vector: nothing past the real
// groups is read.
TEST_F(PhysicsTest, AnUnboundedCircleReachesEveryColliderOfASmallLayer) {
    for (int i = 0; i < 9; ++i) Make("c" + std::to_string(i), {static_cast<float>(i), 0});
    runtime.Step(kFrame);
    for (float radius : {INFINITY, 1e30f}) {
        std::vector<GridHit> hits;
        Physics::OverlapCircleFromGrid(scene(), {0, 0}, radius, LayerMask::kEverything, hits);
        EXPECT_EQ(hits.size(), 9u) << radius;
        EXPECT_EQ(Physics::NearestInCircle(scene(), {4.2f, 0}, radius)->gameObject().name(), "c4")
            << radius;
    }
}

TEST_F(PhysicsTest, NearestQuerySeesCollidersAddedAndRemovedSinceTheStep) {
    auto& far = Make("far", {5, 0});
    runtime.Step(kFrame);
    EXPECT_EQ(Physics::NearestInCircle(scene(), {0, 0}, 10), &far);
    auto& near = Make("near", {1, 0});
    EXPECT_EQ(Physics::NearestInCircle(scene(), {0, 0}, 10), &near);
    near.setEnabled(false);
    EXPECT_EQ(Physics::NearestInCircle(scene(), {0, 0}, 10), &far);
    far.gameObject().SetActive(false);
    EXPECT_EQ(Physics::NearestInCircle(scene(), {0, 0}, 10), nullptr);

    // Each layer's grid is kept while its own colliders stay as they are: one that changes
    // layer and is removed before the next step leaves the answers of both layers.
    auto& mover = Make("mover", {2, 0});
    auto& stay = Make("stay", {3, 0});
    stay.gameObject().setLayer(9);
    runtime.Step(kFrame);
    mover.gameObject().setLayer(9);
    Physics::NearestInCircle(scene(), {0, 0}, 10, LayerMask::Of(9));  // builds layer 9's grid
    mover.setEnabled(false);
    EXPECT_EQ(Physics::NearestInCircle(scene(), {0, 0}, 10, LayerMask::Of(9)), &stay);
    EXPECT_EQ(Physics::NearestInCircle(scene(), {0, 0}, 10, LayerMask::Of(0)), nullptr);

    // A collider leaving the world moves the last one made into its place, and one made next
    // takes the place that one had: the answers of both layers follow.
    auto& other = Make("other", {1, 0});
    other.gameObject().setLayer(4);
    auto& late = Make("late", {2.5f, 0});
    late.gameObject().setLayer(9);
    runtime.Step(kFrame);
    EXPECT_EQ(Physics::NearestInCircle(scene(), {0, 0}, 10, LayerMask::Of(9)), &late);
    other.setEnabled(false);
    auto& newer = Make("newer", {0.5f, 0});
    EXPECT_EQ(Physics::NearestInCircle(scene(), {0, 0}, 10, LayerMask::Of(9)), &late);
    EXPECT_EQ(Physics::NearestInCircle(scene(), {0, 0}, 10, LayerMask::Of(0)), &newer);
}

// The grids take the objects' layers once a frame: at the physics step, or at the first query
// of a frame that has none (game time standing still). A change made after that is seen from the
// next frame on.
TEST_F(PhysicsTest, NearestQuerySeesAChangeOfLayerFromTheNextFrameOnEvenWithoutAStep) {
    auto& unit = Make("unit", {1, 0});
    runtime.Step(kFrame);
    auto nearestOn = [&](int layer) {
        return Physics::NearestInCircle(scene(), {0, 0}, 10, LayerMask::Of(layer));
    };
    EXPECT_EQ(nearestOn(0), &unit);
    unit.gameObject().setLayer(5);
    runtime.Step(0);
    EXPECT_EQ(nearestOn(5), &unit);
    EXPECT_EQ(nearestOn(0), nullptr);
    unit.gameObject().setLayer(6);
    runtime.Step(kFrame);
    EXPECT_EQ(nearestOn(6), &unit);
    EXPECT_EQ(nearestOn(5), nullptr);
}

}  // namespace
