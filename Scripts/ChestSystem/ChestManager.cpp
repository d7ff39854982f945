#include "Scripts/ChestSystem/ChestManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Scripts/Data/DataManager.h"
#include "Scripts/Data/WalletGain.h"
#include "Scripts/Extensions/TransformExtensions.h"
#include "Scripts/Managers/UIManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

std::size_t Slot(ChestManager::FreeChest chest) {
    return static_cast<std::size_t>(chest);
}

}  // namespace

void ChestManager::CardboardBox() {
    Chest chest = Cardboard(0);
    chest.free = FreeChest::Cardboard;
    Open(chest);
}
void ChestManager::CardboardBoxBuy() {
    Open(Cardboard(kCardboardBoxPrice));
}
void ChestManager::GoldBox() {
    Chest chest = GoldChest(0);
    chest.free = FreeChest::Gold;
    Open(chest);
}
void ChestManager::GoldBoxBuy() {
    Open(GoldChest(kGoldBoxPrice));
}
void ChestManager::LegendaryBox() {
    Open({0, rewardPopUpShop, rewardContainersParentShop, legendaryBoxGoldPossibilities,
          legendaryBoxEnergyPossibilities, false, legendaryChestPicture, FreeChest::Legendary});
}

ChestManager::Chest ChestManager::Cardboard(int price) const {
    return {price,
            rewardPopUp,
            rewardContainersParent,
            cardboardGoldPossibilities,
            cardboardEnergyPossibilities,
            true,
            cardboardChestPicture,
            std::nullopt};
}

ChestManager::Chest ChestManager::GoldChest(int price) const {
    return {price,
            rewardPopUp,
            rewardContainersParent,
            goldBoxGoldPossibilities,
            goldBoxEnergyPossibilities,
            false,
            goldChestPicture,
            std::nullopt};
}

void ChestManager::Open(const Chest& chest) {
    DataManager* wallet = DataManager::instance.get();
    if (!wallet || !chest.popUp || !chest.cardParent) {
        engine::Log::Warning("The chest cannot open: the scene misses the wallet or its pop-up");
        return;
    }
    // Checked before any gold is taken: a chest with nothing to pay stays shut.
    if (chest.gold.empty() && chest.energy.empty()) {
        engine::Log::Warning("The chest has no amounts to pay and stays shut");
        return;
    }
    // A tap that reaches a free chest before its time (its button rests meanwhile) opens nothing.
    if (chest.free && (servedThisScene_[Slot(*chest.free)] || SecondsUntilFree(*chest.free) > 0)) {
        engine::Log::Warning("The free chest is not free yet and stays shut");
        return;
    }
    engine::SaveStore& store = engine::SaveStore::Current();
    // The price, or the free chest's next time, and the reward are one commit: a killed game
    // keeps both or neither.
    engine::SaveStore::Transaction commit(store);
    if (chest.price > 0 && !wallet->TryPurchaseGold(chest.price)) return;

    TransformExtensions::Clear(*chest.cardParent);
    const int kind = engine::Random::Range(0, 2);
    const int goldIndex = engine::Random::Range(0, static_cast<int>(chest.gold.size()));
    const int energyIndex = engine::Random::Range(0, static_cast<int>(chest.energy.size()));
    if (UIManager* screens = UIManager::instance.get()) screens->TogglePanel(*chest.popUp);
    if (openSound) openSound->Play();

    // A kind whose list is empty pays from the other list instead.
    const bool energy = chest.gold.empty() || (kind == 1 && !chest.energy.empty());
    // The reward is the wallet's at once, and saved; its labels and the gain under them show it
    // as the card reveals it.
    wallet->HoldLabels(revealSeconds);
    WalletGain* gain = WalletGain::instance.get();
    if (energy) {
        const int amount = chest.energy[static_cast<std::size_t>(energyIndex)];
        ShowCard(*chest.cardParent, rewardEnergyIcon, amount, chest.energyIconOnFirstImage,
                 chest.picture);
        wallet->AddEnergy(amount);
        if (gain) gain->ShowEnergy(amount, revealSeconds);
    } else {
        const int amount = chest.gold[static_cast<std::size_t>(goldIndex)];
        ShowCard(*chest.cardParent, rewardGoldIcon, amount, false, chest.picture);
        wallet->AddGold(amount);
        if (gain) gain->ShowGold(amount, revealSeconds);
    }

    if (chest.free) {
        store.SetInt(FreeAtKey(*chest.free),
                     static_cast<int>(engine::WallClock::Now() + freeChestIntervalSeconds));
        servedThisScene_[Slot(*chest.free)] = true;
        ShowFreeButtons();
        return;
    }
    // The bought chest's button that was pressed serves once while the scene lives.
    if (auto* ui = scene().FindService<engine::UiSystem>())
        if (engine::Selectable* pressed = ui->selected()) pressed->gameObject().SetActive(false);
}

