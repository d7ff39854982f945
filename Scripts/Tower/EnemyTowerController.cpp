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
    onGameWin.Raise();
    engine::SaveStore& store = engine::SaveStore::Current();
    store.SetInt("WaveIndex", engine::SaturatingAdd(store.GetInt("WaveIndex", 0), 1));
}
