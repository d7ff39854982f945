#pragma once

#include <string>
#include <vector>

#include "engine/backend/DrawnText.h"

namespace engine {

// The readability rules check-text holds every visible label to. Figures are in pixels of a
// 540 x 960 screen; those measured on another screen are scaled to it first.
struct TextRules {
    // From the baseline to the top of a capital.
    static constexpr float kMinCapHeight = 14;
    static constexpr float kMinContrast = 4.5f;
    // Text drawn at this font size or larger reads at a lower contrast.
    static constexpr float kLargeFontPixels = 24;
    static constexpr float kMinLargeContrast = 3;
    // Ink past the box by this much or less is antialiasing, not text.
    static constexpr float kMaxOverflow = 1;
    // A label showing less of its ink than this is covered (by a pop-up, a dimmed page) and
    // not read; one showing more, but not all of it, is partly hidden by what is drawn over it.
    static constexpr float kMinVisibleShare = 0.5f;
    static constexpr float kWhollyVisibleShare = 0.98f;
    static constexpr float kScreenHeight = 960;
};

// One line for every visible label of `texts` that breaks a rule, in their order:
//   NAME "TEXT": RULE FIGURE; RULE FIGURE
// with the rules "cap height 11.5 px, under 14.0", "contrast 2.1:1, under 4.5:1", "leaves its
// box by 6.0 px" and "12 % covered by what is drawn over it". `screenHeight` is the height, in pixels, of the screen they were measured on.
std::vector<std::string> TextProblems(const std::vector<DrawnText>& texts, float screenHeight);

}  // namespace engine
