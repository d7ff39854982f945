#include "Scripts/Tower/TowerController.h"

#include <string>

#include "Scripts/Data/DataManager.h"
#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {
constexpr engine::Color kHitFlash{0.5f, 0.5f, 0.5f, 1};
constexpr int kHealthPerUpgrade = 100;
}  // namespace

void TowerController::OnCreate() {
    healthItem_ = UpgradeSelectManager::towerHealthItem.Subscribe(
        [this](int amount) { TowerHealthUpgradeItem(amount); });
}

void TowerController::ResetTower() {
    towerSpriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (towerSpriteRenderer) originalColor = towerSpriteRenderer->color;
    originalScale = transform().localScale().xy();
    healthSlider = gameObject().GetComponentInChildren<engine::Slider>(true);
    if (!towerSO) {
        engine::Log::Error(gameObject().name() + " has no tower configuration");
        return;
    }
    health = towerSO->GetCurrentHealth();
    if (healthSlider) healthSlider->maxValue = static_cast<float>(health);
    ShowHealth();
    if (menuHealthText)
        menuHealthText->setText(std::to_string(health) + "<color=green> +100 </color>");
    if (upgradePriceText) upgradePriceText->setText(std::to_string(towerSO->GetUpgradeCost()));
}

void TowerController::ShowHealth() {
    if (healthSlider) healthSlider->setValue(static_cast<float>(health));
    if (healthText) healthText->setText(std::to_string(health));
}

void TowerController::Feedback() {
    battle::PlayHitFeedback(gameObject(), towerSpriteRenderer.get(), kHitFlash, originalColor,
                            originalScale, scaleReduction);
}

void TowerController::TakeDamage(int damage) {
    // A projectile still in flight after the fall would otherwise lose the battle twice.
    if (fallen_) return;
    health = engine::SaturatingSubtract(health, damage);
    ShowHealth();
    Feedback();
    if (health > 0) return;
    fallen_ = true;
    onGameLose.Raise();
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
    health = engine::SaturatingAdd(health, kHealthPerUpgrade);
    ShowHealth();
    Feedback();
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
    health = engine::SaturatingAdd(health, healthAmount);
    ShowHealth();
    Feedback();
}
