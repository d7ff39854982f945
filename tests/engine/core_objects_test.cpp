/*
 * Drives a Runtime frame by frame and checks how scene objects behave: the order of component
 * steps, activation, destruction, lookups, templates and transforms. Many tests share one path:
 * the fixture creates objects, AddProbe puts a recording component on them, the runtime steps, and
 * the shared journal is compared whole with a list of entries, so an extra or misplaced step fails
 * as surely as a missing one. Clearing the journal before the frame under test drops the entries
 * of the setup. Changes in the middle of a frame are made from a probe's onUpdate hook, others
 * between frames. Tests that need a different reaction declare a small component of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/scene/Runtime.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Records its steps in a shared journal.
struct Probe : Component {
    // Not owned. Note dereferences it unchecked, so it has to be set before the probe's first step
    // runs.
    std::vector<std::string>* journal = nullptr;
    std::string id;
    // Optional work for the update step. An empty function is skipped, so a test can switch it off
    // again by assigning nullptr.
    std::function<void(Probe&)> onUpdate;

    // Adds one entry of the form "a:create": the probe's id, a colon, the step.
    void Note(const char* step) { journal->push_back(id + ":" + step); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        // Noted before the hook runs, so whatever the hook causes is journalled after this entry.
        Note("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

struct SceneTest : ::testing::Test {
    std::vector<std::string> journal;  // outlives the runtime: the scene's teardown writes to it
    Runtime runtime;
    // Bound once, when the fixture is built, so it holds only while the runtime keeps that scene.
    // No test on this fixture loads another one.
    Scene& scene = runtime.scene();

    // The batch closes when the function returns. On an active object, with no outer batch open,
    // "create" and "enable" are therefore already in the journal when the caller gets the probe;
    // on an inactive object nothing has been written yet.
    Probe& AddProbe(GameObject& o, std::string id) {
        Scene::Batch batch(scene);  // so the journal is set before the creation step
        Probe& p = o.AddComponent<Probe>();
        p.journal = &journal;
        p.id = std::move(id);
        return p;
    }
};

// Create and enable come from AddProbe, before any frame. The first frame adds start and update,
// the second only an update.
TEST_F(SceneTest, StepsRunInOrderAndFirstFrameStepOnce) {
    GameObject& o = scene.CreateObject("a");
    AddProbe(o, "a");
    runtime.StepFrames(2, kDt);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update",
                                                 "a:update"}));
}

// b is created and enabled at once, inside the update of s. Its start step opens the second frame,
// ahead of the second update of s, because the start steps due in a frame run before its updates.
TEST_F(SceneTest, ObjectSpawnedMidFrameStartsBeforeItsFirstUpdateNextFrame) {
    GameObject& spawner = scene.CreateObject("spawner");
    Probe& s = AddProbe(spawner, "s");
    bool spawned = false;
    s.onUpdate = [&](Probe&) {
        // The hook runs in both frames; without this check the second one would make another b.
        if (spawned) return;
        spawned = true;
        GameObject& child = scene.CreateObject("b");
        AddProbe(child, "b");
    };
    runtime.Step(kDt);
    runtime.Step(kDt);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"s:create", "s:enable", "s:start", "s:update", "b:create",
                                        "b:enable", "b:start", "s:update", "b:update"}));
}

// Destroy takes effect at the end of the frame. The killer updates first, yet v and c still get
// their updates, and only then their disable and destroy steps, the parent's object before the
// child's.
TEST_F(SceneTest, DestroyedObjectStillUpdatesThatFrameAndReadsNullAfter) {
    Ref<GameObject> victimRef;
    GameObject& killer = scene.CreateObject("killer");
    Probe& k = AddProbe(killer, "k");
    k.onUpdate = [&](Probe&) {
        if (victimRef) Destroy(*victimRef);
    };
    // Created after the killer, so it updates after it in the frame of its destruction.
    GameObject& victim = scene.CreateObject("victim");
    GameObject& child = scene.CreateObject("child", &victim.transform());
    Probe& v = AddProbe(victim, "v");
    AddProbe(child, "c");
    Ref<Probe> probeRef(v);
    Ref<GameObject> childRef(child);
    // Filled in only now: the hook captured the variable by reference and reads it when the frame
    // runs.
    victimRef = victim;
    // Drops the create and enable entries; the start entries are still to come in the first frame.
    journal.clear();

    runtime.Step(kDt);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_EQ(journal, (std::vector<std::string>{"k:start", "v:start", "c:start", "k:update",
                                                 "v:update", "c:update", "v:disable", "v:destroy",
                                                 "c:disable", "c:destroy"}));
    // Only the killer is left.
    EXPECT_EQ(scene.objects().size(), 1u);
}

TEST_F(SceneTest, AnEndOfFrameStepRunsAfterTheFrameAndNotOnWhatIsDestroyedInIt) {
    GameObject& kept = scene.CreateObject("kept");
    GameObject& doomed = scene.CreateObject("doomed");
    Probe& k = AddProbe(kept, "k");
    AddProbe(doomed, "d");
    // Gets the start steps out of the way, so that the frame compared below holds only updates and
    // endings.
    runtime.Step(kDt);
    k.onUpdate = [&](Probe& self) {
        if (!self.gameObject().activeSelf()) return;
        // Takes its object as an argument instead of capturing one, so the same call can be queued
        // for both objects.
        auto off = [](GameObject& object) { object.SetActive(false); };
        scene.AtEndOfFrame(self.gameObject(), off);
        scene.AtEndOfFrame(doomed, off);
        Destroy(doomed);
    };
    journal.clear();
    runtime.Step(kDt);
    // The step comes after every update of the frame; the destroyed object only goes.
    EXPECT_EQ(journal, (std::vector<std::string>{"k:update", "d:update", "k:disable",
                                                 "d:disable", "d:destroy"}));
    // The queued call did run on the surviving object, within the same Step.
    EXPECT_FALSE(kept.activeSelf());
}

TEST_F(SceneTest, UpdatesKeepTheirOrderWhenObjectsWithoutAnUpdateStepGo) {
    // A component that never had an update step is left out of the walks; destroying its object
    // later takes nothing else out.
    struct Quiet : Component {};
    Probe& first = AddProbe(scene.CreateObject("a"), "a");
    GameObject& quiet = scene.CreateObject("quiet");
    quiet.AddComponent<Quiet>();
    AddProbe(scene.CreateObject("b"), "b");
    // Gives the scene two walks in which to leave the quiet component out before its object is
    // destroyed.
    runtime.StepFrames(2, kDt);
    first.onUpdate = [&](Probe&) { Destroy(quiet); };
    runtime.Step(kDt);
    // The hook holds a reference to the quiet object, which is gone by now, so it must not run
    // again.
    first.onUpdate = nullptr;
    journal.clear();
    runtime.Step(kDt);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "b:update"}));
}

TEST_F(SceneTest, DestroyingObjectsGivenComponentsLateTakesOutExactlyTheirs) {
    // The later components of a and c were registered after every other: the flush must still
    // find each in the scene's lists, and take nothing of b and d with them.
    std::map<std::string, GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d"}) {
        objects[name] = &scene.CreateObject(name);
        AddProbe(*objects[name], name);
    }
    // The order of registration is now a, b, c, d, a2, c2: a and c each own one component from the
    // first round and one from behind it.
    AddProbe(*objects["a"], "a2");
    AddProbe(*objects["c"], "c2");
    runtime.Step(kDt);
    Destroy(*objects["a"]);
    Destroy(*objects["c"]);
    // Carries out both destructions at its end. The entries of this frame are dropped, and the
    // next frame shows who is still being updated.
    runtime.Step(kDt);
    journal.clear();
    runtime.Step(kDt);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:update", "d:update"}));
}

// A component added to an inactive object gets no step at all, not even create. Once the object is
// switched on, the missed steps come in their usual order.
TEST_F(SceneTest, InactiveObjectWaitsForActivationToCreate) {
    GameObject& o = scene.CreateObject("sleeper");
    o.SetActive(false);
    AddProbe(o, "z");
    runtime.Step(kDt);
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    runtime.Step(kDt);
    // Written to the journal by the call itself: no frame runs between it and the comparison.
    o.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"z:create", "z:enable", "z:start", "z:update",
                                                 "z:disable"}));
}

TEST_F(SceneTest, ActiveInHierarchyFollowsAncestors) {
    GameObject& root = scene.CreateObject("root");
    GameObject& mid = scene.CreateObject("mid", &root.transform());
    GameObject& leaf = scene.CreateObject("leaf", &mid.transform());
    // Switches off an ancestor two levels up. The leaf's own switch stays on, so turning the root
    // back on is enough to make the leaf active again.
    root.SetActive(false);
    EXPECT_TRUE(leaf.activeSelf());
    EXPECT_FALSE(leaf.activeInHierarchy());
    root.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
}

// The tree is root with a and b below it, and a1 below a. Depth first means the whole branch of a
// is searched before b, so "deep", two levels down, is found ahead of "shallow", one level down.
TEST_F(SceneTest, FindByTagAndComponentInChildrenDepthFirst) {
    GameObject& root = scene.CreateObject("root");
    GameObject& a = scene.CreateObject("a", &root.transform());
    GameObject& a1 = scene.CreateObject("a1", &a.transform());
    GameObject& b = scene.CreateObject("b", &root.transform());
    Probe& deep = AddProbe(a1, "deep");
    AddProbe(b, "shallow");
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), &deep);
    // Makes a1 inactive in the hierarchy too, so the search passes over the branch and reaches b.
    // Passing true takes inactive objects into the search again.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Probe>()->id, "shallow");
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &deep);

    b.setTag("MainCamera");
    EXPECT_EQ(scene.FindWithTag("MainCamera"), &b);
    // A tag search skips inactive objects, even when the only match is one of them.
    b.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("MainCamera"), nullptr);
}

// Tag ids stand for tags: equal exactly when the tags are, whenever and however each was set.
TEST_F(SceneTest, TagIdsAreEqualExactlyWhenTagsAre) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    // A new object starts out with the tag "Untagged".
    EXPECT_EQ(a.tagId(), GameObject::TagIdOf("Untagged"));
    a.setTag("Hero");
    EXPECT_NE(a.tagId(), b.tagId());
    // Put together at run time, so the text has storage of its own: the ids have to agree by
    // content and not by address.
    b.setTag(std::string("Her") + "o");
    EXPECT_EQ(a.tagId(), b.tagId());
    b.setTag("hero");  // tags are compared case by case
    EXPECT_NE(a.tagId(), b.tagId());
    EXPECT_EQ(b.tagId(), GameObject::TagIdOf("hero"));
    b.setTag("Untagged");
    EXPECT_EQ(b.tagId(), scene.CreateObject("c").tagId());
}

TEST_F(SceneTest, GetComponentFindsByBaseAndSeesComponentsAddedAfterALookup) {
    struct Other : Component {};
    GameObject& o = scene.CreateObject("o");
    // Answers are remembered, the missing ones too: each lookup must still see what came since.
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(o.GetComponent<Component>(), nullptr);
    Probe& probe = AddProbe(o, "p");
    EXPECT_EQ(o.GetComponent<Probe>(), &probe);
    // Asking for a base type finds a component of a derived type.
    EXPECT_EQ(o.GetComponent<Component>(), &probe);
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
    Other& other = o.AddComponent<Other>();
    EXPECT_EQ(o.GetComponent<Other>(), &other);
    // A const in the asked type makes no difference to what is found.
    EXPECT_EQ(o.GetComponent<const Probe>(), &probe);
    EXPECT_EQ(o.GetComponent<Component>(), &probe);  // the first of its kind
}

TEST_F(SceneTest, SpawnBuildsTemplateBeforeCreationSteps) {
    // Tells the outcomes apart: -1 if the creation step never ran, 0 if it ran before the template
    // had set the value, 7 if it ran afterwards.
    int seenValue = -1;
    struct Configured : Component {
        int value = 0;
        int* seen = nullptr;
        void OnCreate() override { *seen = value; }
    };
    Template original = [&](GameObject& root) {
        root.setName("copy");
        auto& c = root.AddComponent<Configured>();
        c.value = 7;  // an editor value, set before the creation step
        c.seen = &seenValue;
    };
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().setPosition({10, 0, 0});
    // The position given to Spawn is a world position. Under a parent at x = 10, world x = 1
    // becomes local x = 1 - 10 = -9.
    GameObject& copy = scene.Spawn(original, {1, 2, 0}, Quat::Identity(), &parent.transform());
    EXPECT_EQ(seenValue, 7);
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(copy.transform().localPosition(), (Vec3{-9, 2, 0}));
}

TEST_F(SceneTest, ReparentingKeepsWorldPoseOrLocalValues) {
    GameObject& parent = scene.CreateObject("parent");
    // Moved, turned and scaled, so that leaving any of the three out of the conversion would shift
    // the child.
    parent.transform().setPosition({5, 5, 0});
    parent.transform().setRotation(Quat::Euler(0, 0, 90));
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& child = scene.CreateObject("child");
    child.transform().setPosition({6, 5, 0});

    // With true the world pose is kept and the local values are worked out anew. The offset from
    // the parent is (1, 0); turned back by 90° it is (0, -1), and divided by the scale of 2 it is
    // (0, -0.5). The local scale is halved too, which keeps the world scale at 1.
    child.transform().SetParent(&parent.transform(), true);
    Vec3 world = child.transform().position();
    EXPECT_NEAR(world.x, 6, 1e-5);
    EXPECT_NEAR(world.y, 5, 1e-5);
    EXPECT_NEAR(child.transform().lossyScale().x, 1, 1e-5);

    // The world pose becomes the local one, so the child's local position is (6, 5) again for the
    // next step.
    child.transform().SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().x, 6, 1e-5);

    // With false the local values stay and the world pose moves: (6, 5) doubled is (12, 10),
    // turned by 90° it is (-10, 12), and added to the parent's (5, 5) it is (-5, 17).
    child.transform().SetParent(&parent.transform(), false);
    Vec3 moved = child.transform().position();  // local (6, 5) scaled by 2, turned 90°
    EXPECT_NEAR(moved.x, 5 - 10, 1e-4);
    EXPECT_NEAR(moved.y, 5 + 12, 1e-4);
    EXPECT_EQ(parent.transform().GetChild(0), &child.transform());
    // An index outside the range, on either side, gives null.
    EXPECT_EQ(parent.transform().GetChild(1), nullptr);
    EXPECT_EQ(parent.transform().GetChild(-1), nullptr);
}

TEST_F(SceneTest, WorldPoseFollowsEveryChangeAboveItAfterItWasRead) {
    // root -> middle -> leaf, each 1 m to the right of its parent. Each step reads the leaf first,
    // so a world pose kept from before the change would show.
    GameObject& root = scene.CreateObject("root");
    GameObject& middle = scene.CreateObject("middle", &root.transform());
    GameObject& leaf = scene.CreateObject("leaf", &middle.transform());
    middle.transform().setLocalPosition({1, 0, 0});
    leaf.transform().setLocalPosition({1, 0, 0});
    Transform& t = leaf.transform();
    auto expectAt = [&](float x, float y) {
        EXPECT_NEAR(t.position().x, x, 1e-5);
        EXPECT_NEAR(t.position().y, y, 1e-5);
    };
    expectAt(2, 0);
    root.transform().setLocalPosition({0, 3, 0});
    expectAt(2, 3);
    // The leaf lies 2 m along the root's x axis, which now points up: (0, 3) + (0, 2) = (0, 5).
    root.transform().setLocalRotation(Quat::Euler(0, 0, 90));
    expectAt(0, 5);
    EXPECT_NEAR(t.rotation().z, Quat::Euler(0, 0, 90).z, 1e-6);
    root.transform().setLocalRotation(Quat::Identity());
    // The scale of the middle stretches the leaf's offset but not its own: the middle stays at (1,
    // 3), and the leaf is at 1 + 2 * 1 = 3 on x.
    middle.transform().setLocalScale({2, 2, 1});
    expectAt(3, 3);
    EXPECT_NEAR(t.lossyScale().x, 2, 1e-6);
    // The middle keeps its local (1, 0), which is now its world position, so the leaf drops to (3,
    // 0).
    middle.transform().SetParent(nullptr, false);  // out from under the moved root
    expectAt(3, 0);
    // Staying in place under a root at (0, 3) gives the middle the local position (1, -3).
    middle.transform().SetParent(&root.transform(), true);  // back, staying where it is
    expectAt(3, 0);
    // The middle follows to (1, 1) + (1, -3) = (2, -2), and the leaf, 2 m further along, to (4,
    // -2).
    root.transform().setPosition({1, 1, 0});
    expectAt(4, -2);
}

TEST_F(SceneTest, ReparentingUnderOwnDescendantIsRefused) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b", &a.transform());
    // b is already below a, so this would close a loop. The call leaves both parent links as they
    // were.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST_F(SceneTest, DestructionStepsCanDestroyMore) {
    GameObject& first = scene.CreateObject("first");
    GameObject& second = scene.CreateObject("second");
    Ref<GameObject> secondRef(second);
    struct Chain : Component {
        Ref<GameObject> next;
        void OnDestroy() override {
            if (next) Destroy(*next);
        }
    };
    // The second object is destroyed from inside the first one's destroy step, while the flush is
    // already running. The single Step below has to finish both.
    first.AddComponent<Chain>().next = secondRef;
    Destroy(first);
    runtime.Step(kDt);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(scene.objects().empty());
}

TEST_F(SceneTest, DestructionStepsRunInCreationOrderAndWhatTheyDestroyFollows) {
    // Destroying a and c; a's step destroys b (made after a: it goes before c), c's destroys e
    // (made first: it goes after c), d survives.
    struct Noting : Component {
        std::vector<std::string>* journal = nullptr;
        GameObject* next = nullptr;
        void OnDestroy() override {
            journal->push_back(gameObject().name());
            if (next) Destroy(*next);
        }
    };
    // The indices follow the order of creation: 0 is e, 1 is a, 2 is b, 3 is c, 4 is d.
    std::vector<GameObject*> made;
    for (const char* name : {"e", "a", "b", "c", "d"}) {
        made.push_back(&scene.CreateObject(name));
        made.back()->AddComponent<Noting>().journal = &journal;
    }
    made[1]->GetComponent<Noting>()->next = made[2];
    made[3]->GetComponent<Noting>()->next = made[0];
    // Destroyed in the reverse of their creation order: the journal would begin with c if the
    // flush followed the order of these calls.
    Destroy(*made[3]);
    Destroy(*made[1]);
    runtime.Step(kDt);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "e"}));
    ASSERT_EQ(scene.objects().size(), 1u);
    EXPECT_EQ(scene.objects()[0]->name(), "d");
}

}  // namespace

namespace {

// The late probe is attached while its object is already going, and still gets its steps in pairs:
// create and enable, then disable and destroy.
TEST_F(SceneTest, WhatDestructionStepsAttachToADyingObjectGoesWithIt) {
    struct Attacher : Component {
        Ref<GameObject> child;
        Ref<Probe> added;
        std::vector<std::string>* journal = nullptr;
        void OnDestroy() override {
            // Both would outlive their parent object if the flush missed them.
            child = gameObject().scene().CreateObject("late child", &transform());
            // Without the batch the probe's create step would run before its journal is set. It
            // closes at the end of this step, which is when "late:create" and "late:enable" are
            // written.
            Scene::Batch batch(gameObject().scene());
            Probe& p = gameObject().AddComponent<Probe>();
            p.journal = journal;
            p.id = "late";
            added = p;
        }
    };
    GameObject& o = scene.CreateObject("dying");
    Attacher& a = o.AddComponent<Attacher>();
    a.journal = &journal;
    // The component is gone after the step, and its child and added members with it, so the test
    // asks this Ref, the object list and the journal instead.
    Ref<Attacher> attacher(a);
    Destroy(o);
    runtime.Step(kDt);
    EXPECT_FALSE(attacher);
    EXPECT_TRUE(scene.objects().empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"late:create", "late:enable", "late:disable",
                                                 "late:destroy"}));
}

// What one update step (x's) does to the activation of objects met before and after it in the
// walk: whatever is switched on or off, each component keeps its place in creation order and is
// updated at most once a frame, and only while active.
TEST_F(SceneTest, ActivationDuringTheUpdateWalkKeepsItsOrderAndRules) {
    using Journal = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* inactiveBefore;  // an object switched off before the frame, or null
        std::function<void(std::map<std::string, GameObject*>&)> act;
        // The whole journal of the frame in which x acts, and that of the frame after it.
        Journal frame, next;
    };
    // The returned function copies id and active, since it runs long after this one has returned.
    auto on = [](const char* id, bool active) {
        return [=](std::map<std::string, GameObject*>& o) { o[id]->SetActive(active); };
    };
    // Both switches fall within one update, so disable and enable are journalled right there, in
    // the middle of the walk.
    auto offAndOn = [](const char* id) {
        return [=](std::map<std::string, GameObject*>& o) {
            o[id]->SetActive(false);
            o[id]->SetActive(true);
        };
    };
    // The walk goes w, x, y, z and the change is made at x. w has been passed, so switching it on
    // brings only its enable step in this frame. y is still ahead, so it is updated after its
    // enable step, and x, already updated, gets no second turn.
    const Case cases[] = {
        {"a later object switched off is skipped",
         nullptr,
         on("y", false),
         {"w:update", "x:update", "y:disable", "z:update"},
         {"w:update", "x:update", "z:update"}},
        {"a later object switched off and on keeps its turn",
         nullptr,
         offAndOn("y"),
         {"w:update", "x:update", "y:disable", "y:enable", "y:update", "z:update"},
         {"w:update", "x:update", "y:update", "z:update"}},
        {"an earlier object switched on waits for the next frame",
         "w",
         on("w", true),
         {"x:update", "w:enable", "y:update", "z:update"},
         {"w:update", "x:update", "y:update", "z:update"}},
        {"a later object switched on is updated in its place",
         "y",
         on("y", true),
         {"w:update", "x:update", "y:enable", "y:update", "z:update"},
         {"w:update", "x:update", "y:update", "z:update"}},
        {"the updating object switched off and on is not updated again",
         nullptr,
         offAndOn("x"),
         {"w:update", "x:update", "x:disable", "x:enable", "y:update", "z:update"},
         {"w:update", "x:update", "y:update", "z:update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, GameObject*> objects;
        std::map<std::string, Probe*> probes;
        for (const char* id : {"w", "x", "y", "z"}) {
            objects[id] = &scene.CreateObject(id);
            probes[id] = &AddProbe(*objects[id], id);
        }
        runtime.Step(kDt);  // every probe has started
        // Switched off after its start step, so switching it on later brings "enable" alone,
        // without create or start.
        if (c.inactiveBefore) objects[c.inactiveBefore]->SetActive(false);
        bool acted = false;
        probes["x"]->onUpdate = [&](Probe&) {
            // std::exchange sets the flag and returns its old value, so x acts in the first of the
            // frames only.
            if (!std::exchange(acted, true)) c.act(objects);
        };
        journal.clear();
        runtime.Step(kDt);
        EXPECT_EQ(journal, c.frame);
        journal.clear();
        runtime.Step(kDt);
        EXPECT_EQ(journal, c.next);
        // The cases share one scene, so each clears its objects away. The objects still update in
        // the step that destroys them, x's hook included, so that step has to run while the locals
        // the hook refers to exist.
        for (auto& [id, object] : objects) Destroy(*object);
        runtime.Step(kDt);
    }
}

TEST_F(SceneTest, ObjectsGivenAnInactiveParentAreNotUpdatedUntilTheyLeaveIt) {
    GameObject& shelf = scene.CreateObject("shelf");
    shelf.SetActive(false);
    GameObject& unit = scene.CreateObject("unit");
    GameObject& part = scene.CreateObject("part", &unit.transform());
    AddProbe(unit, "u");
    AddProbe(part, "p");
    // Runs one frame and returns a copy of its journal cut down to the update entries, so start,
    // enable and disable steps play no part in the comparison.
    auto updatesOfAFrame = [&] {
        journal.clear();
        runtime.Step(kDt);
        std::erase_if(journal, [](const std::string& e) { return !e.ends_with(":update"); });
        return journal;
    };
    EXPECT_EQ(updatesOfAFrame(), (std::vector<std::string>{"u:update", "p:update"}));

    // The whole subtree goes inactive with its new ancestor: the part, two levels below the shelf,
    // is no longer updated either.
    unit.transform().SetParent(&shelf.transform());
    EXPECT_FALSE(part.activeInHierarchy());
    EXPECT_TRUE(updatesOfAFrame().empty());
    shelf.SetActive(true);
    EXPECT_TRUE(part.activeInHierarchy());
    EXPECT_EQ(updatesOfAFrame(), (std::vector<std::string>{"u:update", "p:update"}));
    shelf.SetActive(false);
    // Leaving the inactive shelf is enough: neither the unit nor the part is switched on by a call
    // of its own.
    unit.transform().SetParent(nullptr);
    EXPECT_TRUE(part.activeInHierarchy());
    EXPECT_EQ(updatesOfAFrame(), (std::vector<std::string>{"u:update", "p:update"}));
}

TEST_F(SceneTest, ActivationInsideABatchCreatesComponentsWhenItCloses) {
    GameObject& pooled = scene.CreateObject("pooled");
    pooled.SetActive(false);
    AddProbe(pooled, "p");  // registered outside any batch, not created while inactive
    {
        Scene::Batch batch(scene);  // e.g. a template that takes an object from a pool
        pooled.SetActive(true);
        EXPECT_TRUE(journal.empty());
    }
    // Closing the batch runs both steps; no frame has passed.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:create", "p:enable"}));
}

}  // namespace
