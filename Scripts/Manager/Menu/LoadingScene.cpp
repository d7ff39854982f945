/*
 * Starts a routine that hands the scene name "GAME" and the bar to LoadWithProgress.
 */
#include "Scripts/Manager/Menu/LoadingScene.h"

#include "Scripts/Extensions/SceneLoading.h"
#include "engine/ui/Selectable.h"

void LoadingScene::OnStart() {
    StartRoutine(loadingScene("GAME"));
}

engine::Routine LoadingScene::loadingScene(std::string arenaNumber) {
    return LoadWithProgress(std::move(arenaNumber), loadingSlider);
}
