#include <string>
#include <vector>
#include <string_view>

#include "Scripts/ChestSystem/ChestManager.h"
#include "Scripts/Data/ChestContent.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Manager/Menu/ShopManager.h"
#include "Scripts/Managers/UIManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/BattleEffects.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/MenuPages.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;
using ui_kit::Place;

namespace {

constexpr Color kDim = Color::Hex(0x0a1a3f, 0.78f);
constexpr Color kLegendary = Color::Hex(0xc49cff);
// The reward pop-ups cover the menu and its page bar, under the notice.
constexpr int kRewardSortingOrder = 5;
// How long the chest shakes before the reward shows.
constexpr float kSuspenseSeconds = 0.7f;
constexpr float kRevealSeconds = 0.35f;  // then the reward pops in
constexpr std::string_view kCardParent = "RewardContainersParent";

// One reward card: the icon (first child), the amount, and a chest over them (last child, its
// picture set by the chest that opens) that shakes for a moment, then bursts away as the reward
// pops in. Its objects take the suffix of the card parent
// they are spawned under, so a script tells the two pop-ups' cards apart.
void RewardCard(GameObject& card) {
    Scene& scene = card.scene();
    const Transform* parent = card.transform().parent();
    const std::string_view where = parent ? std::string_view(parent->gameObject().name()) : "";
    const std::string suffix(where.starts_with(kCardParent) ? where.substr(kCardParent.size())
                                                            : "");
    auto& rect = card.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    GameObject& icon = ui_kit::Node(scene, "RewardIcon" + suffix, card,
                                    {{0.5f, 1}, {0.5f, 1}, {0, -10}, {240, 240}});
    ui_kit::AddImage(icon, nullptr);
    Text& amount = ui_kit::Label(scene, "RewardAmountText" + suffix, card,
                                 {{0.5f, 0}, {0.5f, 0}, {0, 10}, {400, 110}}, "", {100, kLabel});
    GameObject& chest = ui_kit::Node(scene, "RewardChest" + suffix, card,
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {320, 320}});
    ui_kit::AddImage(chest, ui_kit::Art("chest_gold"));

    for (Transform* reward : {&icon.transform(), &amount.transform()}) {
        reward->setLocalScale({0, 0, 0});
        ScaleTo(*reward, {1, 1, 1}, kRevealSeconds).SetEase(Ease::OutBack).SetDelay(kSuspenseSeconds);
    }
    ScaleTo(chest.transform(), {1.12f, 0.9f, 1}, kSuspenseSeconds / 6)
        .SetEase(Ease::InOutSine)
        .SetLoops(6, LoopType::Yoyo);
    ScaleTo(chest.transform(), {0, 0, 0}, 0.15f).SetEase(Ease::InBack).SetDelay(kSuspenseSeconds);
}

// A pop-up that dims the screen, with its title, the card parent and the close button.
struct RewardPopUp {
    GameObject* popUp;
    GameObject* cards;
};
// `suffix` tells the two pop-ups' objects apart: "" for the chests', "Shop" for the legendary's.
RewardPopUp BuildRewardPopUp(Scene& scene, GameObject& canvas, const std::string& suffix,
                             const std::string& title, Color titleColour, UIManager& screens) {
    const std::string stem = "RewardPopUp" + suffix;
    GameObject& popUp = ui_kit::Fill(scene, stem, canvas);
    ui_kit::AddImage(popUp, nullptr, kDim, true);
    GameObject& panel = ui_kit::Node(scene, stem + "Panel", popUp,
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {880, 940}});
    ui_kit::AddImage(panel, ui_kit::Art("panel"));
    ui_kit::Label(scene, stem + "Title", panel, {{0.5f, 1}, {0.5f, 1}, {0, -40}, {840, 120}}, title,
                  {84, titleColour});
    GameObject& cards = ui_kit::Node(scene, std::string(kCardParent) + suffix, panel,
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {500, 440}});
    Button& close =
        ui_kit::AddButton(scene, "Close" + stem + "Button", panel,
                          {{0.5f, 0}, {0.5f, 0}, {0, 50}, {420, 150}}, ui_kit::Art("button"));
    ui_kit::Label(scene, "Close" + stem + "Caption", close.gameObject(),
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {400, 130}}, "COLLECT", {64, kOutline});
    close.AddListener([screens = Ref<UIManager>(screens), panel = Ref<GameObject>(popUp)] {
        if (screens && panel) screens->TogglePanel(*panel);
    });
    popUp.SetActive(false);
    return {&popUp, &cards};
}

