#include "Scripts/Tower/TowerController.h"

#include <string>

#include "Scripts/Data/DataManager.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kHealthPerUpgrade = 100;
}  // namespace

void TowerController::OnCreate() {
    Tower::OnCreate();
    healthItem_ = UpgradeSelectManager::towerHealthItem.Subscribe(
        [this](int amount) { TowerHealthUpgradeItem(amount); });
}

void TowerController::ResetTower() {
    TakeParts();
    if (!towerSO) {
        engine::Log::Error(gameObject().name() + " has no tower configuration");
        return;
    }
    SetHealth(towerSO->GetCurrentHealth(), true);
    if (menuHealthText)
        menuHealthText->setText(std::to_string(health) + "<color=green> +100 </color>");
    if (upgradePriceText) upgradePriceText->setText(std::to_string(towerSO->GetUpgradeCost()));
}

void TowerController::TowerUpgrade() {
    HookManager* stats = HookManager::instance.get();
    if (!stats) {
        engine::Log::Warning("The tower cannot be upgraded: the scene has no HookManager");
        return;
    }
    // The level must have a price and a next level before any token is taken; a refusal shows
    // its notice.
    if (!stats->CanBuyOfflineEarnings()) return;
    if (!stats->TryPurchaseToken(stats->towerUpgradeCost)) return;
    stats->BuyOfflineEarnings();
    AddHealth(kHealthPerUpgrade);
}

void TowerController::TowerMenuUpgrade() {
    HookManager* stats = HookManager::instance.get();
    if (!towerSO || !stats || !DataManager::instance) {
        engine::Log::Warning(
            "The tower cannot be upgraded: the scene misses its tower "
            "configuration, its HookManager or its wallet");
        return;
    }
    // The hook must be able to grow before any gold is taken; a refusal shows its notice.
    if (!stats->CanUpgradeLenght()) return;
    {
        // The gold, the hook's length, the tower's keys and the quest progress the upgrade earns
        // are saved as one commit, so a killed game never keeps one without the others.
        engine::SaveStore::Transaction commit(engine::SaveStore::Current());
        if (!DataManager::instance->TryPurchaseGold(towerSO->GetUpgradeCost())) return;
        stats->UpgradeLenght();
        towerSO->UpgradeDamage();
        onTowerUpgrade.Raise();
    }
    ResetTower();
}

void TowerController::TowerHealthUpgradeItem(int healthAmount) {
    AddHealth(healthAmount);
}
