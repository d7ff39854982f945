#include "Scripts/Tower/EnemyTowerController.h"

#include <string>

#include "Scripts/Extensions/BattleSteps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {
constexpr engine::Color kHitFlash{0.5f, 0.5f, 0.5f, 1};
}

void EnemyTowerController::TakeParts() {
    towerSpriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (towerSpriteRenderer) originalColor = towerSpriteRenderer->color;
    originalScale = transform().localScale().xy();
    healthSlider = gameObject().GetComponentInChildren<engine::Slider>(true);
}

void EnemyTowerController::TowerInfoUpdate() {
    if (!towerSO) {
        engine::Log::Error(gameObject().name() + " was given no tower configuration");
        return;
    }
    configured_ = true;
    health = towerSO->maxHealth;
    if (healthSlider) {
        healthSlider->maxValue = static_cast<float>(health);
        healthSlider->setValue(static_cast<float>(health));
    }
    if (healthText) healthText->setText(std::to_string(health));
}

void EnemyTowerController::ResetTower() {
    TakeParts();
    TowerInfoUpdate();
}

void EnemyTowerController::TakeDamage(int damage) {
    // Before the battle has set it up the tower has no health to lose: a hit then would win at
    // once. After the fall, a projectile still in flight would win (and pay) twice.
    if (!configured_ || fallen_) return;
    health = engine::SaturatingSubtract(health, damage);
    if (healthSlider) healthSlider->setValue(static_cast<float>(health));
    if (healthText) healthText->setText(std::to_string(health));
    battle::PlayHitFeedback(gameObject(), towerSpriteRenderer.get(), kHitFlash, originalColor,
                            originalScale, scaleReduction);
    if (health > 0) return;
    fallen_ = true;
    // The win is one commit: what its listeners save (the payout, the arena quest) and the arena
    // reached, so a killed game neither replays a paid arena nor counts an unsaved win.
    engine::SaveStore& store = engine::SaveStore::Current();
    engine::SaveStore::Transaction commit(store);
    onGameWin.Raise();
    store.SetInt("WaveIndex", engine::SaturatingAdd(store.GetInt("WaveIndex", 0), 1));
}
