/*
 * Reads calendar seconds either from the system clock or from a start value plus the frame clock,
 * whichever mode was chosen last.
 */
#include "engine/core/WallClock.h"

#include <chrono>

#include "engine/core/Time.h"

namespace engine {

namespace {
// 2024-01-01 00:00:00 UTC in Unix seconds.
constexpr std::int64_t kEpochUnixSeconds = 1'704'067'200;
}  // namespace

std::int64_t WallClock::Now() {
    // The cast drops the fraction: at unscaled time 2.9 the clock reads start_ + 2.
    if (!system_) return start_ + static_cast<std::int64_t>(Time::unscaledTime());
    const auto unix = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return unix.count() - kEpochUnixSeconds;
}

void WallClock::UseSystemClock() {
    system_ = true;
}

void WallClock::FollowFrames(std::int64_t start) {
    system_ = false;
    start_ = start;
}

}  // namespace engine
