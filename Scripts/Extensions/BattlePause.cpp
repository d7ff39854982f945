#include "Scripts/Extensions/BattlePause.h"

#include "Scripts/Extensions/BattleState.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/Scene.h"

void BattlePause::Listen(engine::Scene& scene, const std::function<void()>& pause,
                         const std::function<void()>& resume) {
    const BattleState& state = BattleState::Of(scene);
    state_ = &state;
    auto resumeUnlessHeld = [&state, resume] {
        if (!state.holdsStill()) resume();
    };
    subscriptions_ = {Hook::onThrowStarting.Subscribe(pause),
                      Hook::onThrowEnding.Subscribe(resumeUnlessHeld),
                      UpgradeSelectManager::onPowerUpPanelOpened.Subscribe(pause),
                      UpgradeSelectManager::onPowerUpPanelClosed.Subscribe(resumeUnlessHeld),
                      TowerController::onGameLose.Subscribe(pause),
                      EnemyTowerController::onGameWin.Subscribe(pause)};
}

void BattlePause::Stop() {
    subscriptions_ = {};
}

bool BattlePause::holdsStill() const {
    return state_ && state_->holdsStill();
}
