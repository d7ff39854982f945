#include "Scripts/ChestSystem/ChestManager.h"

#include <string>

#include "Scripts/Data/DataManager.h"
#include "Scripts/Extensions/TransformExtensions.h"
#include "Scripts/Managers/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

void ChestManager::CardboardBox() {
    Open(Cardboard(0));
}
void ChestManager::CardboardBoxBuy() {
    Open(Cardboard(kCardboardBoxPrice));
}
void ChestManager::GoldBox() {
    Open(GoldChest(0));
}
void ChestManager::GoldBoxBuy() {
    Open(GoldChest(kGoldBoxPrice));
}
void ChestManager::LegendaryBox() {
    Open({0, rewardPopUpShop, rewardContainersParentShop, legendaryBoxGoldPossibilities,
          legendaryBoxEnergyPossibilities, false});
}

ChestManager::Chest ChestManager::Cardboard(int price) const {
    return {price,
            rewardPopUp,
            rewardContainersParent,
            cardboardGoldPossibilities,
            cardboardEnergyPossibilities,
            true};
}

ChestManager::Chest ChestManager::GoldChest(int price) const {
    return {price,
            rewardPopUp,
            rewardContainersParent,
            goldBoxGoldPossibilities,
            goldBoxEnergyPossibilities,
            false};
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
    // The price and the reward are one commit: a killed game keeps both or neither.
    engine::SaveStore::Transaction commit(engine::SaveStore::Current());
    if (chest.price > 0 && !wallet->TryPurchaseGold(chest.price)) return;

    TransformExtensions::Clear(*chest.cardParent);
    const int kind = engine::Random::Range(0, 2);
    const int goldIndex = engine::Random::Range(0, static_cast<int>(chest.gold.size()));
    const int energyIndex = engine::Random::Range(0, static_cast<int>(chest.energy.size()));
    if (UIManager* screens = UIManager::instance.get()) screens->TogglePanel(*chest.popUp);

    // A kind whose list is empty pays from the other list instead.
    const bool energy = chest.gold.empty() || (kind == 1 && !chest.energy.empty());
    if (energy) {
        const int amount = chest.energy[static_cast<std::size_t>(energyIndex)];
        ShowCard(*chest.cardParent, rewardEnergyIcon, amount, chest.energyIconOnFirstImage);
        wallet->AddEnergy(amount);
    } else {
        const int amount = chest.gold[static_cast<std::size_t>(goldIndex)];
        ShowCard(*chest.cardParent, rewardGoldIcon, amount, false);
        wallet->AddGold(amount);
    }

    // The chest button that was pressed serves once while the scene lives.
    if (auto* ui = scene().FindService<engine::UiSystem>())
        if (engine::Selectable* pressed = ui->selected()) pressed->gameObject().SetActive(false);
}

void ChestManager::ShowCard(engine::Transform& parent, const engine::SpritePtr& icon, int amount,
                            bool iconOnFirstImage) {
    if (!rewardContainerPrefab) return;
    engine::GameObject& card = scene().Spawn(rewardContainerPrefab, &parent);
    if (card.transform().childCount() > 0)
        if (auto* image = card.transform().GetChild(0)->gameObject().GetComponent<engine::Image>())
            image->sprite = icon;
    if (iconOnFirstImage)
        if (auto* image = card.GetComponentInChildren<engine::Image>()) image->sprite = icon;
    if (auto* label = card.GetComponentInChildren<engine::Text>())
        label->setText(std::to_string(amount));
}
