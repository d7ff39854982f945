/*
 * Switches one panel between two texts as the first throw starts and ends. The static flag thrown
 * rules it: once set, creation hides the panel and returns without subscribing.
 */
#include "Scripts/Hook/ThrowHint.h"

#include "Scripts/Hook/Hook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

void ThrowHint::OnCreate() {
    if (thrown) {
        Hide();
        return;
    }
    Show(throwHint);
    throwStarting_ = Hook::onThrowStarting.Subscribe([this] {
        // The subscription outlasts the first throw, so later starts in the same scene must be
        // turned away here.
        if (thrown) return;
        Show(steerHint);
        if (auto* rect = hintPanel ? hintPanel->GetComponent<engine::RectTransform>() : nullptr)
            engine::TweenAnchoredPosition(*rect, steerPosition, moveSeconds);
    });
    throwEnding_ = Hook::onThrowEnding.Subscribe([this] {
        thrown = true;
        Hide();
    });
}

void ThrowHint::Show(const std::string& text) {
    if (hintText) hintText->setText(text);
    if (hintPanel) hintPanel->SetActive(true);
}

void ThrowHint::Hide() {
    if (hintPanel) hintPanel->SetActive(false);
}
