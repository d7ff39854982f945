#include "Scripts/Tower/Tower.h"

#include <algorithm>
#include <string>

#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Particle/FloatingNumbers.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {
// Where a hit's number starts, over the tower's body and clear of its health label above it; how
// the tower shakes under a hit.
constexpr float kNumberHeight = 1.6f;
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeDegrees = 3;
constexpr int kShakeVibrato = 14;
}  // namespace

void Tower::OnCreate() {
    engine::ReserveShakes(gameObject(), 1, kShakeSeconds, kShakeVibrato);
}

void Tower::TakeParts() {
    towerSpriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (towerSpriteRenderer) originalColor = towerSpriteRenderer->color;
    originalScale = transform().localScale().xy();
    healthSlider = gameObject().GetComponentInChildren<engine::Slider>(true);
}

void Tower::SetHealth(int value, bool asMaximum) {
    health = value;
    if (asMaximum && healthSlider) healthSlider->maxValue = static_cast<float>(health);
    ShowHealth();
}

void Tower::AddHealth(int amount) {
    SetHealth(engine::SaturatingAdd(health, amount), false);
    PlayFeedback();
}

void Tower::ShowHealth() {
    if (healthSlider) healthSlider->setValue(static_cast<float>(health));
    // A fallen tower reads 0, not the overkill of the hit that felled it.
    if (healthText) healthText->setText(std::to_string(std::max(health, 0)));
}

void Tower::PlayFeedback() {
    battle::PlayHitFeedback(gameObject(), towerSpriteRenderer.get(), battle::kGreyHitFlash,
                            originalColor, originalScale, scaleReduction);
}

void Tower::TakeDamage(int damage) {
    // A projectile still in flight after either tower's fall would otherwise end the battle again.
    BattleState& battle = BattleState::Of(scene());
    if (battle.over() || !CanTakeDamage()) return;
    SetHealth(engine::SaturatingSubtract(health, damage), false);
    PlayFeedback();
    // The number rises from the tower's body, which shakes under the blow.
    if (FloatingNumbers* numbers = FloatingNumbers::instance.get())
        numbers->ShowDamage(transform().position().xy() + engine::Vec2{0, kNumberHeight}, damage,
                            FallResult() == BattleResult::Lost);
    // One shake at a time: a shake starts from the rotation it finds, so one begun mid-swing
    // would leave the tower leaning.
    if (!shake_.IsActive())
        shake_ = engine::ShakeRotation(transform(), kShakeSeconds, {0, 0, kShakeDegrees},
                                       kShakeVibrato);
    if (health > 0 || !battle.End(FallResult())) return;
    Fall();
}
