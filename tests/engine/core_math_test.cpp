#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

using namespace engine;

namespace {

// Every quarter of the turn, its folds and both ends, against the exact sine.
TEST(SinOfTurns, MatchesTheSineOverTheWholeTurn) {
    constexpr int kSteps = 100000;
    double worst = 0;
    for (int i = 0; i <= kSteps; ++i) {
        const float turns = static_cast<float>(i) / kSteps;
        const double exact = std::sin(2 * M_PI * static_cast<double>(turns));
        worst = std::max(worst, std::abs(SinOfTurns(turns) - exact));
    }
    EXPECT_LT(worst, 3e-7);
}

}  // namespace
