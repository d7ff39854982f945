/*
 * Takes one notice panel through a cycle: grow from nothing, stand, shrink, deactivate. The
 * panel's active flag is the state that OpenPopUp branches on, and it stays set until the closing
 * tween has completed. Other code enters through ShowNotice, which needs the `instance` claimed in
 * OnCreate.
 */
#include "Scripts/Menu/PopUpController.h"

#include "Scripts/Extensions/SingleInstance.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kPopDuration = 0.2f;
constexpr float kStandDuration = 1.8f;
}  // namespace

void PopUpController::OnCreate() {
    ClaimSingleInstance(instance, *this);
}

void PopUpController::OpenPopUp(const std::string& text) {
    if (!popUpPanel) {
        engine::Log::Warning("The notice has no panel: " + text);
        return;
    }
    if (IsShowing()) {
        // Closed early: an opening tween left running would fight the closing one and then start
        // a stand that cuts a later notice short, and a pending stand would do the same.
        engine::KillTweensOf(*popUpPanel, false);
        StopRoutine(closeAfterDelay_);
        closeAfterDelay_ = 0;
        ClosePanel();
        return;
    }
    engine::GameObject& panel = *popUpPanel;
    panel.SetActive(true);
    panel.transform().setLocalScale({0, 0, 0});
    if (popUpText) popUpText->setText(text);
    if (noticeSound) noticeSound->Play();
    // The stand begins only when the tween completes, so a notice left alone starts to close 0.2 +
    // 1.8 = 2 s after opening and is inactive 0.2 s later.
    engine::ScaleTo(panel.transform(), {1, 1, 1}, kPopDuration)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self = engine::Ref<PopUpController>(this)] {
            if (self)
                self->closeAfterDelay_ =
                    self->StartRoutine(self->ClosePanelAfterDelay(kStandDuration));
        });
}

bool PopUpController::IsShowing() const {
    return popUpPanel && popUpPanel->activeSelf();
}

engine::Routine PopUpController::ClosePanelAfterDelay(float delay) {
    co_await engine::WaitSeconds(delay);
    // Tested again because the panel may have been closed or destroyed during the wait.
    if (IsShowing()) ClosePanel();
}

// Dereferences the panel unchecked: both callers come here only after IsShowing() has found it
// present and active.
void PopUpController::ClosePanel() {
    engine::GameObject& panel = *popUpPanel;
    engine::ScaleTo(panel.transform(), {0, 0, 0}, kPopDuration)
        .SetEase(engine::Ease::InBack)
        .OnComplete([panel = engine::Ref<engine::GameObject>(panel)] {
            if (panel) panel->SetActive(false);
        });
}

void ShowNotice(const std::string& text) {
    if (PopUpController::instance)
        PopUpController::instance->OpenPopUp(text);
    else
        engine::Log::Warning("Notice without a pop-up: " + text);
}
