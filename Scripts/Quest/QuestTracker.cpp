/*
 * Subscribes to five game-wide signals when the component is created and turns each into
 * UpdateQuestProgress calls on the QuestManager beside it. Four of them go through CountEvent,
 * which advances the stored fraction by one event; enemy deaths recompute the fraction from a
 * saved total. Without a manager, both paths return at once.
 */
#include "Scripts/Quest/QuestTracker.h"

#include <cmath>
#include <map>

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Manager/Menu/ShopManager.h"
#include "Scripts/Managers/UIManager.h"
#include "Scripts/Menu/CardList.h"
#include "Scripts/Quest/QuestManager.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SaveStore.h"

void QuestTracker::OnCreate() {
    if (auto* manager = gameObject().GetComponent<QuestManager>()) questManager = *manager;
    watchAds_ = ShopManager::onWatchAds.Subscribe([this] { AdsWatchCallback(); });
    towerUpgrade_ = TowerController::onTowerUpgrade.Subscribe([this] { TowerUpgradeCallback(); });
    cardUpgrade_ = CardList::onCardUpgrade.Subscribe([this] { OpenCardsCallback(); });
    newArena_ = UIManager::onNewArena.Subscribe([this] { ArenaLevelCallback(); });
    // The enemy has added itself to "totalKill" before it raises its death.
    enemyDied_ = Enemy::onDead.Subscribe([this](engine::Vec2) { EnemyDiedCallback(); });
}

void QuestTracker::CountEvent(QuestType type) {
    if (!questManager) return;
    // A copy: every update writes into the manager's map while this walks it.
    const std::map<int, Quest> open = questManager->uncompletedQuestDictionnary;
    for (const auto& [index, quest] : open) {
        if (quest.Type != type) continue;
        // Only the fraction is stored, so the event count is recovered by multiplying and rounding
        // away the float error: with target 3 and progress 0.3333, 0.9999 rounds to 1 and the new
        // progress is 2/3.
        const float counted = std::round(quest.progress * static_cast<float>(quest.target));
        questManager->UpdateQuestProgress(index, (counted + 1) / static_cast<float>(quest.target));
    }
}

void QuestTracker::EnemyDiedCallback() {
    if (!questManager) return;
    const std::map<int, Quest> open = questManager->uncompletedQuestDictionnary;
    for (const auto& [index, quest] : open) {
        if (quest.Type != QuestType::Kill) continue;
        // The total is not capped at the target: 12 kills against a target of 10 pass on 1.2.
        const int totalKill = engine::SaveStore::Current().GetInt("totalKill", 0);
        questManager->UpdateQuestProgress(
            index, static_cast<float>(totalKill) / static_cast<float>(quest.target));
    }
}
