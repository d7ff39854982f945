/*
 * Gives the frame loop a name and a builder function for each scene; the order of the calls sets
 * the build index.
 */
#include "scenes/Scenes.h"

#include "engine/scene/Runtime.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScreen.h"
#include "scenes/MiniGames.h"

void RegisterScenes(engine::Runtime& runtime) {
    runtime.Register(kLoadingSceneName, BuildLoadingScene);  // build index 0
    runtime.Register(kGameSceneName, BuildGameScene);
    runtime.Register(kRunnerSceneName, BuildRunnerGame);
    runtime.Register(kBoatSceneName, BuildBoatGame);
}
