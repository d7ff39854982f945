/*
 * Checks measured labels against the readability limits and words the results, keeping no state
 * between calls. Pixel figures are first scaled to the reference height, while contrast and
 * visible share are compared as they come. A label's broken rules are joined into one line, and a
 * label that breaks none adds nothing.
 */
#include "engine/automation/TextCheck.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

std::string OneDecimal(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

// The label's text on one line, cut short when long.
std::string Shown(const std::string& text) {
    constexpr std::size_t kLongest = 40;
    std::string shown;
    for (char c : text) shown += c == '\n' ? std::string(" / ") : std::string(1, c);
    if (shown.size() > kLongest) {
        // shown[cut] is the first byte dropped; while it is a UTF-8 continuation byte the cut
        // moves back, so no character is split.
        std::size_t cut = kLongest;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut) + "...";
    }
    return shown;
}

}  // namespace

std::vector<std::string> TextProblems(const std::vector<DrawnText>& texts, float screenHeight) {
    std::vector<std::string> problems;
    // Written as a negation so that NaN is turned away along with zero and negative heights,
    // before the division.
    if (!(screenHeight > 0)) return problems;
    // On a 1920-pixel-high screen this is 0.5, so capitals 24 px high count as 12 and break the 14
    // px minimum.
    const float toReference = TextRules::kScreenHeight / screenHeight;
    for (const DrawnText& text : texts) {
        if (text.visibleShare < TextRules::kMinVisibleShare) continue;
        std::string broken;
        auto add = [&](const std::string& rule) {
            broken += (broken.empty() ? "" : "; ") + rule;
        };
        const float capHeight = text.capHeight * toReference;
        if (capHeight < TextRules::kMinCapHeight)
            add("cap height " + OneDecimal(capHeight) + " px, under " +
                OneDecimal(TextRules::kMinCapHeight));
        const bool large = text.fontPixels * toReference >= TextRules::kLargeFontPixels;
        const float minContrast = large ? TextRules::kMinLargeContrast : TextRules::kMinContrast;
        if (text.contrast < minContrast)
            add("contrast " + OneDecimal(text.contrast) + ":1, under " + OneDecimal(minContrast) +
                ":1");
        const float overflow = text.overflow * toReference;
        if (overflow > TextRules::kMaxOverflow)
            add("leaves its box by " + OneDecimal(overflow) + " px");
        // Only shares from 0.5 up to 0.98 get here; 0.9 reads as "10 % covered".
        if (text.visibleShare < TextRules::kWhollyVisibleShare)
            add(std::to_string(static_cast<int>(std::lround((1 - text.visibleShare) * 100))) +
                " % covered by what is drawn over it");
        if (!broken.empty()) problems.push_back(text.name + " \"" + Shown(text.text) + "\": " + broken);
    }
    return problems;
}

}  // namespace engine
