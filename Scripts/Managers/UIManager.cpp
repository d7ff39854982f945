/*
 * Switches between the menu, battle and result screens, starts battles and pays their gold.
 * OnCreate subscribes to the throw signals and to both end-of-battle signals, which then drive the
 * throw controls and the result panels. PlayButton settles the energy, shows the battle screen and
 * starts the waves from the saved "WaveIndex"; the menu line, the win reward and the arena number
 * on a result are worked out from the same key. The continue buttons close the round through
 * Reload.
 */
#include "Scripts/Managers/UIManager.h"

#include <algorithm>
#include <string>

#include "Scripts/Data/DataManager.h"
#include "Scripts/Extensions/PanelToggle.h"
#include "Scripts/Extensions/SingleInstance.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Wave/WaveManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kPopUpSeconds = 0.5f;
constexpr float kCountUpSeconds = 1;
constexpr float kLoseRewardSeconds = 0.5f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Counts `label` up from 0 to `end` after `delay` seconds, playing `tick` as its figure moves.
void CountUp(const engine::Ref<engine::Text>& label, const std::string& prefix, int end,
             float delay, float duration, const engine::Ref<engine::AudioSource>& tick) {
    if (!label) return;
    // A row waiting for its turn reads 0, not blank.
    label->setText(prefix + "0");
    // The setter keeps a plain pointer to the label, so the label has to outlive the tween, which
    // is attached to the label's own game object.
    engine::Text* text = label.get();
    engine::TweenValue<int>(
        text->gameObject(), [] { return 0; },
        [text, prefix, tick, shown = 0](int value) mutable {
            // The tween can deliver the same figure many times over; only a change rewrites the
            // text and may tick. A count that ends at 0 therefore stays silent.
            if (value == shown) return;
            shown = value;
            text->setText(prefix + std::to_string(value));
            // One tick at a time: a fast count does not pile its ticks into a buzz.
            if (tick && !tick->isPlaying()) tick->Play();
        },
        end, duration)
        .SetDelay(delay);
}

void ShowNumber(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->setText(std::to_string(value));
}

void PayGold(int amount) {
    if (DataManager* wallet = DataManager::instance.get())
        wallet->AddGold(amount);
    else
        engine::Log::Error("There is no wallet to pay " + std::to_string(amount) + " gold into");
}

const std::string kKillsPrefix = "Number of enemies killed: ";

}  // namespace

void UIManager::OnCreate() {
    ClaimSingleInstance(instance, *this);
    // The handlers capture this, so they must not outlive the object; their subscriptions are held
    // in its own members.
    throwStarting_ = Hook::onThrowStarting.Subscribe([this] { StartingThrow(); });
    throwEnding_ = Hook::onThrowEnding.Subscribe([this] { EndingThrow(); });
    gameLose_ = TowerController::onGameLose.Subscribe([this] { GameLosePanel(); });
    gameWin_ = EnemyTowerController::onGameWin.Subscribe([this] { GameWinPanel(); });
}

void UIManager::OnStart() {
    GameUIStageChanged(UIGameStage::Menu);
    ShowArenaToPlay();
}

void UIManager::OnUpdate() {
    // Asked again every frame because the energy can change while the menu is open.
    if (menuPanel && menuPanel->activeInHierarchy()) ShowPlayOffer();
}

void UIManager::GameUIStageChanged(UIGameStage stage) {
    switch (stage) {
        case UIGameStage::Menu:
            SetActive(menuPanel, true);
            SetActive(gamePanel, false);
            SetActive(gameWinPanel, false);
            SetActive(gameLosePanel, false);
            SetActive(menuBar, true);
            break;
        case UIGameStage::Game:
            SetActive(menuPanel, false);
            SetActive(gamePanel, true);
            SetActive(gameWinPanel, false);
            SetActive(gameLosePanel, false);
            SetActive(menuBar, false);
            break;
        // Neither result stage touches the menu bar: the Game stage has hidden it already, and it
        // stays hidden until Menu shows it again.
        case UIGameStage::GameWin:
            SetActive(menuPanel, false);
            SetActive(gamePanel, false);
            SetActive(gameWinPanel, true);
            SetActive(gameLosePanel, false);
            break;
        case UIGameStage::GameLose:
            SetActive(menuPanel, false);
            SetActive(gamePanel, false);
            SetActive(gameWinPanel, false);
            SetActive(gameLosePanel, true);
            break;
    }
}

