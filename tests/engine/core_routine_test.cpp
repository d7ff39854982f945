/*
 * Checks coroutines that run on a component: when their waits end, what stops them and what is
 * refused. The fixture keeps one host object, and the tests advance it in whole frames of 0.1 s,
 * so a delay ends in the first frame that reaches it. The routines come from lambdas that capture
 * by reference, so each lambda is kept in a named local: a running coroutine still reads its
 * captures through it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

// Adds nothing of its own: starting and stopping routines and scheduling calls are inherited.
struct Host : Component {};

struct RoutineTest : ::testing::Test {
    Runtime runtime;
    GameObject& object = runtime.scene().CreateObject("host");
    Host& host = object.AddComponent<Host>();
    std::vector<std::uint64_t> resumedOnFrame;

    void Frames(int n) { runtime.StepFrames(n, kDt); }
};

TEST_F(RoutineTest, WaitsCountGameTimeFramesAndConditions) {
    bool flag = false;
    auto routine = [&]() -> Routine {
        resumedOnFrame.push_back(Time::frameCount());  // runs at once, up to the first wait
        co_await WaitSeconds(0.3);
        resumedOnFrame.push_back(Time::frameCount());
        co_await WaitFrames(2);
        resumedOnFrame.push_back(Time::frameCount());
        co_await WaitUntil([&] { return flag; });
        resumedOnFrame.push_back(Time::frameCount());
        co_await NextFrame();
        resumedOnFrame.push_back(Time::frameCount());
    };
    host.StartRoutine(routine());
    Frames(10);
    flag = true;
    Frames(3);
    // Started on frame 0; 0.3 s is three frames, so 3; two more make 5. The flag is set after
    // frame 10 and first seen on 11, and the next frame is 12.
    EXPECT_EQ(resumedOnFrame, (std::vector<std::uint64_t>{0, 3, 5, 11, 12}));
}

TEST_F(RoutineTest, TimeScaleStretchesWaits) {
    // Each frame now brings only 0.05 s of game time, so a wait of 0.5 s takes ten frames instead
    // of five.
    Time::setTimeScale(0.5f);
    bool done = false;
    auto routine = [&]() -> Routine {
        co_await WaitSeconds(0.5);
        done = true;
    };
    host.StartRoutine(routine());
    Frames(9);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationAndDestruction) {
    int ticks = 0;
    auto forever = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    host.StartRoutine(forever());
    Frames(2);
    // One tick at the start, which runs at once, and one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    object.SetActive(false);
    Frames(2);
    EXPECT_EQ(ticks, 3);
    object.SetActive(true);  // reactivation does not bring a stopped routine back
    Frames(1);
    EXPECT_EQ(ticks, 3);

    host.StartRoutine(forever());
    Destroy(object);
    Frames(3);
    EXPECT_EQ(ticks, 5);  // once at start, once in the frame of the destruction
}

TEST_F(RoutineTest, StopFromInsideAndScheduledCalls) {
    int steps = 0;
    RoutineId id = 0;
    auto selfStopping = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            // Holds the real id by now: the routine first waits a frame, and StartRoutine has
            // returned by then.
            if (++steps == 2) host.StopRoutine(id);
        }
    };
    id = host.StartRoutine(selfStopping());
    Frames(5);
    EXPECT_EQ(steps, 2);

    std::vector<int> order;
    // Scheduled in the reverse of their due times. The call for 0.05 s runs in the first frame,
    // the one for 0.25 s in the third.
    host.ScheduleCall(0.25, [&] { order.push_back(2); });
    host.ScheduleCall(0.05, [&] { order.push_back(1); });
    Frames(2);
    EXPECT_EQ(order, (std::vector<int>{1}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, StartingOnInactiveObjectIsRefusedAndFailuresAreLogged) {
    LogCapture log;
    object.SetActive(false);
    auto never = []() -> Routine { co_return; };
    // A refused start returns 0 and logs one line.
    EXPECT_EQ(host.StartRoutine(never()), 0u);
    EXPECT_EQ(log.Lines().size(), 1u);
    object.SetActive(true);

    auto throwing = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    host.StartRoutine(throwing());
    // The exception does not reach the caller of the frames; it ends as a log line.
    Frames(2);
    EXPECT_TRUE(log.Contains("A routine failed: boom"));
}

}  // namespace

namespace {

TEST_F(RoutineTest, NoRoutineOutlivesItsOwnerOrItsOwnStop) {
    struct LateStarter : Component {
        int* ran = nullptr;
        void OnDestroy() override {
            ScheduleCall(0.1, [ran = ran] { ++*ran; });  // refused: the owner is going
        }
    };
    int ran = 0;
    GameObject& dying = runtime.scene().CreateObject("dying");
    dying.AddComponent<LateStarter>().ran = &ran;
    Destroy(dying);

    // A condition that stops its own routine while it is being checked.
    RoutineId id = 0;
    int checks = 0;
    auto waiting = [&]() -> Routine {
        // Returning true would normally resume the routine, but the stop made during the check has
        // to win.
        co_await WaitUntil([&] {
            ++checks;
            host.StopRoutine(id);
            return true;
        });
        ADD_FAILURE() << "resumed after being stopped";
    };
    id = host.StartRoutine(waiting());
    Frames(3);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(checks, 1);
}

}  // namespace
