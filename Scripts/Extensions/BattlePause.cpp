#include "Scripts/Extensions/BattlePause.h"

#include "Scripts/Hook/Hook.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"

void BattlePause::Listen(const std::function<void()>& pause, const std::function<void()>& resume) {
    subscriptions_ = {Hook::onThrowStarting.Subscribe(pause),
                      Hook::onThrowEnding.Subscribe(resume),
                      UpgradeSelectManager::onPowerUpPanelOpened.Subscribe(pause),
                      UpgradeSelectManager::onPowerUpPanelClosed.Subscribe(resume),
                      TowerController::onGameLose.Subscribe(pause),
                      EnemyTowerController::onGameWin.Subscribe(pause)};
}