// Indices count from 0: the twelfth arena, index 11, shares ground 1 with the third and fourth.
int UIManager::ArenaGroundSet(int waveIndex) {
    switch (waveIndex) {
        case 2:
        case 3:
        case 11:
            return 1;
        case 4:
        case 5:
        case 12:
            return 2;
        case 6:
        case 7:
            return 3;
        case 8:
        case 9:
            return 4;
        default:  // 0, 1, 10 and every index outside the table
            return 0;
    }
}

bool UIManager::PlayAsksEnergy() {
    // Only the presence of the key counts, not its value.
    return engine::SaveStore::Current().HasKey("Tutorial");
}

// Answers without asking the wallet to purchase anything, so it can be called every frame. A
// missing wallet gives false once energy is asked for, matching PlayButton, which then refuses to
// start.
bool UIManager::PlayIsPayable() const {
    if (!PlayAsksEnergy()) return true;
    const DataManager* wallet = DataManager::instance.get();
    return wallet && wallet->energy >= playEnergyPrice;
}

void UIManager::PlayButton() {
    if (PlayAsksEnergy()) {
        DataManager* wallet = DataManager::instance.get();
        if (!wallet) {
            engine::Log::Error("There is no wallet to check the energy; the battle does not start");
            return;
        }
        // Comes before the music and the screen change, so a refusal leaves the menu as it was.
        if (!wallet->TryPurchaseEnergy(playEnergyPrice)) return;
    }
    if (mainTheme) mainTheme->Stop();
    if (battleTheme) battleTheme->Play();
    GameUIStageChanged(UIGameStage::Game);

    const int index = engine::SaveStore::Current().GetInt("WaveIndex", 0);
    WaveManager* spawner = WaveManager::instance.get();
    // Once every arena has been won the last one is replayed, on its own ground.
    const int arena = spawner ? spawner->PlayableWaveIndex(index) : index;
    if (gameManager)
        if (engine::GameObject* ground = gameManager->GetArenaTileset(ArenaGroundSet(arena)))
            ground->SetActive(true);
    if (!spawner) {
        engine::Log::Error("There is no wave spawner; the battle brings no enemies");
        return;
    }
    // The spawner receives the saved index as it is; the playable index above serves only to
    // choose the ground.
    spawner->StartWaves(index);
}

void UIManager::StartWave() {
    SetActive(upgradeHookPanel, false);
    SetActive(throwStartingButton, true);
}

void UIManager::StartingThrow() {
    SetActive(throwStartingButton, false);
    SetActive(upgradeHookPanel, false);
}

// Unlike StartWave, which hides the upgrade panel, the end of a throw brings it back together with
// the throw button.
void UIManager::EndingThrow() {
    SetActive(upgradeHookPanel, true);
    SetActive(throwStartingButton, true);
}

void UIManager::TogglePanel(engine::GameObject& panel) {
    panel_toggle::Toggle(panel);
}

void UIManager::ShowArenaToPlay() {
    const WaveManager* spawner = WaveManager::instance.get();
    // Without waves there is no entry to read below. Past this check the code relies on
    // PlayableWaveIndex returning an index inside waves.
    if (!spawner || spawner->waves.empty()) return;
    const int reached = engine::SaveStore::Current().GetInt("WaveIndex", 0);
    const int arena = spawner->PlayableWaveIndex(reached);
    const Wave& wave = spawner->waves[static_cast<std::size_t>(arena)];
    // With 13 waves a saved 13 means every arena is won, and the line then names the last one as
    // ARENA 13 / 13.
    const bool everyArenaWon = reached >= static_cast<int>(spawner->waves.size());
    if (menuArenaText)
        menuArenaText->setText("ARENA " + std::to_string(arena + 1) + " / " +
                               std::to_string(spawner->waves.size()) + "  " + wave.waveName);
    // Points at one of this object's own strings, so ShowPlayOffer can repeat the choice each
    // frame without reading the save for it. Until it is set, ShowPlayOffer leaves the hint text
    // alone.
    arenaHint_ = everyArenaWon ? &everyArenaWonHint : &playHint;
    ShowPlayOffer();
}