// A chest button and its caption, with the gold icon when it has a price. Under a bought chest's
// button a label says the chest was opened, which shows once the button has served; a free
// chest's button stays, its caption counting down to the next free opening.
ChestManager::FreeButton BuildChestButton(Scene& scene, GameObject& card,
                                          const std::string& operation, const Place& place,
                                          int price, ChestManager& chests,
                                          void (*open)(ChestManager&)) {
    if (price > 0)
        ui_kit::Label(scene, operation + "OpenedText", card, place, "OPENED", {44, kLabel});
    Button& button =
        ui_kit::AddButton(scene, operation + "Button", card, place, ui_kit::Art("button"));
    GameObject& object = button.gameObject();
    const Place caption{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {place.size.x - 20, 110}};
    Text* label = nullptr;
    if (price == 0) {
        label =
            &ui_kit::Label(scene, operation + "Caption", object, caption, "FREE", {40, kOutline});
    } else {
        GameObject& icon = ui_kit::Node(scene, operation + "Icon", object,
                                        {{0, 0.5f}, {0, 0.5f}, {34, 6}, {80, 80}});
        ui_kit::AddImage(icon, ui_kit::Art("icon_gold"));
        ui_kit::Label(scene, operation + "Caption", object,
                      {{1, 0.5f}, {1, 0.5f}, {-24, 6}, {place.size.x - 140, 110}},
                      std::to_string(price), {64, kOutline, Alignment::MiddleRight});
    }
    button.AddListener([chests = Ref<ChestManager>(chests), open] {
        if (chests) open(*chests);
    });
    if (price > 0)
        ShowPayable(button.gameObject(), [price] {
            return DataManager::instance && DataManager::instance->gold >= price;
        });
    ChestManager::FreeButton free;
    free.button = button;
    if (label) free.caption = *label;
    return free;
}

struct ChestKind {
    const char* stem;  // object names
    const char* art;
    const char* name;
    const char* line;
    Color colour;
};

GameObject& BuildChestCard(Scene& scene, GameObject& page, const ChestKind& kind, float top) {
    GameObject& card = ui_kit::Node(scene, std::string(kind.stem) + "Card", page,
                                    {{0.5f, 1}, {0.5f, 1}, {0, top}, {1000, 400}});
    ui_kit::AddImage(card, ui_kit::Art("panel"));
    GameObject& art = ui_kit::Node(scene, std::string(kind.stem) + "Art", card,
                                   {{0, 0.5f}, {0, 0.5f}, {30, 0}, {320, 320}});
    ui_kit::AddImage(art, ui_kit::Art(kind.art));
    ui_kit::Label(scene, std::string(kind.stem) + "Name", card,
                  {{1, 1}, {1, 1}, {-30, -30}, {610, 80}}, kind.name,
                  {52, kind.colour, Alignment::MiddleLeft});
    ui_kit::Label(scene, std::string(kind.stem) + "Line", card,
                  {{1, 1}, {1, 1}, {-30, -110}, {610, 100}}, kind.line,
                  {40, kLabel, Alignment::UpperLeft, false})
        .wrap = true;
    return card;
}

}  // namespace

