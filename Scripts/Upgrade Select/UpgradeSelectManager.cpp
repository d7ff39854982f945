/*
 * Runs the power-up choice, from drawing the cards to raising the signal that delivers the picked
 * power-up. PowerUpPanelOpen draws through GetUpgrade and sets choiceOpen; a card's listener calls
 * Select, which goes through Grant and ClosePanel and then opens the next waiting choice. The
 * choiceOpen flag lives in the scene's BattleState and gates opening, picking and closing. Cards
 * find their power-up by position in drawn_, so child order and draw order must match.
 */
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"

#include <algorithm>
#include <utility>

#include "Scripts/Extensions/BattleState.h"
#include "Scripts/Extensions/PanelToggle.h"
#include "Scripts/Extensions/TransformExtensions.h"
#include "Scripts/Upgrade Select/UpgradeSelectButton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Selectable.h"

namespace {

// Must agree with Grant: a kind that Grant ignores has to return false here, or a card could be
// drawn that gives nothing.
bool HasEffect(UpgradeType type) {
    switch (type) {
        case UpgradeType::TowerHealth:
        case UpgradeType::HookLenght:
        case UpgradeType::HookStrenght:
        case UpgradeType::DamageUpgrade:
        case UpgradeType::HealthUpgrade:
        case UpgradeType::TokenAdd:
            return true;
        case UpgradeType::EpicHeroCount:
        case UpgradeType::LegendaryHeroCount:
            break;
    }
    return false;
}

void Play(const engine::Ref<engine::AudioSource>& sound) {
    if (sound && sound->gameObject().activeInHierarchy()) sound->Play();
}

}  // namespace

void UpgradeSelectManager::PowerUpPanelOpen() {
    if (!powerUpPanel) {
        engine::Log::Error("The power-up choice has no panel");
        return;
    }
    BattleState& battle = BattleState::Of(scene());
    // Once the battle is over a choice would only cover the result panel.
    if (battle.over()) return;
    // The request is only counted, because a new draw now would replace the power-ups behind the
    // cards on screen.
    if (battle.choiceOpen) {
        ++choicesWaiting_;
        return;
    }
    // A panel with no card to press would keep the battle standing still for good.
    if (std::none_of(upgradeData.begin(), upgradeData.end(), Offerable)) {
        engine::Log::Warning("There is no power-up to offer; the power-up panel stays closed");
        return;
    }
    panel_toggle::Open(*powerUpPanel);
    GetUpgrade();
    Play(openSound);
    // Set before the signal is raised, so listeners already see the choice as open.
    battle.choiceOpen = true;
    onPowerUpPanelOpened.Raise();
}

void UpgradeSelectManager::ClosePanel() {
    BattleState& battle = BattleState::Of(scene());
    // Lets EndChoices be called with no choice open, without raising a closing signal that no
    // opening preceded.
    if (!battle.choiceOpen || !powerUpPanel) return;
    panel_toggle::Close(*powerUpPanel);
    battle.choiceOpen = false;
    onPowerUpPanelClosed.Raise();
}

void UpgradeSelectManager::EndChoices() {
    choicesWaiting_ = 0;
    ClosePanel();
}

bool UpgradeSelectManager::Offerable(const UpgradeConfig& upgrade) {
    return upgrade && HasEffect(upgrade->upgradeType);
}

