/*
 * Slides the listed controls away on the throw's start signal and back on its end signal. Both
 * targets come from the rest positions recorded at start, not from where a control stands, so
 * interrupted slides do not add up to a drift.
 */
#include "Scripts/Hook/ThrowHud.h"

#include "Scripts/Hook/Hook.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void ThrowHud::OnCreate() {
    throwStarting_ = Hook::onThrowStarting.Subscribe([this] { Slide(true); });
    throwEnding_ = Hook::onThrowEnding.Subscribe([this] { Slide(false); });
}

void ThrowHud::OnStart() {
    // A missing control still gets an entry, so index i means the same control in both lists.
    restPositions_.clear();
    for (const engine::Ref<engine::RectTransform>& rect : overWater)
        restPositions_.push_back(rect ? rect->anchoredPosition : engine::Vec2{});
}

void ThrowHud::Slide(bool away) {
    for (std::size_t i = 0; i < overWater.size() && i < restPositions_.size(); ++i) {
        engine::RectTransform* rect = overWater[i].get();
        if (!rect) continue;
        // With a distance of 800, a control anchored at y = 1 and resting at -60 goes to 740; one
        // anchored at 0 and resting at 60 goes to -740.
        const float edge = rect->anchorMin.y >= 0.5f ? slideDistance : -slideDistance;
        const engine::Vec2 rest = restPositions_[i];
        // A throw that starts while the controls still come back turns them round where they are.
        engine::KillTweensOf(rect->gameObject());
        engine::TweenAnchoredPosition(*rect, away ? engine::Vec2{rest.x, rest.y + edge} : rest,
                                      slideSeconds)
            .SetEase(away ? engine::Ease::InQuad : engine::Ease::OutQuad);
    }
}
