/*
 * Checks the tween engine by stepping a scene runtime through fixed slices of game time and
 * comparing tweened values, callback counts and handle states after each slice. The fixture owns
 * the runtime and one target object; a test starts tweens or sequences, steps frames, then reads
 * back the locals and transforms they write to. Creation order matters where callbacks kill other
 * tweens, because tweens added earlier run earlier in a frame. Handles may be used after their
 * tween has ended, and several tests depend on that.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

using namespace engine;

namespace {

// A 0.2 s tween spans two of these frames: a linear one from 0 to 1 shows 0.5 after the first and
// 1 after the second. The expected values below count frames on that basis.
constexpr float kDt = 0.1f;

// The members build on one another in declaration order: `scene` comes from `runtime`, `object`
// from `scene`, `transform` from `object`. Reordering them would bind a reference through a member
// that is not yet constructed.
struct TweenTest : ::testing::Test {
    Runtime runtime;
    Scene& scene = runtime.scene();
    GameObject& object = scene.CreateObject("target");
    Transform& transform = object.transform();
    std::vector<std::string> events;

    void Frames(int n) { runtime.StepFrames(n, kDt); }
    // The closure keeps its own copy of the name, so it can fire long after this call and more
    // than once; it also holds `this`, so it must not run after the fixture is gone.
    auto Record(std::string event) {
        return [this, event] { events.push_back(event); };
    }
    // A linear float tween of `value`, owned by `owner` (the fixture's object by default).
    Tween Value(float& value, float end, float duration, GameObject* owner = nullptr) {
        // Both lambdas refer to `value` itself, so the variable has to live for as long as the
        // tween may step. Passing a getter instead of a number lets the tween read its start when
        // it begins, which may be after a delay.
        return TweenValue(
                   owner ? *owner : object, [&value] { return value; },
                   [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

TEST(EaseTest, CurvesRunFromZeroToOneThroughTheirShapes) {
    // Walks the enum by its integer values with InOutBounce as the upper bound; an ease placed
    // after it would not be visited.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        // The ends are compared exactly. An exponential curve such as 2^(10(t-1)) gives about
        // 0.001 at t = 0, not 0, so the ends need handling of their own.
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0), 0);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1), 1);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), -3), 0);  // clamped
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 7), 1);
    }
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The values follow from the curve shapes: InQuad at 0.5 is 0.5 * 0.5 = 0.25 and OutQuad
    // mirrors it to 0.75. The InOut curves squeeze the In curve into the first half, so
    // InOutBounce at 0.25 is half of InBounce at 0.5: 0.234375 / 2 = 0.1171875. The Back and
    // Elastic rows leave the range 0 to 1 on purpose.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.292893f},
        {Ease::OutSine, 0.5f, 0.707107f},
        {Ease::InOutSine, 0.25f, 0.146447f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST_F(TweenTest, EveryKindReachesItsExactEndAfterItsDuration) {
    GameObject& axes = scene.CreateObject("axes");
    GameObject& scaled = scene.CreateObject("scaled");
    GameObject& shaken = scene.CreateObject("shaken");
    transform.setPosition({0.1f, 0.2f, 0.3f});
    axes.transform().setPosition({0.1f, 0.2f, 0.3f});
    const Quat tilt = Quat::Euler(10, 20, 30);
    shaken.transform().setLocalRotation(tilt);
    float f = 0.1f;
    int i = 3;
    Vec2 v2{0.1f, 0.2f};
    Vec3 v3{0.1f, 0.2f, 0.3f};
    Color color = Color::Hex(0x336699);
    const Color endColor{0.7f, 0.1f, 0.3f, 0.5f};

    // Each tween lasts 0.2 s (two frames) with the default easing.
    struct Case {
        const char* name;
        std::function<bool()> atEnd;
    };
    // `transform` moves on all axes with one tween, while `axes` gets three tweens on one
    // transform; each of those must leave the other two coordinates alone or the combined end is
    // missed.
    MoveTo(transform, {0.7f, -0.3f, 0.9f}, 0.2f);
    MoveX(axes.transform(), 0.7f, 0.2f);
    MoveY(axes.transform(), -0.3f, 0.2f);
    MoveZ(axes.transform(), 0.9f, 0.2f);
    ScaleTo(scaled.transform(), {2, 0.3f, 1}, 0.2f);
    ShakeRotation(shaken.transform(), 0.2f, {30, 30, 30});
    TweenValue(
        object, [&] { return f; }, [&](float v) { f = v; }, 0.7f, 0.2f);
    TweenValue(
        object, [&] { return i; }, [&](int v) { i = v; }, 10, 0.2f);
    TweenValue(
        object, [&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{0.3f, -0.7f}, 0.2f);
    TweenValue(
        object, [&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{0.3f, -0.7f, 0.9f}, 0.2f);
    TweenValue(
        object, [&] { return color; }, [&](Color c) { color = c; }, endColor, 0.2f);
    // The conditions are stored as functions because the same list is evaluated twice, expecting
    // false after one frame and true after two.
    const Case cases[] = {
        {"MoveTo",
         [&] {
             return transform.position() == Vec3{0.7f, -0.3f, 0.9f};
         }},
        {"MoveX/Y/Z",
         [&] {
             return axes.transform().position() == Vec3{0.7f, -0.3f, 0.9f};
         }},
        {"ScaleTo",
         [&] {
             return scaled.transform().localScale() == Vec3{2, 0.3f, 1};
         }},
        {"ShakeRotation",
         [&] {
             Quat q = shaken.transform().localRotation();
             // Compares component by component, so a quaternion with all signs flipped would fail
             // although it describes the same rotation.
             return q.x == tilt.x && q.y == tilt.y && q.z == tilt.z && q.w == tilt.w;
         }},
        {"float", [&] { return f == 0.7f; }},
        {"int", [&] { return i == 10; }},
        {"Vec2",
         [&] {
             return v2 == Vec2{0.3f, -0.7f};
         }},
        {"Vec3",
         [&] {
             return v3 == Vec3{0.3f, -0.7f, 0.9f};
         }},
        {"Color", [&] { return color == endColor; }},
    };

    float instant = 0;
    bool instantDone = false;
    Value(instant, 5, 0).OnComplete([&] { instantDone = true; });

    Frames(1);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, which puts the value at 0.1 + 0.45 = 0.55.
    EXPECT_FLOAT_EQ(f, 0.1f + 0.6f * 0.75f);  // OutQuad when no easing is set
    EXPECT_EQ(instant, 5);                    // a zero-length tween ends on its first frame
    EXPECT_TRUE(instantDone);
    // A quarter of each eased distance is still to go here. The int, on its way from 3 to 10, is
    // at about 8.25, so rounding cannot bring it to its end early.
    for (const Case& c : cases) EXPECT_FALSE(c.atEnd()) << c.name << " ended early";
    Frames(1);
    for (const Case& c : cases) EXPECT_TRUE(c.atEnd()) << c.name << " missed its end";
}

TEST_F(TweenTest, RunsOnGameTimeAndReadsItsStartAfterTheDelay) {
    int updates = 0;
    MoveX(transform, 10, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
    Frames(1);
    EXPECT_EQ(transform.position().x, 0);
    EXPECT_EQ(updates, 0);
    transform.setPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    Frames(1);
    EXPECT_FLOAT_EQ(transform.position().x, 4);
    // The delay used up the first two frames, so this is half of the 0.2 s run: 4 + (10 - 4) * 0.5
    // = 7. Had the start been read when the tween was created, the result would be 5.
    Frames(1);
    EXPECT_FLOAT_EQ(transform.position().x, 7);
    Frames(1);
    EXPECT_EQ(transform.position().x, 10);
    // The frame that ends the delay already counts as an update, at zero progress; the two frames
    // of movement make it three.
    EXPECT_EQ(updates, 3);

    // Half speed: 0.3 s of game time takes six frames of 0.1 s.
    Time::setTimeScale(0.5f);
    float value = 0;
    bool done = false;
    Value(value, 1, 0.3f).OnComplete([&] { done = true; });
    // Five frames at half speed give 0.25 s of the 0.3 s needed.
    Frames(5);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, YoyoLegsGoBackAndForthAndReportEachStep) {
    float value = 0;
    int steps = 0, completions = 0;
    Value(value, 1, 0.2f)
        .SetLoops(4, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    std::vector<float> values;
    std::vector<int> stepCounts;
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1);
        values.push_back(value);
        stepCounts.push_back(steps);
    }
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0, 0, 0}));
    // A step is reported in the frame that ends the leg, so the count rises at indices 1, 3, 5 and
    // 7. Four legs of two frames end at index 7, and the last two frames show that nothing follows
    // the completion.
    EXPECT_EQ(stepCounts, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 4}));
    EXPECT_EQ(completions, 1);

    // One large frame still reports every leg, then completes; an odd count ends at the end.
    float other = 0;
    Value(other, 1, 0.2f)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete(Record("step"))
        .OnComplete(Record("complete"));
    runtime.Step(5.0f);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"step", "step", "step", "complete"}));
}

TEST_F(TweenTest, RestartLoopsBeginEachLegFromTheStartAndEndlessOnesNeverComplete) {
    float value = 0;
    int steps = 0, completions = 0;
    Value(value, 1, 0.2f).SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completions;
    });
    std::vector<float> values;
    for (int frame = 0; frame < 7; ++frame) {
        Frames(1);
        values.push_back(value);
    }
    // A frame that lands on the end of a leg shows 1, not the 0 the next leg starts from; the jump
    // back is first seen in the following 0.5.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1, 0.5f, 1, 0.5f, 1, 1}));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);

    float endless = 0;
    steps = completions = 0;
    Tween forever =
        Value(endless, 1, 0.2f).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completions;
        });
    // 51 frames are 5.1 s: 25 whole legs of 0.2 s and half of the next one, hence 25 steps and a
    // value of 0.5.
    Frames(51);
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(endless, 0.5f);
    forever.Kill(true);  // ends the current leg, then completes
    EXPECT_EQ(endless, 1);
    EXPECT_EQ(steps, 26);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    int completions = 0;
    Tween move = MoveX(transform, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frames(2);
    move.Kill();
    EXPECT_FALSE(move.IsActive());
    Frames(3);
    EXPECT_FLOAT_EQ(transform.position().x, 2);
    EXPECT_EQ(completions, 0);

    Tween finish = MoveX(transform, 10, 1).OnComplete([&] { ++completions; });
    finish.Kill(true);  // before it ever moved: reads its start, jumps to the end
    EXPECT_EQ(transform.position().x, 10);
    EXPECT_EQ(completions, 1);
    finish.Kill(true);  // a stale handle does nothing
    EXPECT_EQ(completions, 1);

    // KillTweensOf stops the target's tweens and sequences only.
    GameObject& other = scene.CreateObject("other");
    float a = 0, b = 0, c = 0;
    Value(a, 1, 1).OnComplete([&] { ++completions; });
    // The handle is a temporary; the sequence runs on without it. Its item moves `b` on behalf of
    // `other`, but the sequence itself belongs to `object`.
    Sequence(object).Append(Value(b, 1, 1, &other));
    Tween untouched = Value(c, 1, 1, &other);
    // Counts the tween of `a` and the sequence. The sequence's item is not counted separately, yet
    // completing the sequence carries `b` to its end. `completions` rises by one, from the
    // callback on `a`.
    EXPECT_EQ(KillTweensOf(object, true), 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(completions, 2);
    Frames(1);
    EXPECT_TRUE(untouched.IsActive());
    EXPECT_FLOAT_EQ(c, 0.1f);
    // A kill takes effect at once, so the second call finds nothing although no frame has passed
    // in between.
    EXPECT_EQ(KillTweensOf(other), 1);
    EXPECT_EQ(KillTweensOf(other), 0);

    // A slot freed by an ended tween is reused; the old handle must not reach the new tween.
    Tween old = Value(a, 0, 1);
    old.Kill();
    // Lets a frame pass between the kill and the next tween, so that the slot can be handed out
    // again.
    Frames(1);
    Tween fresh = Value(b, 0, 1);
    old.Kill();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
}

// IsTweening tells whether a target has a tween running: through its delay, until it completes
// or is killed, and never for another target's.
TEST_F(TweenTest, IsTweeningHoldsFromTheStartThroughTheDelayToTheEnd) {
    GameObject& other = scene.CreateObject("other");
    EXPECT_FALSE(IsTweening(object));
    MoveX(transform, 10, 0.3f).SetDelay(0.2f);
    EXPECT_TRUE(IsTweening(object));
    EXPECT_FALSE(IsTweening(other));
    // Delay and duration add up to 0.5 s, or five frames; after four the tween is still on its
    // way.
    Frames(4);
    EXPECT_TRUE(IsTweening(object));
    Frames(1);
    EXPECT_FALSE(IsTweening(object));
    MoveX(transform, 0, 1);
    KillTweensOf(object);
    EXPECT_FALSE(IsTweening(object));
}

// Slots, their tweener memory and the callbacks are reused; nothing of an ended tween may reach
// the next one in its slot, and what a callback holds is let go when its tween ends.
TEST_F(TweenTest, ReusedSlotsCarryNothingOverFromTheirLastTween) {
    // The callback takes over the single strong reference, so the weak pointer expires exactly
    // when the callback's captures are destroyed.
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    std::array<int, 16> big{};  // too big to be kept inside the callback
    float a = 0;
    int fired = 0;
    Value(a, 1, 0.1f).OnComplete([held = std::move(held), big, &fired] { fired += 1 + big[0]; });
    Frames(2);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(watch.expired());

    // The freed slot now holds a tween of another value type, with no callback of its own.
    Tween scale = ScaleTo(transform, {2, 2, 2}, 0.1f).SetEase(Ease::Linear);
    scale.OnComplete(std::function<void()>{});  // an empty function is no callback
    Frames(2);
    // Had the callback of the slot's last tween survived, this completion would have raised the
    // count to 2.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(transform.localScale().x, 2);

    // A tweener handed over from the heap in a slot that held one built in place, and back.
    struct Count final : Tweener {
        int* applied;
        explicit Count(int* a) : applied(a) {}
        void Begin() override {}
        void Apply(float) override { ++*applied; }
    };
    int applied = 0;
    scene.Service<TweenRunner>().Add(object, std::make_unique<Count>(&applied), 0.1f);
    Frames(2);
    // The 0.1 s run fits in one frame, so Apply comes once, and the second frame adds nothing.
    EXPECT_EQ(applied, 1);
    Value(a, 3, 0.1f).OnComplete([&] { ++fired; });
    Frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(applied, 1);
}

TEST_F(TweenTest, SequencePlaysItemsInOrderAndHandsOnUnusedTime) {
    auto build = [&](GameObject& owner, const std::string& tag) {
        Transform& t = owner.transform();
        Sequence(owner)
            .Append(MoveX(t, 1, 0.2f).SetEase(Ease::Linear).OnComplete(Record(tag + "first")))
            .AppendCallback(Record(tag + "callback"))
            .AppendInterval(0.1f)
            .Append(MoveX(t, 3, 0.2f).SetEase(Ease::Linear).OnComplete(Record(tag + "second")))
            .OnComplete(Record(tag + "sequence"));
    };
    build(object, "");
    // The whole sequence takes 0.2 + 0.1 + 0.2 = 0.5 s. This step finishes the first move, fires
    // the callback, which takes no time, and leaves 0.05 s of the interval to go.
    runtime.Step(0.25f);
    EXPECT_EQ(transform.position().x, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "callback"}));
    runtime.Step(0.15f);  // 0.05 s left from the first tween, the interval, half the second
    // The second move reads its start, 1, when its turn comes; halfway to 3 it is at 2.
    EXPECT_FLOAT_EQ(transform.position().x, 2);
    runtime.Step(0.1f);
    EXPECT_EQ(transform.position().x, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "callback", "second", "sequence"}));

    // One frame longer than the whole sequence still plays every item, in order.
    events.clear();
    GameObject& jumper = scene.CreateObject("jumper");
    build(jumper, "big ");
    runtime.Step(10);
    EXPECT_EQ(jumper.transform().position().x, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"big first", "big callback", "big second",
                                                "big sequence"}));

    // A tween that is already running cannot be taken into a sequence.
    LogCapture log;
    float value = 0;
    Tween running = Value(value, 1, 1);
    Frames(1);
    Sequence late(object);
    late.Append(running);
    EXPECT_TRUE(
        log.Contains("A tween that has started, ended or joined another sequence cannot be "
                     "added to a sequence"));
    Frames(1);
    // The refused tween goes on by itself: two frames of a one-second run give 0.2. If the
    // sequence had taken it as well, it could have been advanced twice a frame.
    EXPECT_FLOAT_EQ(value, 0.2f);
}

TEST_F(TweenTest, SequenceLoopsRestartOrPlayBackwards) {
    int calls = 0, legs = 0, completions = 0;
    Sequence(object)
        .Append(MoveX(transform, 1, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(MoveX(transform, 3, 0.2f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++legs; })
        .OnComplete([&] { ++completions; });
    std::vector<float> xs;
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        xs.push_back(transform.position().x);
    }
    // The forward leg takes four frames, 0 to 1 and then 1 to 3. The backward leg retraces the
    // items in reverse order, each between the same two values as before.
    EXPECT_EQ(xs, (std::vector<float>{0.5f, 1, 2, 3, 2, 1, 0.5f, 0}));
    EXPECT_EQ(calls, 1);  // inner callbacks fire on forward legs only
    EXPECT_EQ(legs, 2);
    EXPECT_EQ(completions, 1);

    GameObject& looper = scene.CreateObject("looper");
    calls = 0;
    Sequence(looper)
        .Append(MoveX(looper.transform(), 1, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(2);
    Frames(2);
    EXPECT_EQ(looper.transform().position().x, 1);
    EXPECT_EQ(calls, 1);
    Frames(1);  // restarted from the start
    // The second pass runs from 0 again. Had the item re-read its start, it would go from 1 to 1
    // and show no movement.
    EXPECT_FLOAT_EQ(looper.transform().position().x, 0.5f);
    Frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, DestroyedTargetsEndSilently) {
    int calls = 0;
    auto count = [&] { ++calls; };
    // `count` serves as both OnUpdate and OnComplete here, so a completion caused by the
    // destruction would show in `calls` as well.
    Tween move = MoveX(transform, 10, 1).OnUpdate(count).OnComplete(count);

    // The owner of a sequence takes its items with it; a destroyed item target skips that item.
    GameObject& owner = scene.CreateObject("owner");
    GameObject& mover = scene.CreateObject("mover");
    Sequence owned(owner);
    owned.Append(MoveX(mover.transform(), 5, 1)).AppendCallback(count).OnComplete(count);

    GameObject& host = scene.CreateObject("host");
    GameObject& victim = scene.CreateObject("victim");
    bool hostCallback = false, hostDone = false;
    Sequence(host)
        .Append(MoveX(victim.transform(), 5, 0.5f).OnUpdate(count).OnComplete(count))
        .AppendCallback([&] { hostCallback = true; })
        .OnComplete([&] { hostDone = true; });

    Frames(1);
    EXPECT_EQ(calls, 2);  // the two OnUpdates
    Destroy(object);
    Destroy(owner);
    Destroy(victim);
    Frames(1);  // destroyed objects still take part in the frame of their destruction
    EXPECT_EQ(calls, 4);
    // `mover` itself stays alive, so its position tells whether the item really stopped with the
    // sequence's owner; the 20 frames that follow outlast its one-second move.
    const float moverX = mover.transform().position().x;
    Frames(20);
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(owned.IsActive());
    EXPECT_EQ(mover.transform().position().x, moverX);
    // The item of the destroyed `victim` is passed over, and the sequence still reaches its
    // callback and its completion.
    EXPECT_TRUE(hostCallback);
    EXPECT_TRUE(hostDone);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    float a = 0, b = 0, c = 0, self = 0, completer = 0, spawned = 0;
    int updates = 0, completions = 0;

    // The handles are declared first and captured by reference, because the callbacks need them
    // before the tweens exist. The callbacks run when a frame is stepped, by which time the
    // handles are filled in.
    Tween tweenB, tweenC;
    Value(a, 1, 0.1f).OnComplete([&] {
        tweenB.Kill();      // runs later in this frame: must not move
        tweenC.Kill(true);  // jumps to its end now
        Value(spawned, 1, 0.2f);
    });
    tweenB = Value(b, 1, 1);
    tweenC = Value(c, 1, 1).OnComplete([&] { ++completions; });

    Tween selfKill;
    // The value is written before OnUpdate runs, so the kill leaves `self` at 0.1 and stops what
    // would follow.
    selfKill = Value(self, 1, 1).OnUpdate([&] {
        ++updates;
        selfKill.Kill();
    });
    Tween selfComplete;
    selfComplete =
        Value(completer, 1, 1).OnUpdate([&] { selfComplete.Kill(true); }).OnComplete([&] {
            ++completions;
        });

    Sequence stopper(object);
    // The callback ends its own sequence, so the move behind it must not start; x is still 0 at
    // the end.
    stopper.AppendCallback([&] { stopper.Kill(); }).Append(MoveX(transform, 9, 0.1f));

    Frames(1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(spawned, 0);  // added during the tween phase: starts next frame
    EXPECT_EQ(updates, 1);
    EXPECT_FLOAT_EQ(self, 0.1f);
    EXPECT_EQ(completer, 1);
    EXPECT_EQ(completions, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(spawned, 0.5f);
    // Brings the total to twelve frames, or 1.2 s, past the end of the one-second tweens; one that
    // had survived its kill would show by now.
    Frames(10);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(transform.position().x, 0);
}

TEST_F(TweenTest, ShakeSwingsAroundTheStartAndEndsExactlyOnIt) {
    // Measures the turn about z relative to `start`, in the range -180 to 180: an angle of 350
    // counts as -10. Without that, a small swing to the negative side would look like a huge one.
    auto deviation = [](const Transform& t, Quat start) {
        Vec3 e = (start.Inverse() * t.localRotation()).EulerAngles();
        float z = e.z > 180 ? e.z - 360 : e.z;
        return z;
    };
    const Quat start = Quat::Euler(0, 0, 30);
    transform.setLocalRotation(start);
    ShakeRotation(transform, 1, {0, 0, 20}, 10, 0);

    // With a delay the shake swings around the rotation it finds when it starts.
    GameObject& late = scene.CreateObject("late");
    ShakeRotation(late.transform(), 0.5f, {0, 0, 45}, 8, 90, false).SetDelay(0.2f);
    Frames(1);
    const Quat lateStart = Quat::Euler(0, 0, -70);
    late.transform().setLocalRotation(lateStart);

    float largest = 0;
    // With the frame before the loop and the one after it, the first shake gets its full second;
    // the late one ends within the loop, at 0.7 s.
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        largest = std::max(largest, std::fabs(deviation(transform, start)));
        EXPECT_LE(std::fabs(deviation(late.transform(), lateStart)), 45.001f);
    }
    // The lower bound proves that the object moves at all; the upper one is the strength of 20
    // plus room for rounding in the Euler angles.
    EXPECT_GT(largest, 5);
    EXPECT_LE(largest, 20.001f);
    Frames(1);
    auto same = [](Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    EXPECT_TRUE(same(transform.localRotation(), start));
    EXPECT_TRUE(same(late.transform().localRotation(), lateStart));
}

TEST_F(TweenTest, HandlesOutliveTheirScene) {
    Tween move = MoveX(transform, 5, 1);
    Sequence sequence(object);
    runtime.Register("next", [](Scene&) {});
    // From here on the fixture's `scene`, `object` and `transform` refer to the scene that was
    // left, so the rest uses the handles alone.
    runtime.OpenScene("next");
    EXPECT_FALSE(move.IsActive());
    // Setters on an ended handle still return one to chain on, and neither they nor Kill have any
    // effect.
    move.SetEase(Ease::Linear).Kill(true);
    sequence.AppendInterval(1).Kill(true);
    EXPECT_FALSE(sequence.IsActive());
}

}  // namespace
