#pragma once

#include "Scripts/Extensions/BattleState.h"
#include "Scripts/Tower/TowerSO.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Slider;
class SpriteRenderer;
class Text;
}  // namespace engine

// What the two towers share: their health with its bar and label, the flash and squash that
// answer every change of it, and the fall. The first hit that leaves a tower at 0 health or less
// ends the battle (BattleState) and the tower announces it (Fall); once the battle is over, by
// either tower, neither takes damage.
class Tower : public engine::Component {
  public:
    TowerConfig towerSO;
    int health = 0;  // not clamped: it may fall below 0 or rise above the bar's maximum
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::SpriteRenderer> towerSpriteRenderer;
    engine::Color originalColor;
    engine::Vec2 originalScale{1, 1};
    engine::Vec2 scaleReduction{0.9f, 0.9f};

    // Loses `damage` health; ignored once the battle is over and while the tower cannot fight.
    void TakeDamage(int damage);

  protected:
    // Sets the memory of the tower's shake aside, so the battle's first hit allocates nothing.
    void OnCreate() override;
    // The result the tower's fall gives the battle.
    virtual BattleResult FallResult() const = 0;
    // Announces the fall; runs once, after the battle has ended with FallResult().
    virtual void Fall() = 0;
    // Whether the tower has health to lose yet.
    virtual bool CanTakeDamage() const { return true; }

    // Takes the renderer, its colour, the local scale and the first health bar of the object.
    void TakeParts();
    // Sets the health, and makes it the bar's maximum when `asMaximum`.
    void SetHealth(int value, bool asMaximum);
    // Adds `amount` for this battle (the bar's maximum stays) and answers with the feedback.
    void AddHealth(int amount);
    void ShowHealth();
    void PlayFeedback();

  private:
    engine::Tween shake_;  // the shake of the last hit, while it runs
};
