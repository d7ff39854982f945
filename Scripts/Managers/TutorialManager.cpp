/*
 * Walks a first-time player through four panels, starting in OnStart unless the save already holds
 * "Tutorial". Each dismiss handler closes its own panel and brings up the next; the third also
 * records the tutorial as done and leaves the last panel to a timed routine. FinishEarly records
 * the same result without showing the last panel.
 */
#include "Scripts/Managers/TutorialManager.h"

#include "Scripts/Extensions/PanelToggle.h"
#include "Scripts/Extensions/SingleInstance.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SaveStore.h"

namespace {

constexpr float kPanelSeconds = 0.5f;
constexpr double kLastPanelSeconds = 5;

}  // namespace

void TutorialManager::OnCreate() {
    ClaimSingleInstance(instance, *this);
}

void TutorialManager::OnStart() {
    // A second copy takes part in its first frame before it is gone; it must show nothing.
    if (instance.get() != this) return;
    if (!engine::SaveStore::Current().HasKey("Tutorial")) {
        OpenPanel(tutorialPanel1);
        return;
    }
    // On later runs the panels are switched off directly, with no closing animation.
    for (const auto* panel : {&tutorialPanel1, &tutorialPanel2, &tutorialPanel3, &tutorialPanel4})
        if (*panel) (*panel)->SetActive(false);
    finishTutorial = true;
}

void TutorialManager::TutorailPanel2() {
    ClosePanel(tutorialPanel1);
    OpenPanel(tutorialPanel2);
}

void TutorialManager::TutorailPanel3() {
    ClosePanel(tutorialPanel2);
    OpenPanel(tutorialPanel3);
}

void TutorialManager::TutorailPanel4() {
    ClosePanel(tutorialPanel3);
    // Recorded before the fourth panel appears, so the tutorial does not depend on its five
    // seconds running out.
    engine::SaveStore::Current().SetInt("Tutorial", 1);
    finishTutorial = true;
    StartRoutine(TutorialPanel4());
}

void TutorialManager::FinishEarly() {
    if (finishTutorial) return;
    // The fourth panel needs no place here: it opens only after finishTutorial is set, and then
    // this method has already returned.
    for (const auto* panel : {&tutorialPanel1, &tutorialPanel2, &tutorialPanel3})
        if (*panel && (*panel)->activeSelf()) ClosePanel(*panel);
    engine::SaveStore::Current().SetInt("Tutorial", 1);
    finishTutorial = true;
}

engine::Routine TutorialManager::TutorialPanel4() {
    OpenPanel(tutorialPanel4);
    co_await engine::WaitSeconds(kLastPanelSeconds);
    ClosePanel(tutorialPanel4);
}

void TutorialManager::OpenPanel(const engine::Ref<engine::GameObject>& panel) {
    if (panel) panel_toggle::Open(*panel, kPanelSeconds);
}

void TutorialManager::ClosePanel(const engine::Ref<engine::GameObject>& panel) {
    if (panel) panel_toggle::Close(*panel, kPanelSeconds);
}
