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
    if (!engine::SaveStore::Current().HasKey("MenuTutorial")) Toggle(tutorialPanel1);
}

void OldMenuManager::RunGameStart() {
    StartRoutine(loadingScene("RunnerGame"));
}

void OldMenuManager::BoatGameStart() {
    StartRoutine(loadingScene("BoatGame"));
}

void OldMenuManager::GameSceneOpen(const std::string& name) {
    StartRoutine(loadingScene(name));
}

engine::Routine OldMenuManager::loadingScene(std::string arenaNumber) {
    return LoadWithProgress(std::move(arenaNumber), loadingSlider, sceneLoadingPanel);
}

void OldMenuManager::TogglePanel(engine::GameObject& panel) {
    panel_toggle::Toggle(panel);
}

void OldMenuManager::Toggle(const engine::Ref<engine::GameObject>& panel) {
    if (panel) TogglePanel(*panel);
}

void OldMenuManager::ShowPage(int pageIndex) {
    if (!uiManager) {
        engine::Log::Warning("The arcade has no page strip to show page " +
                             std::to_string(pageIndex));
        return;
    }
    uiManager->ShowPage(pageIndex);
}

void OldMenuManager::TutorialPanel1Off() {
    Toggle(tutorialPanel1);
    Toggle(tutorialPanel2);
    ShowPage(3);
}

void OldMenuManager::TutorialPanel2Off() {
    Toggle(tutorialPanel2);
    Toggle(tutorialPanel3);
}

void OldMenuManager::TutorialPanel3Off() {
    Toggle(tutorialPanel3);
    Toggle(tutorialPanel4);
}

void OldMenuManager::TutorialPanel4Off() {
    Toggle(tutorialPanel4);
    ShowPage(2);
    StartRoutine(TutorialPanel5());
}

engine::Routine OldMenuManager::TutorialPanel5() {
    Toggle(tutorialPanel5);
    co_await engine::WaitSeconds(kLastPanelSeconds);
    engine::SaveStore::Current().SetInt("MenuTutorial", 1);
    Toggle(tutorialPanel5);
}
