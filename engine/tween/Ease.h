#pragma once

namespace engine {

// The standard easing curves. Every tween uses OutQuad unless told otherwise.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress at time `t` in [0, 1] (clamped): exactly 0 at 0 and exactly 1 at 1. Back and
// elastic curves leave [0, 1] in between.
float EaseValue(Ease ease, float t);

}  // namespace engine
