#include "scenes/Scenes.h"

#include "engine/scene/Runtime.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScreen.h"

void RegisterScenes(engine::Runtime& runtime) {
    runtime.Register(kLoadingSceneName, BuildLoadingScene);  // build index 0
    runtime.Register(kGameSceneName, BuildGameScene);
}
