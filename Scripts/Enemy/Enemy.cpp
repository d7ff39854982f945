#include "Scripts/Enemy/Enemy.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Hero/Hero.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Selectable.h"

namespace {
constexpr engine::Color kHitFlash{0.5f, 0.5f, 0.5f, 1};
}  // namespace

void Enemy::OnCreate() {
    pause_.Listen(
        scene(), [this] { OnThrowStartingCallBack(); }, [this] { OnThrowEndingCallBack(); });
}

void Enemy::Initialize(EnemyConfig so) {
    if (!so) {
        engine::Log::Error(gameObject().name() + " was given no enemy configuration");
        return;
    }
    enemySO = std::move(so);
    enemyName = enemySO->enemyName;
    enemyImage = enemySO->enemyImage;
    attackType = enemySO->attackType;
    damage = enemySO->GetEnemyDamage();
    range = enemySO->range;
    moveSpeed = enemySO->moveSpeed;
    cooldown = enemySO->cooldown;
    health = enemySO->GetEnemyHealth();
    if (!healthSlider) healthSlider = gameObject().GetComponentInChildren<engine::Slider>(true);
    if (healthSlider) {
        healthSlider->maxValue = static_cast<float>(health);
        healthSlider->setValue(static_cast<float>(health));
    }
}

void Enemy::OnStart() {
    animator = gameObject().GetComponent<engine::Animator>();
    // The picture may be a child of the body (its first: the health bar comes after it).
    characterSpriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>();
    if (characterSpriteRenderer) originalColor = characterSpriteRenderer->color;
    originalScale = transform().localScale().xy();
}

void Enemy::OnUpdate() {
    if (!enemySO || dead_) return;
    engine::GameObject* target = battle::FindClosestTarget(*this, targetLayerMask);
    if (!target || onThrow) return;
    if (battle::CloseIn(transform(), *target, range, moveSpeed, animator.get())) Attack(*target);
}

void Enemy::Attack(engine::GameObject& target) {
    if (!battle::TakeCooldown(lastAttackTime, cooldown)) return;
    if (enemySO->isAreaOfEffect)
        PerformAreaAttack();
    else
        PerformSingleTargetAttack(target);
}

void Enemy::Hit(engine::GameObject& target) {
    if (target.CompareTag("Hero")) {
        if (auto* hero = target.GetComponent<Hero>()) hero->HeroTakeDamage(damage);
    } else if (target.CompareTag("Tower")) {
        if (auto* tower = target.GetComponent<TowerController>()) tower->TakeDamage(damage);
    }
}

void Enemy::HeroTakeDamage(int amount) {
    if (!enemySO || dead_) return;
    health = engine::SaturatingSubtract(health, amount);
    if (healthSlider) healthSlider->setValue(static_cast<float>(health));
    battle::PlayHitFeedback(gameObject(), characterSpriteRenderer.get(), kHitFlash, originalColor,
                            originalScale, scaleReduction);
    if (health <= 0) Die();
}

void Enemy::Die() {
    dead_ = true;
    engine::Log::Info("enemy öldü");
    // Every kill counts for the kill quests, which read the total when the death is raised.
    engine::SaveStore& store = engine::SaveStore::Current();
    store.SetInt("totalKill", engine::SaturatingAdd(store.GetInt("totalKill", 0), 1));
    onDead.Raise(transform().position().xy());
    if (HookManager* stats = HookManager::instance.get()) stats->AddToken(stats->tokensPerKill);
    GameManager::enemyCount = engine::SaturatingAdd(GameManager::enemyCount, 1);
    if (engine::Log::Listening())  // the count is formatted only for a listener
        engine::Log::Info("ENEMY COUNT: " + std::to_string(GameManager::enemyCount));
    engine::Destroy(gameObject());
}
