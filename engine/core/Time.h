#pragma once

#include <cstdint>

namespace engine {

// The frame clock. Scaled in exactly one place (Advance); everything that runs on game time
// reads deltaTime or time, anything that must ignore the time scale reads the unscaled values.
class Time {
  public:
    static float deltaTime() { return delta_; }
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static float timeScale() { return scale_; }
    static void setTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
    static std::uint64_t frameCount() { return frames_; }

    // Called by the frame loop at the start of every frame with the real frame duration.
    static void Advance(float unscaledDelta) {
        unscaledDelta_ = unscaledDelta;
        delta_ = unscaledDelta * scale_;
        time_ += delta_;
        unscaledTime_ += unscaledDelta;
        ++frames_;
    }
    // Back to a fresh program's clock; the frame loop does this when it is created.
    static void Reset() {
        delta_ = unscaledDelta_ = 0;
        time_ = unscaledTime_ = 0;
        scale_ = 1;
        frames_ = 0;
    }

  private:
    static inline float delta_ = 0;
    static inline float unscaledDelta_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float scale_ = 1;
    static inline std::uint64_t frames_ = 0;
};

}  // namespace engine
