/*
 * Ties signals to audio sources: the subscriptions, kept as members, lead to Play, and the two
 * battle results pass through BattleEnds first.
 */
#include "Scripts/Managers/GameSounds.h"

#include "Scripts/Manager/Menu/MenuUIManager.h"
#include "Scripts/Menu/CardList.h"
#include "Scripts/Quest/QuestContainer.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"

void GameSounds::OnCreate() {
    gameWin_ = EnemyTowerController::onGameWin.Subscribe([this] { BattleEnds(winSound); });
    gameLose_ = TowerController::onGameLose.Subscribe([this] { BattleEnds(loseSound); });
    towerUpgrade_ = TowerController::onTowerUpgrade.Subscribe([this] { Play(upgradeSound); });
    cardUpgrade_ = CardList::onCardUpgrade.Subscribe([this] { Play(upgradeSound); });
    rewardClaimed_ = QuestContainer::onRewardClaimed.Subscribe([this](int) { Play(claimSound); });
}

void GameSounds::OnStart() {
    if (!pageStrip) return;
    pageChanged_ = pageStrip->pageChanged.Subscribe([this](int page) {
        // With page_ at -1 the first report is only stored; later 0 to 1 sounds, while 1 to 1
        // stays silent.
        if (page_ >= 0 && page != page_) Play(pageSound);
        page_ = page;
    });
}

void GameSounds::BattleEnds(const engine::Ref<engine::AudioSource>& sound) {
    // The result is heard on its own; the panel's continue reloads the scene, whose menu theme
    // starts again.
    if (battleTheme) battleTheme->Stop();
    // Started after the theme has stopped, so the two do not overlap.
    Play(sound);
}

void GameSounds::Play(const engine::Ref<engine::AudioSource>& source) {
    // A source left unset in the editor is skipped, so that event is simply silent.
    if (source) source->Play();
}
