#pragma once

#include <string>

namespace engine {

// A label as the last frame showed it, measured in screen pixels by a backend that draws. The
// automation runner's check-text holds these figures against its readability rules.
struct DrawnText {
    std::string name;  // the label's object
    std::string text;  // as shown, markup removed
    // The share of its ink (glyph pixels at least half covered) that is on the screen and not
    // painted over by what is drawn after it; 0 for a label drawn nowhere.
    float visibleShare = 0;
    float fontPixels = 0;  // the font size it is drawn at
    float capHeight = 0;   // from the baseline to the top of a capital H
    // Contrast ratio (1 to 21) between the text's colour and what is drawn behind it, met by
    // nine tenths of its visible ink.
    float contrast = 21;
    // How far its ink reaches past its box (its rect, within the picture its parent draws),
    // the largest of the four sides; 0 or less inside.
    float overflow = 0;
};

}  // namespace engine
