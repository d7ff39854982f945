/*
 * Waits for the end-of-throw signal and, when the hook brought something back, plays two separate
 * animations: a text that rises from the hook's screen position while it fades, and a scale bump
 * on the token label. Each first kills the tweens on its object and resets what they changed, so a
 * credit that follows quickly starts afresh.
 */
#include "Scripts/Hook/CatchCredit.h"

#include <string>

#include "Scripts/Hook/Hook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace {
constexpr float kBumpScale = 1.25f;
constexpr float kBumpUpSeconds = 0.1f;
constexpr float kBumpDownSeconds = 0.2f;
constexpr float kAboveHook = 90;  // reference pixels between the hook and where the credit starts
}  // namespace

void CatchCredit::OnCreate() {
    throwEnding_ = Hook::onThrowEnding.Subscribe([this] {
        // Hook leaves hookedHero filled when it raises the signal, so the catch can still be
        // valued here.
        if (!hook || hook->hookedHero.empty()) return;
        ShowCredit(hook->CatchValue());
        Bump();
    });
}

void CatchCredit::ShowCredit(int value) {
    engine::Camera* camera = engine::Camera::Main(scene());
    if (!creditText || !camera) return;
    auto* rect = creditText->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vec3 screen = camera->WorldToScreenPoint(hook->transform().position());
    // In the canvas's reference pixels: a hook at (300, 200) starts the text at (300, 290).
    const engine::Vec2 start =
        engine::Canvas::ScreenToReference({screen.x, screen.y}) + engine::Vec2{0, kAboveHook};

    engine::GameObject& object = creditText->gameObject();
    // An earlier fade left running would hide the new credit when it completes.
    engine::KillTweensOf(object);
    object.SetActive(true);
    creditText->setText("+" + std::to_string(value));
    // A finished fade leaves alpha at 0, which would keep the next credit invisible.
    creditText->color.a = 1;
    rect->anchoredPosition = start;
    engine::TweenAnchoredPosition(*rect, start + engine::Vec2{0, riseHeight}, riseSeconds);
    // The fade belongs to the label's object and ends with it, so it may hold the label itself
    // (a plain pointer also keeps the accessors free of allocations).
    engine::Text* text = creditText.get();
    // InQuad fades slowly at first: halfway through riseSeconds a quarter of the fade is done, so
    // alpha is still 0.75.
    engine::TweenValue<float>(
        object, [text] { return text->color.a; }, [text](float alpha) { text->color.a = alpha; },
        0.0f, riseSeconds)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([text] { text->gameObject().SetActive(false); });
}

void CatchCredit::Bump() {
    if (!tokenLabel) return;
    engine::GameObject& object = tokenLabel->gameObject();
    engine::KillTweensOf(object);
    // A killed bump can leave the label partly enlarged.
    tokenLabel->setLocalScale({1, 1, 1});
    engine::Sequence(object)
        .Append(engine::ScaleTo(*tokenLabel, {kBumpScale, kBumpScale, 1}, kBumpUpSeconds))
        .Append(engine::ScaleTo(*tokenLabel, {1, 1, 1}, kBumpDownSeconds));
}
