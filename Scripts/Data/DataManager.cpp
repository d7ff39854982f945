#include "Scripts/Data/DataManager.h"

#include <algorithm>
#include <string>

#include "Scripts/Data/SavedKeys.h"
#include "Scripts/Extensions/SingleInstance.h"
#include "Scripts/Menu/PopUpController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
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
    // A first run has no balance saved at all. A "Gold" that is missing or damaged beside saved
    // balances is not one: granting the bonus would write over the energy and xp the player has.
    const bool firstRun = !store.HasKey("Gold") && !store.HasKey("XP") && !store.HasKey("Energy");
    if (!firstRun) {
        gold = LoadBalance(store, "Gold", gold);
    } else {
        // First run: a welcome bonus, saved at once.
        gold = engine::SaturatingAdd(gold, 400);
        RefreshLabels(GoldText, gold);
        Save();
        energy = engine::SaturatingAdd(energy, 50);
        RefreshLabels(EnergyText, energy);
        Save();
    }
    xp = LoadBalance(store, "XP", 0);
    energy = LoadBalance(store, "Energy", energy);
    engine::Log::Info("GOLD" + std::to_string(gold) + "XP" + std::to_string(xp));
    Save();
    RefreshAllLabels();
}

int DataManager::LoadBalance(const engine::SaveStore& store, const char* key, int absent) {
    const int value = store.GetInt(key, absent);
    if (value >= 0) return value;
    // No purchase can take a balance below 0, so the file was damaged.
    engine::Log::Warning(std::string("Saved ") + key + " is " + std::to_string(value) +
                         ", below 0: damaged; using 0");
    return 0;
}

void DataManager::OnUpdate() {
    if (holdUntil_ > 0 && engine::Time::time() >= holdUntil_) {
        holdUntil_ = 0;
        RefreshAllLabels();
    }
    // Told once the notice is free, so no refusal notice swallows it, and kept for a scene that
    // has a notice (the small games' scenes have none).
    PopUpController* popUp = PopUpController::instance.get();
    if (!popUp || popUp->IsShowing()) return;
    engine::SaveStore& store = engine::SaveStore::Current();
    switch (store.TakeUntoldTrouble()) {
        case engine::SaveStore::Trouble::None:
            // Damaged values, set aside at the start, are told one notice at a time once the
            // file's own trouble is.
            for (std::string& notice : DamagedValuesNotices(store.TakeResetKeys()))
                untoldResets_.push_back(std::move(notice));
            if (!untoldResets_.empty()) {
                ShowNotice(untoldResets_.front());
                untoldResets_.erase(untoldResets_.begin());
            }
            return;
        case engine::SaveStore::Trouble::RestoredFromCopy:
            ShowNotice("SAVE WAS DAMAGED\nRESTORED FROM BACKUP");
            return;
        case engine::SaveStore::Trouble::StartedFresh:
            ShowNotice("SAVE WAS DAMAGED\nSTARTING A NEW GAME");
            return;
        case engine::SaveStore::Trouble::CannotSave:
            ShowNotice("PROGRESS CANNOT BE\nSAVED THIS SESSION");
            return;
    }
}

void DataManager::Save() const {
    engine::SaveStore& store = engine::SaveStore::Current();
    engine::SaveStore::Transaction commit(store);
    store.SetInt("Gold", gold);
    store.SetInt("XP", xp);
    store.SetInt("Energy", energy);
}

void DataManager::RefreshLabels(const std::vector<engine::Ref<engine::Text>>& labels,
                                int value) const {
    if (holdUntil_ > 0) return;
    for (const auto& label : labels)
        if (label) label->setText(std::to_string(value));
}

void DataManager::RefreshAllLabels() const {
    RefreshLabels(GoldText, gold);
    RefreshLabels(XpText, xp);
    RefreshLabels(EnergyText, energy);
}

void DataManager::HoldLabels(float seconds) {
    holdUntil_ = std::max(holdUntil_, engine::Time::time() + seconds);
}

// A negative price would be a credit in disguise (and INT_MIN overflows the subtraction).
bool DataManager::RefuseNegativePrice(int price, const char* what) {
    if (price >= 0) return false;
    engine::Log::Error("A purchase for " + std::to_string(price) + " " + what +
                       " is refused: a price cannot be negative");
    return true;
}

bool DataManager::TryPurchaseGold(int price) {
    if (RefuseNegativePrice(price, "gold")) return false;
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
    if (RefuseNegativePrice(price, "energy")) return false;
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
