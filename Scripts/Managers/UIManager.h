#pragma once

#include <string>

#include "Scripts/Managers/UIGameStage.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class GameManager;
class TowerController;
namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

// The screen manager: shows the menu, the battle screen or a result panel, starts a battle from
// the menu's Play button, and hides the throw controls while the hook is out.
class UIManager : public engine::Component {
  public:
    static inline engine::Ref<UIManager> instance;

    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::GameObject> menuPanel;
    engine::Ref<engine::GameObject> gamePanel;
    engine::Ref<engine::GameObject> gameWinPanel;
    engine::Ref<engine::GameObject> gameLosePanel;
    // The cards that pop up on the result panels; the panels' dim backdrops cover the screen at
    // once, so nothing but the card grows from nothing.
    engine::Ref<engine::GameObject> gameWinCard, gameLoseCard;
    engine::Ref<engine::GameObject> menuBar;
    engine::Ref<engine::GameObject> throwStartingButton;
    engine::Ref<engine::GameObject> upgradeHookPanel;
    engine::Ref<TowerController> towerController;
    // The result panels' labels: the arena, the enemies killed, their bonus and the gold won.
    engine::Ref<engine::Text> winArenaText, winGoldText, winBonusGoldText, winEnemyCountText;
    engine::Ref<engine::Text> loseArenaText, loseGoldText, loseBonusGoldText, loseEnemyCountText;
    // Heard as a result panel's figures count up.
    engine::Ref<engine::AudioSource> countTickSound;
    // Raised by every win, before the win panel pays.
    static inline engine::Signal<> onNewArena;
    engine::Ref<engine::AudioSource> mainTheme;
    engine::Ref<engine::AudioSource> battleTheme;
    // The menu's line about the arena Play opens, and the one under it that says what to do.
    engine::Ref<engine::Text> menuArenaText;
    engine::Ref<engine::Text> menuHintText;
    std::string playHint;           // what to do, before every arena is won
    std::string everyArenaWonHint;  // once it is: Play replays the last arena
    std::string noEnergyHint;       // while Play cannot be paid: where energy comes from
    // The energy Play asks of the wallet once the tutorial is done, and the row on the Play
    // button that shows it (hidden while Play is free).
    int playEnergyPrice = 0;
    engine::Ref<engine::GameObject> playPriceRow;

    // Shows the screens of `stage`; a value outside the stages changes nothing.
    void GameUIStageChanged(UIGameStage stage);
    // Leaves the menu for the battle on the arena the player has reached: once the tutorial is
    // done the wallet checks the energy first.
    void PlayButton();
    // Whether Play would start a battle now: always before the tutorial is done, then while the
    // wallet holds the energy it asks.
    bool PlayIsPayable() const;
    // Hides the hook-upgrade panel and shows the start-throw button.
    void StartWave();
    // Opens a closed panel from nothing, or shrinks an open one away, in 0.2 s.
    void TogglePanel(engine::GameObject& panel);
    void StartingThrow();
    void EndingThrow();
    // The result panels pop up, count up the kills, then their bonus, then the arena's reward,
    // and pay the gold at once. A battle ends once (BattleState), so only its first result pays.
    void GameWinPanel();
    void GameLosePanel();
    // The panels' continue buttons: reset the tower and the power-up bar and reload the game from
    // its first scene, which opens on the menu.
    void GameWinButton();
    void GameLoseButton();

    // The ground set of an arena: five looks shared out over the first thirteen arenas.
    static int ArenaGroundSet(int waveIndex);

  protected:
    void OnCreate() override;
    void OnStart() override;
    // In the menu, the Play button's price and the hint follow the energy held.
    void OnUpdate() override;

  private:
    void ShowArenaToPlay();
    void ShowPlayOffer();
    static bool PlayAsksEnergy();
    // The arena's gold for a win at saved index `waveIndex`; the last arena's past the table.
    int ArenaWinReward(int waveIndex) const;
    // The gold the battle's kills pay on either result panel.
    int KillBonus() const;
    // The arena the battle was played in, counted from 1 as the menu counts.
    int ArenaPlayed() const;
    struct ResultLabels {
        const engine::Ref<engine::Text>& arena;
        const engine::Ref<engine::Text>& kills;
        const engine::Ref<engine::Text>& bonus;
        const engine::Ref<engine::Text>& gold;
    };
    // What both result panels do: pop up `card`, show the arena played, count up the kills, their
    // bonus and `reward` (over `rewardSeconds`) one after the other, and pay the gold at once.
    void ShowResult(engine::GameObject* card, const ResultLabels& labels, int reward,
                    float rewardSeconds);
    void Reload();

    const std::string* arenaHint_ = nullptr;  // the menu's hint while Play can be paid
    engine::Subscription throwStarting_, throwEnding_, gameLose_, gameWin_;
};
