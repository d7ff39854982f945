#include "Scripts/Managers/HookManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/Data/DataManager.h"
#include "Scripts/Extensions/SingleInstance.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Menu/PopUpController.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr int kTokensPerThrow = 10;
constexpr int kBuyTokenGold = 100;
constexpr int kBoughtTokens = 30;
constexpr int kTokensAfterBattle = 20;
// The length at which the hook is reported as at its largest; the upgrade still goes ahead.
constexpr int kLengthNoticeMetres = 100;
// The first price of the table belongs to a length of 30 m, a strength of 3 and a level of 3.
constexpr int kFirstTableValue = 3;

int LengthIndex(int metres) {
    return metres / 10 - kFirstTableValue;
}
int LevelIndex(int level) {
    return level - kFirstTableValue;
}

}  // namespace

void HookManager::OnCreate() {
    // A second keeper removes its own object; its subscriptions below end with it.
    ClaimSingleInstance(instance, *this);
    Load();
    lengthItem_ = UpgradeSelectManager::hookLenghtItem.Subscribe([this] { PowerUpLength(); });
    strengthItem_ = UpgradeSelectManager::hookStranghtItem.Subscribe([this] { PowerUpStrength(); });
    tokenItem_ =
        UpgradeSelectManager::tokenAddItem.Subscribe([this](int value) { AddToken(value); });
    gameLose_ = TowerController::onGameLose.Subscribe([this] { ResetToken(); });
    gameWin_ = EnemyTowerController::onGameWin.Subscribe([this] { ResetToken(); });
}

bool HookManager::InTable(int index) const {
    return index >= 0 && index < static_cast<int>(costs.size());
}

void HookManager::Load() {
    if (costs.empty()) {
        engine::Log::Error("The hook's price table is empty; using the default table");
        costs.assign(kDefaultCosts.begin(), kDefaultCosts.end());
    }
    // A saved value the table does not price (a damaged store) is brought to the nearest one it
    // does, so no price is ever read outside the table. The store itself is left as it is.
    const int lastIndex = static_cast<int>(costs.size()) - 1;
    auto load = [&](const char* key, int valuesPerPrice) {
        const int saved =
            engine::SaveStore::Current().GetInt(key, kFirstTableValue * valuesPerPrice);
        const int lowest = kFirstTableValue * valuesPerPrice;
        const int highest = (kFirstTableValue + lastIndex + 1) * valuesPerPrice - 1;
        const int value = std::clamp(saved, lowest, highest);
        if (value != saved)
            engine::Log::Warning(std::string("Saved ") + key + " " + std::to_string(saved) +
                                 " lies outside the price table; using " + std::to_string(value));
        return value;
    };
    hookLength = -load("Length", 10);
    hookStrength = load("Strength", 1);
    offlineEarnings = load("Offline", 1);
    lengthCost = costs[LengthIndex(lengthMetres())];
    strengthCost = costs[LevelIndex(hookStrength)];
    towerUpgradeCost = costs[LevelIndex(offlineEarnings)];
}

void HookManager::OnStart() {
    UpdateTexts();
    token = engine::SaturatingAdd(token, kTokensAfterBattle);
    UpdateTokenText();
}

void HookManager::OnUpdate() {
    if (!startThrowButton) return;
    const bool affordable = token >= Hook::throwCount * kTokensPerThrow;
    if (auto* animator = startThrowButton->GetComponent<engine::Animator>()) {
        if (affordable)
            animator->Play("Idle");
        else
            animator->Stop();
    }
    if (auto* image = startThrowButton->GetComponent<engine::Image>())
        image->sprite = affordable ? startThrowButtonFront : startThrowButtonBack;
}

bool HookManager::TryPurchaseToken(int price) {
    if (token < price) {
        ShowNotice("NOT ENOUGH TOKEN");
        return false;
    }
    token -= price;
    UpdateTokenText();
    return true;
}

void HookManager::AddToken(int value) {
    token = engine::SaturatingAdd(token, value);
    UpdateTokenText();
}

void HookManager::ResetToken() {
    token = kTokensAfterBattle;
    UpdateTokenText();
}

void HookManager::UpdateTokenText() {
    if (tokenText) tokenText->setText(std::to_string(token));
}

void HookManager::Buy30Token() {
    if (!DataManager::instance) {
        engine::Log::Warning("Tokens cannot be bought: the scene has no wallet");
        return;
    }
    if (!DataManager::instance->TryPurchaseGold(kBuyTokenGold)) return;
    token = engine::SaturatingAdd(token, kBoughtTokens);
    UpdateTokenText();
    // The control holding the selection now is the buy button that was pressed; it is kept, as
    // other presses during the countdown move the selection elsewhere.
    engine::Ref<engine::Selectable> pressed;
    if (auto* ui = scene().FindService<engine::UiSystem>()) pressed = ui->selected();
    StartRoutine(Cooldown(pressed));
}

