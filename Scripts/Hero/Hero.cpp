#include "Scripts/Hero/Hero.h"

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"

namespace {
constexpr engine::Color kHitFlash{1, 0, 0, 1};
}

void Hero::OnCreate() {
    pause_.Listen(
        scene(), [this] { OnThrowStartingCallBack(); }, [this] { OnThrowEndingCallBack(); });
    damageItem_ =
        UpgradeSelectManager::heroDamageItem.Subscribe([this](int a) { PowerUpHeroDamage(a); });
    healthItem_ =
        UpgradeSelectManager::heroHealthItem.Subscribe([this](int a) { PowerUpHeroHealth(a); });
}

void Hero::OnStart() {
    animator = gameObject().GetComponent<engine::Animator>();
    // The picture may be a child of the body (its first: the health bar comes after it).
    characterSpriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>();
    if (characterSpriteRenderer) originalColor = characterSpriteRenderer->color;
    startScale_ = transform().localScale();
    originalScale = startScale_.xy();
    Configure();
}

void Hero::Respawn() {
    // The hit feedback of its last life must not reach the new one.
    engine::KillTweensOf(gameObject());
    if (characterSpriteRenderer) characterSpriteRenderer->color = originalColor;
    transform().setLocalScale(startScale_);
    dead_ = false;
    lastAttackTime = 0;
    onThrow = pause_.towerFallen();  // spawned by a throw's end: it walks unless the battle is over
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

engine::GameObject* Hero::FindClosestTarget() const {
    return battle::FindClosestTarget(*this, targetLayerMask);
}

void Hero::OnUpdate() {
    if (!heroSO || dead_) return;
    engine::GameObject* target = FindClosestTarget();
    if (!target || onThrow) return;
    if (battle::CloseIn(transform(), *target, heroSO->range, heroSO->moveSpeed, animator.get()))
        Attack(*target);
}

void Hero::Attack(engine::GameObject& target) {
    if (!battle::TakeCooldown(lastAttackTime, heroSO->cooldown)) return;
    if (heroSO->isAreaOfEffect)
        PerformAreaAttack();
    else
        PerformSingleTargetAttack(target);
    if (animator) animator->Play("attack");
}

void Hero::Hit(engine::GameObject& target) {
    if (target.CompareTag("Enemy")) {
        if (auto* enemy = target.GetComponent<Enemy>()) enemy->HeroTakeDamage(damage);
    } else if (target.CompareTag("EnemyTower")) {
        if (auto* tower = target.GetComponent<EnemyTowerController>()) tower->TakeDamage(damage);
    }
}

void Hero::HeroTakeDamage(int amount) {
    if (dead_) return;
    health = engine::SaturatingSubtract(health, amount);
    if (healthSlider) healthSlider->setValue(static_cast<float>(health));
    battle::PlayHitFeedback(gameObject(), characterSpriteRenderer.get(), kHitFlash, originalColor,
                            originalScale, scaleReduction);
    if (health > 0) return;
    dead_ = true;
    engine::Log::Info("hero öldü");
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
    damage = engine::SaturatingAdd(damage, amount);
}

void Hero::OnThrowStartingCallBack() {
    onThrow = true;
    engine::Log::Info("Avtipn çalıştıTrue");
}

void Hero::OnThrowEndingCallBack() {
    onThrow = false;
    engine::Log::Info("Avtipn çalıştıFalse");
}
