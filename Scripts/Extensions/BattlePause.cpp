#include "Scripts/Extensions/BattlePause.h"

#include "Scripts/Hook/Hook.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/Scene.h"

namespace {

// Whether a tower of the scene's battle has fallen.
struct FallenTower : engine::SceneService {
    explicit FallenTower(engine::Scene&) {}
    bool fallen = false;
};

}  // namespace

void BattlePause::Listen(engine::Scene& scene, const std::function<void()>& pause,
                         const std::function<void()>& resume) {
    bool& fallen = scene.Service<FallenTower>().fallen;
    towerFallen_ = &fallen;
    auto fall = [&fallen, pause] {
        fallen = true;
        pause();
    };
    auto resumeUnlessFallen = [&fallen, resume] {
        if (!fallen) resume();
    };
    subscriptions_ = {Hook::onThrowStarting.Subscribe(pause),
                      Hook::onThrowEnding.Subscribe(resumeUnlessFallen),
                      UpgradeSelectManager::onPowerUpPanelOpened.Subscribe(pause),
                      UpgradeSelectManager::onPowerUpPanelClosed.Subscribe(resumeUnlessFallen),
                      TowerController::onGameLose.Subscribe(fall),
                      EnemyTowerController::onGameWin.Subscribe(fall)};
    if (fallen) pause();
}