// A literal: the countdown reads it every frame.
std::string_view ChestManager::FreeAtKey(FreeChest chest) {
    switch (chest) {
        case FreeChest::Cardboard:
            return "CardboardBox_FreeAt";
        case FreeChest::Gold:
            return "GoldBox_FreeAt";
        case FreeChest::Legendary:
            return "LegendaryBox_FreeAt";
    }
    return "";
}

std::int64_t ChestManager::SecondsUntilFree(FreeChest chest) const {
    const engine::SaveStore& store = engine::SaveStore::Current();
    const std::string_view key = FreeAtKey(chest);
    const std::int64_t left = store.HasKey(key) ? store.GetInt(key) - engine::WallClock::Now() : 0;
    // A time further ahead than one interval (the clock was set back) waits one interval at most.
    return std::clamp<std::int64_t>(left, 0, freeChestIntervalSeconds);
}

std::string ChestManager::Countdown(std::int64_t seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "FREE IN\n%lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

void ChestManager::OnStart() {
    // A saved time further ahead than one interval comes from a clock set back: from now on the
    // chest waits one interval, and the save says so.
    engine::SaveStore& store = engine::SaveStore::Current();
    const std::int64_t latest = engine::WallClock::Now() + freeChestIntervalSeconds;
    for (FreeChest chest : {FreeChest::Cardboard, FreeChest::Gold, FreeChest::Legendary}) {
        const std::string_view key = FreeAtKey(chest);
        if (store.HasKey(key) && store.GetInt(key) > latest) {
            engine::Log::Warning(
                "Saved " + std::string(key) +
                " lies more than one interval ahead; the chest is free one interval from now");
            store.SetInt(key, static_cast<int>(latest));
        }
    }
    ShowFreeButtons();
}

void ChestManager::OnUpdate() {
    ShowFreeButtons();
}

void ChestManager::ShowFreeButtons() {
    for (FreeChest chest : {FreeChest::Cardboard, FreeChest::Gold, FreeChest::Legendary}) {
        const FreeButton& free = freeButtons[Slot(chest)];
        const std::int64_t left = SecondsUntilFree(chest);
        // Served in this scene, a chest stays spent until the scene is loaded again.
        const bool served = servedThisScene_[Slot(chest)];
        if (free.button) free.button->setInteractable(left == 0 && !served);
        if (!free.caption) continue;
        const std::string caption = left > 0 ? Countdown(left) : served ? "OPENED" : "FREE";
        if (free.caption->text() != caption) free.caption->setText(caption);
    }
}

void ChestManager::ShowCard(engine::Transform& parent, const engine::SpritePtr& icon, int amount,
                            bool iconOnFirstImage, const engine::SpritePtr& picture) {
    if (!rewardContainerPrefab) return;
    engine::GameObject& card = scene().Spawn(rewardContainerPrefab, &parent);
    if (card.transform().childCount() > 0)
        if (auto* image = card.transform().GetChild(0)->gameObject().GetComponent<engine::Image>())
            image->sprite = icon;
    if (iconOnFirstImage)
        if (auto* image = card.GetComponentInChildren<engine::Image>()) image->sprite = icon;
    if (auto* label = card.GetComponentInChildren<engine::Text>())
        label->setText(std::to_string(amount));
    const std::size_t children = card.transform().childCount();
    if (picture && children > 1)
        if (auto* image =
                card.transform().GetChild(children - 1)->gameObject().GetComponent<engine::Image>())
            image->sprite = picture;
}
