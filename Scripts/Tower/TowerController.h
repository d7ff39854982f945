#pragma once

#include "Scripts/Tower/TowerSO.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class Slider;
class SpriteRenderer;
class Text;
}  // namespace engine

// The player's tower: the enemies' target. Its health is saved and raised from the menu with gold;
// for one battle it can be raised with throw tokens and by a power-up. It falls once, at 0 health
// or less, and the battle is lost.
class TowerController : public engine::Component {
  public:
    TowerConfig towerSO;  // editor
    int health = 0;       // not clamped: it may fall below 0 or rise above the bar's maximum
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Text> menuHealthText;    // the menu upgrade's label
    engine::Ref<engine::Text> upgradePriceText;  // the menu upgrade's price
    engine::Ref<engine::SpriteRenderer> towerSpriteRenderer;
    engine::Color originalColor;
    engine::Vec2 originalScale{1, 1};
    engine::Vec2 scaleReduction{0.9f, 0.9f};

    // Raised by the hit that leaves the tower at 0 health or less.
    static inline engine::Signal<> onGameLose;
    // Raised by every paid menu upgrade.
    static inline engine::Signal<> onTowerUpgrade;

    // Takes the saved health again and refreshes the bar and the labels.
    void ResetTower();
    // Ignored once the tower has fallen.
    void TakeDamage(int damage);
    // +100 health for this battle, for throw tokens.
    void TowerUpgrade();
    // +100 saved health and +1 m of hook, for gold.
    void TowerMenuUpgrade();
    void TowerHealthUpgradeItem(int healthAmount);
    bool hasFallen() const { return fallen_; }

  protected:
    void OnCreate() override;
    void OnStart() override { ResetTower(); }

  private:
    void ShowHealth();
    void Feedback();

    bool fallen_ = false;
    engine::Subscription healthItem_;
};
