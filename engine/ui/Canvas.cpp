/*
 * Converts between screen pixels and the fixed reference area; every conversion takes its scale
 * and offset from Fit, computed anew from the current screen size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
struct ScreenFit {
    float scale;
    Vec2 offset;  // screen pixels of the letterbox bar on the left and at the bottom
};

ScreenFit Fit() {
    float scale = std::min(Screen::width() / Canvas::kReferenceWidth,
                           Screen::height() / Canvas::kReferenceHeight);
    // Catches an empty screen and NaN, and keeps the scale above zero for the division in
    // ScreenToReference.
    if (!(scale > 0)) return {1, {0, 0}};
    // A 1080 x 2400 screen gets scale 1 and offset (0, 240).
    return {scale,
            {(Screen::width() - Canvas::kReferenceWidth * scale) / 2,
             (Screen::height() - Canvas::kReferenceHeight * scale) / 2}};
}
}  // namespace

float Canvas::scaleFactor() {
    return Fit().scale;
}

Vec2 Canvas::ScreenToReference(Vec2 screenPixels) {
    ScreenFit fit = Fit();
    return (screenPixels - fit.offset) * (1 / fit.scale);
}

Vec2 Canvas::ReferenceToScreen(Vec2 referencePixels) {
    ScreenFit fit = Fit();
    return referencePixels * fit.scale + fit.offset;
}

Rect Canvas::ReferenceToScreen(Rect referenceRect) {
    ScreenFit fit = Fit();
    // Only the corner is shifted by the letterbox offset; width and height are just scaled.
    Vec2 corner = Vec2{referenceRect.x, referenceRect.y} * fit.scale + fit.offset;
    return {corner.x, corner.y, referenceRect.width * fit.scale, referenceRect.height * fit.scale};
}

void Canvas::OnCreate() {
    scene().Service<UiSystem>().AddCanvas(*this);
}

}  // namespace engine
