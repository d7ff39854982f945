#include "Scripts/Data/DataManager.h"

#include <string>

#include "Scripts/Extensions/SingleInstance.h"
#include "Scripts/Menu/PopUpController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Text.h"

void DataManager::OnCreate() {
    // A second wallet removes its own object but still loads, as the first one did.
    ClaimSingleInstance(instance, *this);
    Load();
}

void DataManager::Load() {
    engine::SaveStore& store = engine::SaveStore::Current();
    // One commit: a kill during the first run's writes leaves no gold without its energy.
    engine::SaveStore::Transaction commit(store);
    if (store.HasKey("Gold")) {
        // A "Gold" key of the wrong kind cannot be read; the starting gold is kept then.
        gold = store.GetInt("Gold", gold);
    } else {
        // First run: a welcome bonus, saved at once.
        gold = engine::SaturatingAdd(gold, 400);
        RefreshLabels(GoldText, gold);
        Save();
        energy = engine::SaturatingAdd(energy, 50);
        RefreshLabels(EnergyText, energy);
        Save();
    }
    xp = store.GetInt("XP", 0);
    energy = store.GetInt("Energy", energy);
    engine::Log::Info("GOLD" + std::to_string(gold) + "XP" + std::to_string(xp));
    Save();
    RefreshLabels(GoldText, gold);
    RefreshLabels(XpText, xp);
    RefreshLabels(EnergyText, energy);
}

void DataManager::Save() const {
    engine::SaveStore& store = engine::SaveStore::Current();
    engine::SaveStore::Transaction commit(store);
    store.SetInt("Gold", gold);
    store.SetInt("XP", xp);
    store.SetInt("Energy", energy);
}

void DataManager::RefreshLabels(const std::vector<engine::Ref<engine::Text>>& labels, int value) {
    for (const auto& label : labels)
        if (label) label->setText(std::to_string(value));
}

bool DataManager::TryPurchaseGold(int price) {
    if (gold < price) {
        ShowNotice("NOT ENOUGH GOLD");
        return false;
    }
    gold -= price;
    Save();
    RefreshLabels(GoldText, gold);
    return true;
}

bool DataManager::TryPurchaseEnergy(int price) {
    if (energy < price) {
        ShowNotice("NOT ENOUGH ENERGY");
        return false;
    }
    energy -= price;
    Save();
    RefreshLabels(EnergyText, energy);
    return true;
}

void DataManager::AddGold(int value) {
    gold = engine::SaturatingAdd(gold, value);
    RefreshLabels(GoldText, gold);
    Save();
}

void DataManager::AddXP(int value) {
    xp = engine::SaturatingAdd(xp, value);
    RefreshLabels(XpText, xp);
    Save();
}

void DataManager::AddEnergy(int value) {
    energy = engine::SaturatingAdd(energy, value);
    RefreshLabels(EnergyText, energy);
    Save();
}
