#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The chests: each opening pays gold or energy, with equal chance, in an amount drawn from the
// chest's own list, and shows it as one card on a reward pop-up. The cardboard and gold chests
// open free or for gold; the legendary chest opens free on its own pop-up. The pressed chest
// button is hidden for the rest of the scene.
class ChestManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> rewardPopUp;
    engine::Ref<engine::GameObject> rewardPopUpShop;  // the legendary chest's
    // One reward card: its first child carries the icon's image; it holds the amount's label.
    engine::Template rewardContainerPrefab;
    engine::Ref<engine::Transform> rewardContainersParent;
    engine::Ref<engine::Transform> rewardContainersParentShop;
    engine::SpritePtr rewardGoldIcon;
    engine::SpritePtr rewardEnergyIcon;
    // The amounts each chest can pay; an amount listed twice is twice as likely.
    std::vector<int> cardboardGoldPossibilities;
    std::vector<int> cardboardEnergyPossibilities;
    std::vector<int> goldBoxGoldPossibilities;
    std::vector<int> goldBoxEnergyPossibilities;
    std::vector<int> legendaryBoxGoldPossibilities;
    std::vector<int> legendaryBoxEnergyPossibilities;

    static constexpr int kCardboardBoxPrice = 100;
    static constexpr int kGoldBoxPrice = 250;

    void CardboardBox();
    void CardboardBoxBuy();
    void GoldBox();
    void GoldBoxBuy();
    void LegendaryBox();

  private:
    struct Chest {
        int price;
        const engine::Ref<engine::GameObject>& popUp;
        const engine::Ref<engine::Transform>& cardParent;
        const std::vector<int>& gold;
        const std::vector<int>& energy;
        // The cardboard chest also puts the energy icon on the card's first image.
        bool energyIconOnFirstImage;
    };
    Chest Cardboard(int price) const;
    Chest GoldChest(int price) const;
    void Open(const Chest& chest);
    // Spawns the reward card under `parent` with `icon` and `amount`.
    void ShowCard(engine::Transform& parent, const engine::SpritePtr& icon, int amount,
                  bool iconOnFirstImage);
};
