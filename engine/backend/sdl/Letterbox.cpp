#include "engine/backend/sdl/Letterbox.h"

#include <cmath>

namespace engine {

namespace {
constexpr int kAspectWidth = 9;
constexpr int kAspectHeight = 16;
}  // namespace

Letterbox Letterbox::Fit(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    Letterbox box;
    // Wider than 9:16: full height, bars left and right. Otherwise full width, bars above and
    // below.
    if (static_cast<long long>(outputWidth) * kAspectHeight >
        static_cast<long long>(outputHeight) * kAspectWidth) {
        box.height = outputHeight;
        box.width =
            static_cast<int>(std::lround(outputHeight * double(kAspectWidth) / kAspectHeight));
    } else {
        box.width = outputWidth;
        box.height =
            static_cast<int>(std::lround(outputWidth * double(kAspectHeight) / kAspectWidth));
    }
    box.x = (outputWidth - box.width) / 2;
    box.y = (outputHeight - box.height) / 2;
    return box;
}

}  // namespace engine
