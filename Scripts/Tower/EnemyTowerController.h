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

// The enemy's tower: the heroes' target. Its health comes from the arena's tower configuration
// (TowerInfoUpdate). It falls once, at 0 health or less: the battle is won and the saved arena
// index moves on.
class EnemyTowerController : public engine::Component {
  public:
    TowerConfig towerSO;  // set by the wave spawner when a battle starts
    int health = 0;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::SpriteRenderer> towerSpriteRenderer;
    engine::Color originalColor;
    engine::Vec2 originalScale{1, 1};
    engine::Vec2 scaleReduction{0.9f, 0.9f};

    // Raised by the hit that leaves the enemy tower at 0 health or less; "WaveIndex" grows by one
    // right after its delivery.
    static inline engine::Signal<> onGameWin;

    // Health, bar and label from towerSO.
    void TowerInfoUpdate();
    // Ignored before a configuration has been given and once the tower has fallen.
    void TakeDamage(int damage);
    void ResetTower();
    bool hasFallen() const { return fallen_; }

  protected:
    void OnStart() override { TakeParts(); }

  private:
    void TakeParts();

    bool configured_ = false;
    bool fallen_ = false;
};
