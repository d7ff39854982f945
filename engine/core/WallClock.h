#pragma once

#include <cstdint>

namespace engine {

// The calendar clock, for waits that go on while the game is closed (a daily free chest). It reads
// whole seconds since 2024-01-01 00:00 UTC, so a time saved as an int lasts for decades.
//
// By default it follows the frame clock from a fixed moment (Time::unscaledTime seconds after
// kFixedStart), so a headless or scripted run, and every test, repeats exactly; the player's window
// switches it to the system clock.
class WallClock {
  public:
    static constexpr std::int64_t kFixedStart = 100'000'000;

    static std::int64_t Now();
    static void UseSystemClock();
    // Follows the frame clock, reading `start` at unscaled time 0.
    static void FollowFrames(std::int64_t start = kFixedStart);

  private:
    static inline bool system_ = false;
    static inline std::int64_t start_ = kFixedStart;
};

}  // namespace engine
