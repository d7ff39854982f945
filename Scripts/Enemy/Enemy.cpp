#include "Scripts/Enemy/Enemy.h"

#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Wave/WaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Selectable.h"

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
    TakeLooks();
    startScale_ = transform().localScale();
    started_ = true;
}

void Enemy::Respawn() {
    // One that died before its first frame has no rest scale taken yet: its own is.
    Revive(started_ ? startScale_ : transform().localScale());
}

engine::Color Enemy::HitFlash() const {
    return battle::kGreyHitFlash;
}

void Enemy::Hit(engine::GameObject& target) {
    battle::HitHeroSide(target, damage);
}

void Enemy::HeroTakeDamage(int amount) {
    if (LoseHealth(amount)) Die();
}

void Enemy::Die() {
    engine::Log::Info("enemy öldü");
    // Every kill counts for the kill quests, which read the total when the death is raised; the
    // total and the quests' progress are one commit.
    {
        engine::SaveStore& store = engine::SaveStore::Current();
        engine::SaveStore::Transaction commit(store);
        store.SetInt("totalKill", engine::SaturatingAdd(store.GetInt("totalKill", 0), 1));
        onDead.Raise(transform().position().xy());
    }
    if (HookManager* stats = HookManager::instance.get()) stats->AddToken(stats->tokensPerKill);
    GameManager::enemyCount = engine::SaturatingAdd(GameManager::enemyCount, 1);
    if (engine::Log::Listening())  // the count is formatted only for a listener
        engine::Log::Info("ENEMY COUNT: " + std::to_string(GameManager::enemyCount));
    ReleaseShots();
    if (!spawnedBy) {
        engine::Destroy(gameObject());
        return;
    }
    // It takes part in the rest of the frame, as one being destroyed does.
    scene().AtEndOfFrame(gameObject(), [](engine::GameObject& object) {
        Enemy* enemy = object.GetComponent<Enemy>();
        if (WaveManager* spawner = enemy ? enemy->spawnedBy.get() : nullptr)
            spawner->ReleaseEnemy(*enemy);
        else
            engine::Destroy(object);
    });
}
