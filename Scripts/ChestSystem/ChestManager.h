#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

// The chests: each opening pays gold or energy, with equal chance, in an amount drawn from the
// chest's own list, and shows it as one card on a reward pop-up. The cardboard and gold chests
// open free or for gold; the legendary chest opens free on its own pop-up. A bought chest's button
// is hidden for the rest of the scene. A free chest serves once per interval, the time it is free
// again saved, and at most once while the scene lives; its button counts down to that time.
class ChestManager : public engine::Component {
  public:
    enum class FreeChest { Cardboard, Gold, Legendary };
    static constexpr std::size_t kFreeChests = 3;
    // A free chest's button and the caption that shows "FREE" or the time left.
    struct FreeButton {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> caption;
    };

    engine::Ref<engine::GameObject> rewardPopUp;
    engine::Ref<engine::GameObject> rewardPopUpShop;  // the legendary chest's
    // One reward card: its first child carries the icon's image; it holds the amount's label.
    engine::Template rewardContainerPrefab;
    engine::Ref<engine::Transform> rewardContainersParent;
    engine::Ref<engine::Transform> rewardContainersParentShop;
    engine::SpritePtr rewardGoldIcon;
    engine::SpritePtr rewardEnergyIcon;
    // The picture of each chest, shown on its reward card as it opens (editor).
    engine::SpritePtr cardboardChestPicture;
    engine::SpritePtr goldChestPicture;
    engine::SpritePtr legendaryChestPicture;
    // The amounts each chest can pay; an amount listed twice is twice as likely.
    std::vector<int> cardboardGoldPossibilities;
    std::vector<int> cardboardEnergyPossibilities;
    std::vector<int> goldBoxGoldPossibilities;
    std::vector<int> goldBoxEnergyPossibilities;
    std::vector<int> legendaryBoxGoldPossibilities;
    std::vector<int> legendaryBoxEnergyPossibilities;

    std::array<FreeButton, kFreeChests> freeButtons;  // by FreeChest
    engine::Ref<engine::AudioSource> openSound;        // editor: heard as a chest opens
    // How long the card takes to reveal the reward: the wallet's labels show it from then on.
    float revealSeconds = 0;
    int freeChestIntervalSeconds = 24 * 60 * 60;

    static constexpr int kCardboardBoxPrice = 100;
    static constexpr int kGoldBoxPrice = 250;

    void CardboardBox();
    void CardboardBoxBuy();
    void GoldBox();
    void GoldBoxBuy();
    void LegendaryBox();

    // Seconds until `chest`'s interval is over: 0 when it is free now, unless it served in this
    // scene.
    std::int64_t SecondsUntilFree(FreeChest chest) const;
    // The saved key holding when `chest` is free again, in wall-clock seconds.
    static std::string_view FreeAtKey(FreeChest chest);
    // "FREE IN 5:42:10", on two lines so it fits the chest's button.
    static std::string Countdown(std::int64_t seconds);

    void OnStart() override;
    void OnUpdate() override;

  private:
    struct Chest {
        int price;
        const engine::Ref<engine::GameObject>& popUp;
        const engine::Ref<engine::Transform>& cardParent;
        const std::vector<int>& gold;
        const std::vector<int>& energy;
        // The cardboard chest also puts the energy icon on the card's first image.
        bool energyIconOnFirstImage;
        const engine::SpritePtr& picture;  // the chest the card shows opening
        std::optional<FreeChest> free;     // none for a bought chest
    };
    Chest Cardboard(int price) const;
    Chest GoldChest(int price) const;
    void Open(const Chest& chest);
    // Spawns the reward card under `parent` with `icon` and `amount`, and `picture` on its last
    // child's image, when it has one: the chest that opens over the reward.
    void ShowCard(engine::Transform& parent, const engine::SpritePtr& icon, int amount,
                  bool iconOnFirstImage, const engine::SpritePtr& picture);
    void ShowFreeButtons();

    std::array<bool, kFreeChests> servedThisScene_{};
};
