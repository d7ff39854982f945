#include "Scripts/Managers/HookManager.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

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

constexpr int kBoughtTokens = 30;
constexpr int kTokensAfterBattle = 20;
// The length at which the hook is reported as at its largest; the upgrade still goes ahead.
constexpr int kLengthNoticeMetres = 100;
// The first price of the table belongs to a length of 30 m, a strength of 3 and a level of 3.
constexpr int kFirstTableValue = 3;

// How each priced value is held, saved and priced, in the order of HookManager::Stat.
struct StatRule {
    const char* key;            // its saved key
    int HookManager::*value;    // the field that holds it
    int sign;                   // the length is held negated
    int HookManager::*cost;     // its displayed price
    int valuesPerPrice;         // metres or levels that share one price
    const char* ceilingNotice;  // shown when the table prices no further step
};
constexpr StatRule kStatRules[] = {
    {"Length", &HookManager::hookLength, -1, &HookManager::lengthCost, 10, "LENGTH MAX SIZE"},
    {"Strength", &HookManager::hookStrength, 1, &HookManager::strengthCost, 1, "STRENGTH MAX SIZE"},
    {"Offline", &HookManager::offlineEarnings, 1, &HookManager::towerUpgradeCost, 1,
     "TOWER MAX LEVEL"},
};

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

void HookManager::Load() {
    if (costs.empty()) {
        engine::Log::Error("The hook's price table is empty; using the default table");
        costs.assign(kDefaultCosts.begin(), kDefaultCosts.end());
    }
    // A saved value the table does not price (a damaged store) is brought to the nearest one it
    // does, so no price is ever read outside the table. The store itself is left as it is.
    const int lastIndex = static_cast<int>(costs.size()) - 1;
    for (const StatRule& rule : kStatRules) {
        const int lowest = kFirstTableValue * rule.valuesPerPrice;
        const int highest = (kFirstTableValue + lastIndex + 1) * rule.valuesPerPrice - 1;
        const int saved = engine::SaveStore::Current().GetInt(rule.key, lowest);
        const int value = std::clamp(saved, lowest, highest);
        if (value != saved)
            engine::Log::Warning(std::string("Saved ") + rule.key + " " + std::to_string(saved) +
                                 " lies outside the price table; using " + std::to_string(value));
        this->*rule.value = rule.sign * value;
        this->*rule.cost = costs[value / rule.valuesPerPrice - kFirstTableValue];
    }
}

int HookManager::ValueOf(Stat stat) const {
    const StatRule& rule = kStatRules[static_cast<int>(stat)];
    return rule.sign * this->*rule.value;
}

std::optional<int> HookManager::PriceAt(Stat stat, int value) const {
    const int index = value / kStatRules[static_cast<int>(stat)].valuesPerPrice - kFirstTableValue;
    if (index < 0 || index >= static_cast<int>(costs.size())) return std::nullopt;
    return costs[index];
}

bool HookManager::CanRaise(Stat stat, int step) {
    const int value = ValueOf(stat);
    if (PriceAt(stat, value) && PriceAt(stat, value + step)) return true;
    ShowNotice(kStatRules[static_cast<int>(stat)].ceilingNotice);
    return false;
}

bool HookManager::Upgrade(Stat stat, int step, Payment payment) {
    if (!CanRaise(stat, step)) return false;
    const int value = ValueOf(stat);
    if (stat == Stat::Length && value == kLengthNoticeMetres) ShowNotice("LENGTH MAX SIZE");
    if (payment == Payment::Tokens && !TryPurchaseToken(*PriceAt(stat, value))) return false;
    // A free upgrade refreshes the token label, as a purchase of nothing does.
    if (payment == Payment::Free) TryPurchaseToken(0);
    const StatRule& rule = kStatRules[static_cast<int>(stat)];
    this->*rule.value = rule.sign * (value + step);
    this->*rule.cost = *PriceAt(stat, value + step);
    UpdateTexts();
    return true;
}

void HookManager::OnStart() {
    UpdateTexts();
    token = engine::SaturatingAdd(token, kTokensAfterBattle);
    UpdateTokenText();
}

void HookManager::OnUpdate() {
    if (!startThrowButton) return;
    const bool affordable = token >= Hook::NextThrowPrice();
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
    if (price < 0) {
        engine::Log::Error("A purchase for " + std::to_string(price) +
                           " tokens is refused: a price cannot be negative");
        return false;
    }
    if (token < price) {
        ShowNotice("NOT ENOUGH TOKENS");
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

bool HookManager::Buy30Token() {
    if (!DataManager::instance) {
        engine::Log::Warning("Tokens cannot be bought: the scene has no wallet");
        return false;
    }
    if (!DataManager::instance->TryPurchaseGold(kBuyTokenGold)) return false;
    token = engine::SaturatingAdd(token, kBoughtTokens);
    UpdateTokenText();
    // The control holding the selection now is the buy button that was pressed; it is kept, as
    // other presses during the countdown move the selection elsewhere.
    engine::Ref<engine::Selectable> pressed;
    if (auto* ui = scene().FindService<engine::UiSystem>()) pressed = ui->selected();
    StartRoutine(Cooldown(pressed));
    return true;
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
    Upgrade(Stat::Length, 10, Payment::Tokens);
}

bool HookManager::CanUpgradeLenght() {
    return CanRaise(Stat::Length, 1);
}

bool HookManager::UpgradeLenght() {
    if (!Upgrade(Stat::Length, 1, Payment::PaidByCaller)) return false;
    engine::SaveStore::Current().SetInt("Length", lengthMetres());
    return true;
}

void HookManager::BuyStrength() {
    Upgrade(Stat::Strength, 1, Payment::Tokens);
}

bool HookManager::CanBuyOfflineEarnings() {
    return CanRaise(Stat::TowerLevel, 1);
}

bool HookManager::BuyOfflineEarnings() {
    return Upgrade(Stat::TowerLevel, 1, Payment::PaidByCaller);
}

void HookManager::PowerUpLength() {
    Upgrade(Stat::Length, 10, Payment::Free);
}

void HookManager::PowerUpStrength() {
    Upgrade(Stat::Strength, 1, Payment::Free);
}

void HookManager::CollectMoney() {
    token = engine::SaturatingAdd(token, totalGain);
    UpdateTokenText();
}

void HookManager::CollectDoubleMoney() {
    token = engine::SaturatingAdd(engine::SaturatingAdd(token, totalGain), totalGain);
    UpdateTokenText();
}

namespace {

// Sets a label that is refreshed at every throw and mostly reads as it did: its text is put
// together in a buffer that keeps its room, and handed over only when it changed.
void Show(const engine::Ref<engine::Text>& label, std::initializer_list<std::string_view> parts) {
    if (!label) return;
    thread_local std::string text;
    text.clear();
    for (std::string_view part : parts) text.append(part);
    if (label->text() != text) label->setText(text);
}

}  // namespace

void HookManager::UpdateTexts() {
    const std::string metres = std::to_string(lengthMetres());
    Show(lengthCostText, {std::to_string(lengthCost)});
    Show(lengthValueText, {metres, "m <color=green>+10 m</color>"});
    Show(menuLengthValueText, {metres, "m <color=green>+1 m</color>"});
    Show(strengthCostText, {std::to_string(strengthCost)});
    Show(strengthValueText, {std::to_string(hookStrength), hookStrength == 1 ? " hero " : " heroes ",
                             "<color=green>+1</color>"});
    Show(offlineCostText, {std::to_string(towerUpgradeCost)});
}
