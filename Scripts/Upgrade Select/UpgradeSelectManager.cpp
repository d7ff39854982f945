#include "Scripts/Upgrade Select/UpgradeSelectManager.h"

#include <utility>

#include "Scripts/Extensions/BattleState.h"
#include "Scripts/Extensions/TransformExtensions.h"
#include "Scripts/Upgrade Select/UpgradeSelectButton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"

namespace {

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
    engine::GameObject& panel = *powerUpPanel;
    engine::Transform& scale = panel.transform();
    // A toggle replaces the tween of the one before, so a late closing tween can never shut a
    // panel that has opened again since.
    engine::KillTweensOf(panel);
    if (panel.activeSelf()) {
        engine::ScaleTo(scale, {0, 0, 0}, kToggleSeconds)
            .SetEase(engine::Ease::InBack)
            .OnComplete([ref = engine::Ref<engine::GameObject>(panel)] {
                if (ref) ref->SetActive(false);
            });
        battle.choiceOpen = false;
        onPowerUpPanelClosed.Raise();
        return;
    }
    // Once the battle is over a choice would only cover the result panel.
    if (battle.over()) return;
    // A panel with no card to press would keep the battle standing still for good.
    if (Offerable().empty()) {
        engine::Log::Warning("There is no power-up to offer; the power-up panel stays closed");
        return;
    }
    panel.SetActive(true);
    scale.setLocalScale({0, 0, 0});
    engine::ScaleTo(scale, {1, 1, 1}, kToggleSeconds).SetEase(engine::Ease::OutBack);
    GetUpgrade();
    Play(openSound);
    battle.choiceOpen = true;
    onPowerUpPanelOpened.Raise();
}

std::vector<UpgradeConfig> UpgradeSelectManager::Offerable() const {
    std::vector<UpgradeConfig> offerable;
    for (const UpgradeConfig& upgrade : upgradeData)
        if (upgrade && HasEffect(upgrade->upgradeType)) offerable.push_back(upgrade);
    return offerable;
}

void UpgradeSelectManager::GetUpgrade() {
    if (!buttonTransform) {
        engine::Log::Error("The power-up choice has no container for its cards");
        return;
    }
    TransformExtensions::Clear(*buttonTransform);
    // Drawn without putting back: no card repeats, and a short list shows each of its entries.
    std::vector<UpgradeConfig> left = Offerable();
    for (int card = 0; card < kCards && !left.empty(); ++card) {
        const auto r =
            static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
        UpgradeConfig upgrade = std::move(left[r]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(r));

        engine::GameObject& copy = scene().Spawn(buttonPrefabs, buttonTransform.get());
        auto* button = copy.GetComponentInChildren<UpgradeSelectButton>(true);
        if (!button) {
            engine::Log::Error("The power-up card template has no UpgradeSelectButton");
            continue;
        }
        button->Config(upgrade->upgradeBg, upgrade->upgradeIcon, upgrade->upgradeName,
                       upgrade->upgradeDescription);
        if (engine::Button* select = button->GetButton())
            select->AddListener([self = engine::Ref<UpgradeSelectManager>(*this), upgrade] {
                if (self) self->Select(*upgrade);
            });
    }
}

void UpgradeSelectManager::Select(const UpgradeSelectSO& upgrade) {
    Play(pickSound);
    switch (upgrade.upgradeType) {
        case UpgradeType::TowerHealth:
            return TowerUpgradeHealthItem(upgrade.amount);
        case UpgradeType::HookLenght:
            return HookLenghtUpgrade();
        case UpgradeType::HookStrenght:
            return HookStrangthItem();
        case UpgradeType::DamageUpgrade:
            return HeroDamageItem(upgrade.amount);
        case UpgradeType::HealthUpgrade:
            return HeroHealthItem(upgrade.amount);
        case UpgradeType::TokenAdd:
            return TokenAddItem(upgrade.amount);
        case UpgradeType::EpicHeroCount:
        case UpgradeType::LegendaryHeroCount:
            return;  // never offered
    }
}

void UpgradeSelectManager::TowerUpgradeHealthItem(int amount) {
    towerHealthItem.Raise(amount);
    PowerUpPanelOpen();
}

void UpgradeSelectManager::HookLenghtUpgrade() {
    hookLenghtItem.Raise();
    PowerUpPanelOpen();
}

void UpgradeSelectManager::HookStrangthItem() {
    hookStranghtItem.Raise();
    PowerUpPanelOpen();
}

void UpgradeSelectManager::TokenAddItem(int amount) {
    tokenAddItem.Raise(amount);
    PowerUpPanelOpen();
}

void UpgradeSelectManager::HeroDamageItem(int amount) {
    heroDamageItem.Raise(amount);
    PowerUpPanelOpen();
}

void UpgradeSelectManager::HeroHealthItem(int amount) {
    heroHealthItem.Raise(amount);
    PowerUpPanelOpen();
}
