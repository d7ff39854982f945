/*
 * Carries a player-side unit from its first frame through damage and death to its reuse from the
 * pool. OnStart and Respawn both end in Configure, which copies the configuration and the saved
 * damage and health into the unit; power-up signals then raise those two copies. The range, speed
 * and cooldown overrides in the header read heroSO directly, so changing the copied fields does
 * not affect them.
 */
#include "Scripts/Hero/Hero.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

void Hero::OnEnable() {
    BattleUnit::OnEnable();
    // Both subscriptions last only while the unit is enabled; OnDisable drops them, so a disabled
    // unit takes no power-ups.
    damageItem_ =
        UpgradeSelectManager::heroDamageItem.Subscribe([this](int a) { PowerUpHeroDamage(a); });
    healthItem_ =
        UpgradeSelectManager::heroHealthItem.Subscribe([this](int a) { PowerUpHeroHealth(a); });
}

void Hero::OnDisable() {
    BattleUnit::OnDisable();
    damageItem_.Reset();
    healthItem_.Reset();
}

void Hero::OnStart() {
    TakeLooks();
    startScale_ = transform().localScale();
    Configure();
}

// Repeats OnStart's Configure but does not capture startScale_ again, which must keep its
// first-frame value.
void Hero::Respawn() {
    Revive(startScale_);
    Configure();
}

void Hero::Configure() {
    if (!heroSO) {
        engine::Log::Error(gameObject().name() + " has no hero configuration; it will not fight");
        return;
    }
    heroName = heroSO->heroName;
    heroImage = heroSO->heroImage;
    attackType = heroSO->attackType;
    isAreaOfEffect = heroSO->isAreaOfEffect;
    // Overwrites what power-ups added in an earlier life, so a reused unit starts from the saved
    // value again.
    damage = heroSO->GetCurrentDamage();
    range = heroSO->range;
    moveSpeed = heroSO->moveSpeed;
    cooldown = heroSO->cooldown;
    healthSlider = gameObject().GetComponentInChildren<engine::Slider>(true);
    health = heroSO->GetCurrentHealth();
    if (healthSlider) {
        healthSlider->maxValue = static_cast<float>(heroSO->maxHealth);
        healthSlider->setValue(static_cast<float>(health));
    }
}

void Hero::Attack(engine::GameObject& target) {
    if (TakeAttack(target)) PlayAnimation("attack");
}

void Hero::Hit(engine::GameObject& target) {
    battle::HitEnemySide(target, damage);
}

void Hero::HeroTakeDamage(int amount) {
    // Only the killing hit gets past this line, so the unit is released or destroyed once per
    // life.
    if (!LoseHealth(amount)) return;
    engine::Log::Info("hero öldü");
    ReleaseShots();
    if (spawnedBy)
        spawnedBy->ReleaseHero(*this);
    else
        engine::Destroy(gameObject());
}

void Hero::PowerUpHeroHealth(int amount) {
    health = engine::SaturatingAdd(health, amount);
    if (healthSlider) healthSlider->setValue(static_cast<float>(health));
}

void Hero::PowerUpHeroDamage(int amount) {
    // Lasts until the next Configure; neither heroSO nor the saved value changes.
    damage = engine::SaturatingAdd(damage, amount);
}

void Hero::OnThrowStartingCallBack() {
    BattleUnit::OnThrowStartingCallBack();
    engine::Log::Info("Avtipn çalıştıTrue");
}

void Hero::OnThrowEndingCallBack() {
    BattleUnit::OnThrowEndingCallBack();
    engine::Log::Info("Avtipn çalıştıFalse");
}