void UIManager::ShowPlayOffer() {
    SetActive(playPriceRow, PlayAsksEnergy() && playEnergyPrice > 0);
    if (!menuHintText || !arenaHint_) return;
    // Short of energy, the hint says where more comes from; once it is back, what Play opens.
    const std::string& hint = PlayIsPayable() ? *arenaHint_ : noEnergyHint;
    // This runs every frame in the menu, so the label is written only when the hint really
    // changes.
    if (menuHintText->text() != hint) menuHintText->setText(hint);
}

int UIManager::ArenaWinReward(int waveIndex) const {
    // The empty table has to be ruled out first: its upper bound would be -1, and std::clamp is
    // undefined when the upper bound is below the lower.
    if (!gameManager || gameManager->arenaWinReward.empty()) return 0;
    const auto& rewards = gameManager->arenaWinReward;
    // With 10 rewards, index 12 pays entry 9 and a negative index pays entry 0.
    return rewards[static_cast<std::size_t>(
        std::clamp(waveIndex, 0, static_cast<int>(rewards.size()) - 1))];
}

int UIManager::KillBonus() const {
    const int perKill = gameManager ? gameManager->killBonusGold : 0;
    // Ten kills at 5 gold each pay 50; without a game manager a kill is worth 0.
    return engine::SaturatingMultiply(perKill, GameManager::enemyCount);
}

// A saved index of 3 reads as arena 4. The save is read at the time of the call, so this has to
// run before "WaveIndex" moves on.
int UIManager::ArenaPlayed() const {
    const int waveIndex = engine::SaveStore::Current().GetInt("WaveIndex", 0);
    const WaveManager* spawner = WaveManager::instance.get();
    const int arena = spawner ? spawner->PlayableWaveIndex(waveIndex) : waveIndex;
    return engine::SaturatingAdd(arena, 1);
}

void UIManager::ShowResult(engine::GameObject* card, const ResultLabels& labels, int reward,
                           float rewardSeconds) {
    if (card) panel_toggle::Open(*card, kPopUpSeconds);
    ShowNumber(labels.arena, ArenaPlayed());
    const int bonus = KillBonus();
    // Each row counts once the one above it has finished.
    CountUp(labels.kills, kKillsPrefix, GameManager::enemyCount, 0, kCountUpSeconds,
            countTickSound);
    // The kills count from 0 to 1 second and the bonus from 1 to 2; the gold starts at 2 and ends
    // at 3 after a win or at 2.5 after a loss.
    CountUp(labels.bonus, "", bonus, kCountUpSeconds, kCountUpSeconds, countTickSound);
    CountUp(labels.gold, "", reward, 2 * kCountUpSeconds, rewardSeconds, countTickSound);
    // The gold label shows the reward alone: with a reward of 100 and a bonus of 60 the rows read
    // 60 and 100, and the wallet gets 160. Paying here rather than after the count means that
    // leaving early costs the player nothing.
    PayGold(engine::SaturatingAdd(reward, bonus));
}

void UIManager::GameWinPanel() {
    GameUIStageChanged(UIGameStage::GameWin);
    // The saved index is read after this signal, so a subscriber that moved it at once would
    // change both the reward and the arena number shown.
    onNewArena.Raise();
    // "WaveIndex" still names the arena just won: it moves on after the win's delivery.
    const int reward = ArenaWinReward(engine::SaveStore::Current().GetInt("WaveIndex", 0));
    // Without a separate card the whole panel pops up instead.
    ShowResult(gameWinCard ? gameWinCard.get() : gameWinPanel.get(),
               {winArenaText, winEnemyCountText, winBonusGoldText, winGoldText}, reward,
               kCountUpSeconds);
}

// A loss has no arena reward, but its kills still pay their bonus.
void UIManager::GameLosePanel() {
    GameUIStageChanged(UIGameStage::GameLose);
    ShowResult(gameLoseCard ? gameLoseCard.get() : gameLosePanel.get(),
               {loseArenaText, loseEnemyCountText, loseBonusGoldText, loseGoldText}, 0,
               kLoseRewardSeconds);
}

void UIManager::GameWinButton() {
    Reload();
}

void UIManager::GameLoseButton() {
    GameUIStageChanged(UIGameStage::Menu);
    Reload();
}

// The resets use objects this scene refers to, so they come before the load that replaces it.
void UIManager::Reload() {
    if (towerController) towerController->ResetTower();
    if (gameManager) gameManager->PowerUpReset();
    engine::Runtime::Current().LoadScene(0);
}
