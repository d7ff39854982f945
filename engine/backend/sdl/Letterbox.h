#pragma once

#include "engine/core/Math.h"

namespace engine {

// Where the portrait game screen sits inside a window, in the renderer's output pixels (origin
// top-left, y down). The game is laid out for a 9:16 screen; any other window shape gets bars.
struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;

    // The largest 9:16 rectangle centred in an output of the given size.
    static Letterbox Fit(int outputWidth, int outputHeight);

    // An output pixel (top-left origin) as a game screen pixel (bottom-left origin, y up).
    // Points on the bars map outside the screen, as a pointer there would.
    Vec2 ToScreen(Vec2 outputPixel) const {
        return {outputPixel.x - x, static_cast<float>(height) - (outputPixel.y - y)};
    }
};

}  // namespace engine
