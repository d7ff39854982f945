#include "Scripts/Tower/EnemyTowerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/storage/SaveStore.h"

void EnemyTowerController::TowerInfoUpdate() {
    if (!towerSO) {
        engine::Log::Error(gameObject().name() + " was given no tower configuration");
        return;
    }
    configured_ = true;
    SetHealth(towerSO->maxHealth, true);
}

void EnemyTowerController::ResetTower() {
    TakeParts();
    TowerInfoUpdate();
}

void EnemyTowerController::Fall() {
    // The win is one commit: what its listeners save (the payout, the arena quest) and the arena
    // reached, so a killed game neither replays a paid arena nor counts an unsaved win.
    engine::SaveStore& store = engine::SaveStore::Current();
    engine::SaveStore::Transaction commit(store);
    onGameWin.Raise();
    store.SetInt("WaveIndex", engine::SaturatingAdd(store.GetInt("WaveIndex", 0), 1));
}
