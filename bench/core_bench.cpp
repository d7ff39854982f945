/*
 * Registers a "core" benchmark group that times frame stepping, signal dispatch and object
 * pooling. Each case builds its fixture in its own block, outside the measured lambda, so
 * construction is not timed and no fixture is shared between cases. The frame cases pass a fixed
 * 1/60 s step.
 */
#include <vector>

#include "bench/Bench.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Runtime.h"

namespace {

using namespace engine;

struct Spinner : Component {
    float angle = 0;
    void OnUpdate() override { angle += Time::deltaTime(); }
};

struct Waiter : Component {
    void OnStart() override {
        // Keep this lambda free of captures: the closure dies when OnStart returns, while the
        // coroutine lives on and would read captures through a dangling pointer.
        auto loop = []() -> Routine {
            for (;;) {
                // At 1/60 s per step, 0.05 s spans about three steps.
                co_await WaitSeconds(0.05);
                co_await NextFrame();
            }
        };
        StartRoutine(loop());
    }
};

static bench::Register frames("core", [] {
    {
        Runtime runtime;
        for (int i = 0; i < 10000; ++i)
            runtime.scene().CreateObject("spinner").AddComponent<Spinner>();
        bench::Measure("frame: 10,000 objects with one component", 500,
                       [&] { runtime.Step(1.0f / 60); });
    }
    {
        Runtime runtime;
        for (int i = 0; i < 1000; ++i)
            runtime.scene().CreateObject("waiter").AddComponent<Waiter>();
        bench::Measure("frame: 1,000 objects waiting in routines", 500,
                       [&] { runtime.Step(1.0f / 60); });
    }
    {
        Signal<int> signal;
        std::vector<Subscription> subscriptions;
        long sum = 0;
        for (int i = 0; i < 1000; ++i)
            subscriptions.push_back(signal.Subscribe([&sum](int v) { sum += v; }));
        bench::Measure("signal: raise with 1,000 listeners", 5000, [&] { signal.Raise(1); });
    }
    {
        Runtime runtime;
        Scene& scene = runtime.scene();
        // Declared after runtime, so it is destroyed first, while the scene its callbacks use
        // still exists.
        ObjectPool<Ref<GameObject>> pool(
            {[&] { return Ref<GameObject>(scene.CreateObject("pooled")); },
             [](Ref<GameObject>& o) { o->SetActive(true); },
             [](Ref<GameObject>& o) { o->SetActive(false); },
             [](Ref<GameObject>& o) { Destroy(*o); }},
            true, 16, 64);
        bench::Measure("pool: get and release", 100000, [&] { pool.Release(pool.Get()); });
    }
});

}  // namespace
