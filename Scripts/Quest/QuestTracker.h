#pragma once

#include "Scripts/Quest/QuestType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class QuestManager;

// Turns the game's events into quest progress: each watched advert, menu tower upgrade, hero-card
// upgrade press and arena win adds one step to every open quest of its type, and each enemy death
// measures the open kill quests against the saved kill total. Lives beside the QuestManager.
class QuestTracker : public engine::Component {
  public:
    engine::Ref<QuestManager> questManager;  // taken from the same object at creation

    void AdsWatchCallback() { CountEvent(QuestType::AdsWatch); }
    void TowerUpgradeCallback() { CountEvent(QuestType::TowerUpgrade); }
    void OpenCardsCallback() { CountEvent(QuestType::UpgradeCard); }
    void ArenaLevelCallback() { CountEvent(QuestType::ArenaLevel); }
    // Kill quests: progress is "totalKill" over the target.
    void EnemyDiedCallback();

  protected:
    void OnCreate() override;

  private:
    // One more event for every open quest of `type`: progress (events so far + 1) / target.
    void CountEvent(QuestType type);

    engine::Subscription watchAds_, towerUpgrade_, cardUpgrade_, newArena_, enemyDied_;
};
