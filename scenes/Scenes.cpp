#include "scenes/Scenes.h"

#include "engine/scene/Runtime.h"
#include "scenes/GameScene.h"

void RegisterScenes(engine::Runtime& runtime) {
    runtime.Register(kGameSceneName, BuildGameScene);
}
