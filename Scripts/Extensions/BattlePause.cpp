/*
 * Turns six battle signals into two callbacks. Listen stores the callbacks and the scene's
 * BattleState, then subscribes; pausing signals call back unconditionally, resuming ones ask the
 * state first. Stop drops the subscriptions but keeps the rest, so holdsStill still answers
 * afterwards.
 */
#include "Scripts/Extensions/BattlePause.h"

#include "Scripts/Extensions/BattleState.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/Scene.h"

void BattlePause::Listen(engine::Scene& scene, const std::function<void()>& pause,
                         const std::function<void()>& resume) {
    state_ = &BattleState::Of(scene);
    pause_ = pause;
    resume_ = resume;
    auto paused = [this] { pause_(); };
    auto resumeUnlessHeld = [this] {
        // The state is read when the signal fires, so its flags must change before the
        // announcement.
        if (!state_->holdsStill()) resume_();
    };
    subscriptions_ = {Hook::onThrowStarting.Subscribe(paused),
                      Hook::onThrowEnding.Subscribe(resumeUnlessHeld),
                      UpgradeSelectManager::onPowerUpPanelOpened.Subscribe(paused),
                      UpgradeSelectManager::onPowerUpPanelClosed.Subscribe(resumeUnlessHeld),
                      TowerController::onGameLose.Subscribe(paused),
                      EnemyTowerController::onGameWin.Subscribe(paused)};
}

void BattlePause::Stop() {
    subscriptions_ = {};
}

bool BattlePause::holdsStill() const {
    return state_ && state_->holdsStill();
}
