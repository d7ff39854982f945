#pragma once

#include <vector>

#include "Scripts/Upgrade Select/UpgradeSelectSO.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

// The power-up choice. A full power-up bar opens the panel with three cards drawn from
// upgradeData, and the battle stands still; pressing a card grants its power-up through one of
// the signals below, which the tower, the hook stats and the hero units answer, and closes the
// panel, so the battle goes on. One card counts per opening: a second tap, on the same card or
// another, while the panel closes grants nothing. A choice asked for while one is open (a second
// full bar, a second passage) waits and opens once the first is made, so none is lost; once the
// battle is over none opens.
class UpgradeSelectManager : public engine::Component {
  public:
    std::vector<UpgradeConfig> upgradeData;          // editor
    engine::Ref<engine::GameObject> powerUpPanel;    // editor; inactive while closed
    engine::Template buttonPrefabs;                  // editor; carries an UpgradeSelectButton
    engine::Ref<engine::Transform> buttonTransform;  // editor; holds the cards of the last draw
    engine::Ref<engine::AudioSource> openSound;      // editor
    engine::Ref<engine::AudioSource> pickSound;      // editor

    // The panel opened or closed: the battle stands still or goes on.
    static inline engine::Signal<> onPowerUpPanelOpened;
    static inline engine::Signal<> onPowerUpPanelClosed;
    // The tower-health card, with the health it adds for this battle.
    static inline engine::Signal<int> towerHealthItem;
    // The hook-length card: +10 m for free.
    static inline engine::Signal<> hookLenghtItem;
    // The hook-strength card: +1 capacity for free.
    static inline engine::Signal<> hookStranghtItem;
    // The token card, with the number of throw tokens it grants.
    static inline engine::Signal<int> tokenAddItem;
    // The hero cards, with the damage or health every living hero unit gains.
    static inline engine::Signal<int> heroDamageItem;
    static inline engine::Signal<int> heroHealthItem;

    static constexpr int kCards = 3;

    // Offers a choice: opens the panel with a fresh draw, or, while a choice is open, has one
    // more wait for it.
    void PowerUpPanelOpen();
    // Closes an open choice without a card and drops those waiting: the battle is over.
    void EndChoices();
    // Fills the cards: kCards different power-ups, or every one when there are fewer. The cards
    // of the last draw are kept and refilled, and only made anew when their number changes.
    void GetUpgrade();
    void TowerUpgradeHealthItem(int amount);
    void HookLenghtUpgrade();
    void HookStrangthItem();
    void TokenAddItem(int amount);
    void HeroDamageItem(int amount);
    void HeroHealthItem(int amount);

  private:
    // A card's press: grants `upgrade` and closes the choice, once per opening.
    void Select(const UpgradeSelectSO& upgrade);
    // Raises the signal of a power-up of `type`.
    static void Grant(UpgradeType type, int amount);
    void ClosePanel();
    // Whether a card can offer `upgrade`: its kind does something.
    static bool Offerable(const UpgradeConfig& upgrade);

    int choicesWaiting_ = 0;
    // The power-ups on the cards, in their order, and those a draw has left; kept between draws
    // so a draw allocates nothing once the first has been made.
    std::vector<UpgradeConfig> drawn_;
    std::vector<UpgradeConfig> left_;
};
