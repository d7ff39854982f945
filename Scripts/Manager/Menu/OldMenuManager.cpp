#include "Scripts/Manager/Menu/OldMenuManager.h"

#include <string>

#include "Scripts/Extensions/PanelToggle.h"
#include "Scripts/Extensions/SceneLoading.h"
#include "Scripts/Manager/Menu/MenuUIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Selectable.h"

namespace {

constexpr double kLastPanelSeconds = 3;

}  // namespace

void OldMenuManager::OnStart() {
    if (engine::SaveStore::Current().HasKey("MenuTutorial")) return;
    walkStep_ = 1;
    Open(tutorialPanel1);
}

void OldMenuManager::OnDisable() {
    // The arcade closed while the last card showed: the walk-through is over, and its card goes
    // with the arcade rather than waiting for a timer that closing has stopped.
    if (walkStep_ != kLastCard) return;
    FinishWalkThrough();
    if (tutorialPanel5) tutorialPanel5->SetActive(false);
}

void OldMenuManager::RunGameStart() {
    StartGame("RunnerGame");
}

void OldMenuManager::BoatGameStart() {
    StartGame("BoatGame");
}

void OldMenuManager::GameSceneOpen(const std::string& name) {
    StartGame(name);
}

void OldMenuManager::StartGame(std::string name) {
    // Picking a game is what the last card asks for: it ends the walk-through.
    if (walkStep_ == kLastCard) FinishWalkThrough();
    StartRoutine(loadingScene(std::move(name)));
}

engine::Routine OldMenuManager::loadingScene(std::string arenaNumber) {
    return LoadWithProgress(std::move(arenaNumber), loadingSlider, sceneLoadingPanel);
}

void OldMenuManager::TogglePanel(engine::GameObject& panel) {
    panel_toggle::Toggle(panel);
}

void OldMenuManager::Open(const engine::Ref<engine::GameObject>& panel) {
    if (panel) panel_toggle::Open(*panel);
}

void OldMenuManager::Close(const engine::Ref<engine::GameObject>& panel) {
    if (panel) panel_toggle::Close(*panel);
}

void OldMenuManager::ShowPage(int pageIndex) {
    if (!uiManager) {
        engine::Log::Warning("The arcade has no page strip to show page " +
                             std::to_string(pageIndex));
        return;
    }
    uiManager->ShowPage(pageIndex);
}

bool OldMenuManager::Advance(int card) {
    // A second tap on a card's button while it closes finds the walk already past it.
    if (walkStep_ != card) return false;
    walkStep_ = card + 1;
    return true;
}

void OldMenuManager::TutorialPanel1Off() {
    if (!Advance(1)) return;
    Close(tutorialPanel1);
    Open(tutorialPanel2);
    ShowPage(3);
}

void OldMenuManager::TutorialPanel2Off() {
    if (!Advance(2)) return;
    Close(tutorialPanel2);
    Open(tutorialPanel3);
}

void OldMenuManager::TutorialPanel3Off() {
    if (!Advance(3)) return;
    Close(tutorialPanel3);
    Open(tutorialPanel4);
}

void OldMenuManager::TutorialPanel4Off() {
    if (!Advance(4)) return;
    Close(tutorialPanel4);
    ShowPage(2);
    StartRoutine(TutorialPanel5());
}

engine::Routine OldMenuManager::TutorialPanel5() {
    Open(tutorialPanel5);
    co_await engine::WaitSeconds(kLastPanelSeconds);
    FinishWalkThrough();
    Close(tutorialPanel5);
}

void OldMenuManager::FinishWalkThrough() {
    walkStep_ = 0;
    engine::SaveStore::Current().SetInt("MenuTutorial", 1);
}