// Three chests, each opened free once a day and the first two also bought with gold; the
// reward shows on a pop-up over the menu.
void BuildShopPage(Scene& scene, GameObject& page, const GameManagers& managers) {
    PageTitle(scene, page, "ShopPageTitle", "SHOP");
    page.AddComponent<ShopManager>();

    GameObject& canvas = scene.CreateObject("RewardCanvas");
    canvas.AddComponent<Canvas>().sortingOrder = kRewardSortingOrder;
    const RewardPopUp chestPopUp =
        BuildRewardPopUp(scene, canvas, "", "REWARD!", kGold, managers.screens);
    const RewardPopUp shopPopUp =
        BuildRewardPopUp(scene, canvas, "Shop", "LEGENDARY!", kLegendary, managers.screens);

    const ChestSettings amounts = ChestSettings::Load(Sprites::PathOf("chests.json"));
    auto& chests = scene.CreateObject("ChestManager").AddComponent<ChestManager>();
    chests.rewardPopUp = *chestPopUp.popUp;
    chests.rewardPopUpShop = *shopPopUp.popUp;
    chests.rewardContainersParent = chestPopUp.cards->transform();
    chests.rewardContainersParentShop = shopPopUp.cards->transform();
    chests.rewardContainerPrefab = RewardCard;
    // The lid rattles while the chest shakes, then a bright rise as the reward shows (at 360
    // beats a minute, four beats and a bit are the shake's 0.7 s).
    const std::vector<Voice> opening{
        {Waveform::Noise, 0.3f, {{1, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {1, 0.5f}}},
        {Waveform::Triangle, 0.35f, {{0, 4.2f}, {784, 0.5f}, {1175, 0.5f}, {1568, 1.5f}}}};
    chests.openSound = AddSound(chests.gameObject(), AudioClip::Tune(opening, 360, "chest"), 0.8f);
    chests.rewardGoldIcon = ui_kit::Art("icon_gold");
    chests.rewardEnergyIcon = ui_kit::Art("icon_energy");
    chests.revealSeconds = kSuspenseSeconds + kRevealSeconds;
    chests.cardboardChestPicture = ui_kit::Art("chest_cardboard");
    chests.goldChestPicture = ui_kit::Art("chest_gold");
    chests.legendaryChestPicture = ui_kit::Art("chest_legendary");
    chests.cardboardGoldPossibilities = amounts.cardboardGoldPossibilities;
    chests.cardboardEnergyPossibilities = amounts.cardboardEnergyPossibilities;
    chests.goldBoxGoldPossibilities = amounts.goldBoxGoldPossibilities;
    chests.goldBoxEnergyPossibilities = amounts.goldBoxEnergyPossibilities;
    chests.legendaryBoxGoldPossibilities = amounts.legendaryBoxGoldPossibilities;
    chests.legendaryBoxEnergyPossibilities = amounts.legendaryBoxEnergyPossibilities;
    chests.freeChestIntervalSeconds = amounts.freeChestIntervalSeconds;
    auto& freeButtons = chests.freeButtons;
    const auto slot = [](ChestManager::FreeChest chest) { return static_cast<std::size_t>(chest); };

    const Place freeButton{{1, 0}, {1, 0}, {-350, 30}, {280, 140}};
    const Place buyButton{{1, 0}, {1, 0}, {-30, 30}, {300, 140}};
    GameObject& cardboard = BuildChestCard(
        scene, page,
        {"Cardboard", "chest_cardboard", "CARDBOARD CHEST", "A little gold or energy.", kLabel},
        -160);
    freeButtons[slot(ChestManager::FreeChest::Cardboard)] =
        BuildChestButton(scene, cardboard, "CardboardBox", freeButton, 0, chests,
                         [](ChestManager& c) { c.CardboardBox(); });
    BuildChestButton(scene, cardboard, "CardboardBoxBuy", buyButton,
                     ChestManager::kCardboardBoxPrice, chests,
                     [](ChestManager& c) { c.CardboardBoxBuy(); });
    GameObject& gold = BuildChestCard(
        scene, page,
        {"GoldBox", "chest_gold", "GOLD CHEST", "A good handful of gold or energy.", kGold}, -590);
    freeButtons[slot(ChestManager::FreeChest::Gold)] = BuildChestButton(
        scene, gold, "GoldBox", freeButton, 0, chests, [](ChestManager& c) { c.GoldBox(); });
    BuildChestButton(scene, gold, "GoldBoxBuy", buyButton, ChestManager::kGoldBoxPrice, chests,
                     [](ChestManager& c) { c.GoldBoxBuy(); });
    GameObject& legendary = BuildChestCard(scene, page,
                                           {"Legendary", "chest_legendary", "LEGENDARY CHEST",
                                            "A hoard of gold or energy, free.", kLegendary},
                                           -1020);
    freeButtons[slot(ChestManager::FreeChest::Legendary)] =
        BuildChestButton(scene, legendary, "LegendaryBox", buyButton, 0, chests,
                         [](ChestManager& c) { c.LegendaryBox(); });
}