engine::Routine HookManager::Cooldown(engine::Ref<engine::Selectable> pressed) {
    float remaining = cooldownDuration;
    while (remaining > 0) {
        if (cooldownText)
            cooldownText->setText(std::to_string(static_cast<int>(std::ceil(remaining))) + " s");
        co_await engine::WaitSeconds(1);
        remaining -= 1;
    }
    if (cooldownText) cooldownText->setText("AD");
    if (pressed) {
        if (auto* button = pressed->gameObject().GetComponent<engine::Button>())
            button->setInteractable(true);
    }
    engine::Log::Info("Buton tekrar aktif!");
}

void HookManager::BuyLength() {
    const int metres = lengthMetres();
    if (!InTable(LengthIndex(metres)) || !InTable(LengthIndex(metres + 10))) {
        ShowNotice("LENGTH MAX SIZE");
        return;
    }
    if (metres == kLengthNoticeMetres) ShowNotice("LENGTH MAX SIZE");
    if (!TryPurchaseToken(costs[LengthIndex(metres)])) return;
    hookLength -= 10;
    lengthCost = costs[LengthIndex(lengthMetres())];
    UpdateTexts();
}

bool HookManager::CanUpgradeLenght() const {
    return InTable(LengthIndex(lengthMetres() + 1));
}

void HookManager::UpgradeLenght() {
    const int metres = lengthMetres();
    if (!CanUpgradeLenght()) {
        ShowNotice("LENGTH MAX SIZE");
        return;
    }
    if (metres == kLengthNoticeMetres) ShowNotice("LENGTH MAX SIZE");
    hookLength -= 1;
    engine::SaveStore::Current().SetInt("Length", lengthMetres());
    lengthCost = costs[LengthIndex(lengthMetres())];
    UpdateTexts();
}

void HookManager::BuyStrength() {
    if (!InTable(LevelIndex(hookStrength)) || !InTable(LevelIndex(hookStrength + 1))) {
        ShowNotice("STRENGTH MAX SIZE");
        return;
    }
    if (!TryPurchaseToken(costs[LevelIndex(hookStrength)])) return;
    hookStrength += 1;
    strengthCost = costs[LevelIndex(hookStrength)];
    UpdateTexts();
}

bool HookManager::CanBuyOfflineEarnings() const {
    return InTable(LevelIndex(offlineEarnings)) && InTable(LevelIndex(offlineEarnings + 1));
}

int HookManager::OfflineEarningsCost() const {
    return costs[LevelIndex(offlineEarnings)];
}

void HookManager::BuyOfflineEarnings() {
    if (!CanBuyOfflineEarnings()) {
        ShowNotice("TOWER MAX LEVEL");
        return;
    }
    offlineEarnings += 1;
    towerUpgradeCost = costs[LevelIndex(offlineEarnings)];
    UpdateTexts();
}

void HookManager::PowerUpLength() {
    const int metres = lengthMetres();
    if (!InTable(LengthIndex(metres + 10))) {
        ShowNotice("LENGTH MAX SIZE");
        return;
    }
    if (metres == kLengthNoticeMetres) ShowNotice("LENGTH MAX SIZE");
    TryPurchaseToken(0);
    hookLength -= 10;
    lengthCost = costs[LengthIndex(lengthMetres())];
    UpdateTexts();
}

void HookManager::PowerUpStrength() {
    if (!InTable(LevelIndex(hookStrength + 1))) {
        ShowNotice("STRENGTH MAX SIZE");
        return;
    }
    TryPurchaseToken(0);
    hookStrength += 1;
    strengthCost = costs[LevelIndex(hookStrength)];
    UpdateTexts();
}

void HookManager::CollectMoney() {
    token = engine::SaturatingAdd(token, totalGain);
    UpdateTokenText();
}

void HookManager::CollectDoubleMoney() {
    token = engine::SaturatingAdd(engine::SaturatingAdd(token, totalGain), totalGain);
    UpdateTokenText();
}

void HookManager::UpdateTexts() {
    const std::string metres = std::to_string(lengthMetres());
    if (lengthCostText) lengthCostText->setText(std::to_string(lengthCost));
    if (lengthValueText) lengthValueText->setText(metres + "m <color=green>+10 m</color>");
    if (menuLengthValueText) menuLengthValueText->setText(metres + "m <color=green>+1 m</color>");
    if (strengthCostText) strengthCostText->setText(std::to_string(strengthCost));
    if (strengthValueText)
        strengthValueText->setText(std::to_string(hookStrength) +
                                   " heroes. <color=green>+1</color>");
    if (offlineCostText) offlineCostText->setText(std::to_string(towerUpgradeCost));
}
