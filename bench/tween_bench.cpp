#include <vector>

#include "bench/Bench.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60;

// A frame of a scene whose only work is 10,000 endless position tweens, one per object. Once
// warm, a frame must allocate nothing.
static bench::Register moves("tween: running moves", [] {
    engine::Runtime runtime;
    for (int i = 0; i < kTweens; ++i) {
        engine::GameObject& object = runtime.scene().CreateObject("mover");
        engine::MoveTo(object.transform(), {static_cast<float>(i), 5, 0}, 1.5f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    bench::Measure("tween: frame with 10,000 running moves", 300, [&] { runtime.Step(kFrame); });
});

// The same through getter and setter, with a per-update callback on each tween.
static bench::Register values("tween: running values", [] {
    engine::Runtime runtime;
    engine::GameObject& owner = runtime.scene().CreateObject("owner");
    std::vector<float> slots(kTweens);
    long updates = 0;
    for (int i = 0; i < kTweens; ++i) {
        float* slot = &slots[static_cast<std::size_t>(i)];
        engine::TweenValue(
            owner, [slot] { return *slot; }, [slot](float v) { *slot = v; }, 1.0f, 0.7f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Restart)
            .OnUpdate([&updates] { ++updates; });
    }
    bench::Measure("tween: frame with 10,000 values and callbacks", 300,
                   [&] { runtime.Step(kFrame); });
});

// Churn: each frame starts 100 tweens that end within it, so slots are freed and reused.
static bench::Register churn("tween: churn", [] {
    engine::Runtime runtime;
    engine::GameObject& object = runtime.scene().CreateObject("pulse");
    bench::Measure("tween: frame starting and ending 100 tweens", 2000, [&] {
        for (int i = 0; i < 100; ++i) engine::ScaleTo(object.transform(), {2, 2, 1}, kFrame / 2);
        runtime.Step(kFrame);
    });
});

}  // namespace