void UpgradeSelectManager::GetUpgrade() {
    if (!buttonTransform) {
        engine::Log::Error("The power-up choice has no container for its cards");
        return;
    }
    // Drawn without putting back: no card repeats, and a short list shows each of its entries.
    left_.clear();
    // Entries are told apart by position, so a power-up listed twice in upgradeData has two
    // chances and can fill two cards.
    for (const UpgradeConfig& upgrade : upgradeData)
        if (Offerable(upgrade)) left_.push_back(upgrade);
    drawn_.clear();
    // With five offerable entries the rounds pick from 5, 4 and 3; with two, left_ runs empty
    // after the second round and two cards are shown.
    while (static_cast<int>(drawn_.size()) < kCards && !left_.empty()) {
        const auto r =
            static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left_.size())));
        drawn_.push_back(std::move(left_[r]));
        // The move has emptied this slot, so it must go before the next pick.
        left_.erase(left_.begin() + static_cast<std::ptrdiff_t>(r));
    }
    // The cards of the last draw are refilled when there are as many; otherwise they are made
    // anew, each pressing the power-up of its place in the draw.
    if (buttonTransform->childCount() != static_cast<int>(drawn_.size())) {
        TransformExtensions::Clear(*buttonTransform);
        for (std::size_t card = 0; card < drawn_.size(); ++card) {
            engine::GameObject& copy = scene().Spawn(buttonPrefabs, buttonTransform.get());
            auto* button = copy.GetComponentInChildren<UpgradeSelectButton>(true);
            if (!button) continue;
            // The listener keeps the card's place, not its power-up, so a refilled card grants
            // whatever drawn_ now holds there and needs no second listener. The reference and the
            // size test cover a manager that is gone and a shorter draw.
            if (engine::Button* select = button->GetButton())
                select->AddListener([self = engine::Ref<UpgradeSelectManager>(*this), card] {
                    if (self && card < self->drawn_.size()) self->Select(*self->drawn_[card]);
                });
        }
    }
    for (std::size_t card = 0; card < drawn_.size(); ++card) {
        auto* button =
            buttonTransform->GetChild(static_cast<int>(card))
                ->gameObject()
                .GetComponentInChildren<UpgradeSelectButton>(true);
        if (!button) {
            engine::Log::Error("The power-up card template has no UpgradeSelectButton");
            continue;
        }
        const UpgradeSelectSO& upgrade = *drawn_[card];
        button->Config(upgrade.upgradeBg, upgrade.upgradeIcon, upgrade.upgradeName,
                       upgrade.upgradeDescription);
    }
}

void UpgradeSelectManager::Select(const UpgradeSelectSO& upgrade) {
    // The choice of this opening is made (or the battle is over): later taps grant nothing.
    if (!BattleState::Of(scene()).choiceOpen) return;
    Play(pickSound);
    Grant(upgrade.upgradeType, upgrade.amount);
    // Must precede PowerUpPanelOpen below, which would find choiceOpen still set and count the
    // request again instead of opening.
    ClosePanel();
    if (choicesWaiting_ > 0) {
        // With two waiting, this pick leaves one and opens a draw, and the next pick leaves none.
        // The new draw clears drawn_, where a card's `upgrade` lives, so `upgrade` must not be
        // used after it.
        --choicesWaiting_;
        PowerUpPanelOpen();
    }
}

// The two hook signals carry no value, so `amount` has no effect for them.
void UpgradeSelectManager::Grant(UpgradeType type, int amount) {
    switch (type) {
        case UpgradeType::TowerHealth:
            return towerHealthItem.Raise(amount);
        case UpgradeType::HookLenght:
            return hookLenghtItem.Raise();
        case UpgradeType::HookStrenght:
            return hookStranghtItem.Raise();
        case UpgradeType::DamageUpgrade:
            return heroDamageItem.Raise(amount);
        case UpgradeType::HealthUpgrade:
            return heroHealthItem.Raise(amount);
        case UpgradeType::TokenAdd:
            return tokenAddItem.Raise(amount);
        case UpgradeType::EpicHeroCount:
        case UpgradeType::LegendaryHeroCount:
            return;  // never offered
    }
}

// The operations of the cards' kinds, for a caller outside the panel (the health passage): they
// grant the power-up, then offer a choice.
void UpgradeSelectManager::TowerUpgradeHealthItem(int amount) {
    // The grant does not look at the battle's state; only the choice after it is refused once the
    // battle is over.
    Grant(UpgradeType::TowerHealth, amount);
    PowerUpPanelOpen();
}

void UpgradeSelectManager::HookLenghtUpgrade() {
    Grant(UpgradeType::HookLenght, 0);
    PowerUpPanelOpen();
}

void UpgradeSelectManager::HookStrangthItem() {
    Grant(UpgradeType::HookStrenght, 0);
    PowerUpPanelOpen();
}

void UpgradeSelectManager::TokenAddItem(int amount) {
    Grant(UpgradeType::TokenAdd, amount);
    PowerUpPanelOpen();
}

void UpgradeSelectManager::HeroDamageItem(int amount) {
    Grant(UpgradeType::DamageUpgrade, amount);
    PowerUpPanelOpen();
}

// With a panel already open the health is still granted at once, and only the extra choice waits
// in choicesWaiting_.
void UpgradeSelectManager::HeroHealthItem(int amount) {
    Grant(UpgradeType::HealthUpgrade, amount);
    PowerUpPanelOpen();
}
