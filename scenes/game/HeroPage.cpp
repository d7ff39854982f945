#include <array>
#include <string>

#include "Scripts/Data/DataManager.h"
#include "Scripts/Data/HeroCardContent.h"
#include "Scripts/Menu/CardList.h"
#include "Scripts/Menu/MenuHeroDetails.h"
#include "Scripts/Menu/MenuHeroListCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/MenuPages.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;
using ui_kit::Place;

namespace {

constexpr float kCardWidth = 1000;
constexpr float kCardHeight = 290;
constexpr float kCardSpacing = 28;
constexpr Color kDim = Color::Hex(0x0a1a3f, 0.85f);

struct Rarity {
    const char* badge;  // the badge object's name
    const char* caption;
    Color colour;
};
// In CardType order.
constexpr std::array<Rarity, 4> kRarities{{
    {"CammonBadge", "COMMON", Color::Hex(0x9aa7b8)},
    {"RareBadge", "RARE", Color::Hex(0x35a8ff)},
    {"EpicBadge", "EPIC", Color::Hex(0xb065ff)},
    {"LegendaryBadge", "LEGENDARY", Color::Hex(0xffa82e)},
}};

// The four rarity badges at one place, all hidden until a card shows its own; their objects' names
// end in `suffix`.
std::vector<Ref<GameObject>> Badges(Scene& scene, GameObject& parent, const Place& place,
                                    float fontSize, const std::string& suffix = "") {
    std::vector<Ref<GameObject>> badges;
    for (const Rarity& rarity : kRarities) {
        GameObject& badge = ui_kit::Node(scene, rarity.badge + suffix, parent, place);
        ui_kit::AddImage(badge, ui_kit::Art("panel"), rarity.colour);
        ui_kit::Label(scene, rarity.badge + ("Caption" + suffix), badge,
                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, place.size}, rarity.caption,
                      {fontSize, kLabel});
        badge.SetActive(false);
        badges.emplace_back(badge);
    }
    return badges;
}

// One card of the list, a row: the portrait, the name and rarity, and the way to its upgrade.
// The whole card is the button that opens its details. Its objects' names end in its place in
// the list, so a script tells the cards apart.
void BuildListCard(GameObject& root) {
    Scene& scene = root.scene();
    const std::string index = std::to_string(root.transform().GetSiblingIndex());
    root.setName("CardDetailsPanelButton" + index);
    auto& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = {kCardWidth, kCardHeight};
    auto& layout = root.AddComponent<LayoutElement>();
    layout.preferredWidth = kCardWidth;
    layout.preferredHeight = kCardHeight;
    ui_kit::AddImage(root, ui_kit::Art("panel"), Color::White(), true);
    auto& button = root.AddComponent<Button>();
    auto& card = root.AddComponent<MenuHeroListCard>();
    card.detailsButton = button;
    GameObject& icon = ui_kit::Node(scene, "CardIconImage" + index, root,
                                    {{0, 0.5f}, {0, 0.5f}, {20, 0}, {220, 220}});
    card.cardIconImage = ui_kit::AddImage(icon, nullptr);
    card.cardNameText =
        ui_kit::Label(scene, "CardNameText" + index, root, {{0, 1}, {0, 1}, {260, -24}, {420, 80}},
                      "", {60, kGold, Alignment::MiddleLeft});
    card.cardTypes = Badges(scene, root, {{0, 1}, {0, 1}, {260, -116}, {280, 58}}, 40, index);
    card.levelText =
        ui_kit::Label(scene, "CardLevelText" + index, root, {{0, 1}, {0, 1}, {260, -184}, {400, 52}},
                      "", {40, kLabel, Alignment::MiddleLeft});
    // The way to the upgrade, with its price; dim while the gold does not reach it.
    GameObject& hint = ui_kit::Node(scene, "CardHint" + index, root,
                                    {{1, 0.5f}, {1, 0.5f}, {-24, 0}, {280, 170}});
    ui_kit::AddImage(hint, ui_kit::Art("button"));
    ui_kit::Label(scene, "CardHintText" + index, hint, {{0.5f, 1}, {0.5f, 1}, {0, -16}, {260, 60}},
                  "UPGRADE", {44, kOutline});
    card.priceText = ui_kit::IconLabel(scene, hint, "CardPrice" + index,
                                       {{0.5f, 0}, {0.5f, 0}, {0, 22}, {220, 70}}, "icon_gold",
                                       "CardPriceText" + index, {44, kGold});
    ShowPayable(hint, [ref = Ref<MenuHeroListCard>(card)] {
        return ref && DataManager::instance && DataManager::instance->gold >= ref->upgradePrice;
    });
}

// A stat of the details panel: its caption on the left, its value (called `stem` + "Text") on
// the right.
struct StatLabels {
    Ref<Text> caption, value;
};
StatLabels StatRow(Scene& scene, GameObject& card, const std::string& stem, const char* caption,
                   float y) {
    GameObject& row =
        ui_kit::Node(scene, stem + "Row", card, {{0.5f, 1}, {0.5f, 1}, {0, y}, {880, 76}});
    ui_kit::AddImage(row, ui_kit::Art("panel"));
    return {ui_kit::Label(scene, stem + "Caption", row, {{0, 0.5f}, {0, 0.5f}, {24, 0}, {540, 70}},
                          caption, {40, kLabel, Alignment::MiddleLeft}),
            ui_kit::Label(scene, stem + "Text", row, {{1, 0.5f}, {1, 0.5f}, {-24, 0}, {320, 70}},
                          "", {42, kGold, Alignment::MiddleRight})};
}

// The details pop-up over the hero page: the portrait, the stats, and the upgrade with its
// price; a press on the dim backdrop or on the close button shrinks it away.
void BuildDetails(GameObject& root) {
    Scene& scene = root.scene();
    root.setName("HeroDetailsPanel");
    auto& fill = root.AddComponent<RectTransform>();
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {0, 0};
    ui_kit::AddImage(root, nullptr, kDim, true);
    auto& details = root.AddComponent<MenuHeroDetails>();

    GameObject& card =
        ui_kit::Node(scene, "HeroDetailsCard", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {980, 1440}});
    ui_kit::AddImage(card, ui_kit::Art("panel"), Color::White(), true);
    GameObject& icon =
        ui_kit::Node(scene, "CardIconImage", card, {{0, 1}, {0, 1}, {30, -30}, {300, 300}});
    details.cardIconImage = ui_kit::AddImage(icon, nullptr);
    // Clear of the close button at the top right.
    details.cardNameText =
        ui_kit::Label(scene, "CardNameText", card, {{0, 1}, {0, 1}, {350, -40}, {460, 100}}, "",
                      {60, kGold, Alignment::MiddleLeft});
    details.cardTypes = Badges(scene, card, {{0, 1}, {0, 1}, {350, -160}, {280, 64}}, 40);
    details.cardText =
        ui_kit::Label(scene, "CardText", card, {{0.5f, 1}, {0.5f, 1}, {0, -344}, {920, 156}}, "",
                      {40, kLabel, Alignment::MiddleCenter, false});
    details.cardText->wrap = true;

    details.damageText = StatRow(scene, card, "Damage", "DAMAGE", -520).value;
    details.healthText = StatRow(scene, card, "Health", "HEALTH", -606).value;
    details.rangeText = StatRow(scene, card, "Range", "RANGE", -692).value;
    details.attackSpeedText = StatRow(scene, card, "AttackSpeed", "ATTACK COOLDOWN", -778).value;
    details.moveSpeedText = StatRow(scene, card, "MoveSpeed", "MOVE SPEED", -864).value;
    const StatLabels special = StatRow(scene, card, "SpecialStat", "", -950);
    special.caption->gameObject().setName("SpecialStatNameText");
    details.specialStatNameText = special.caption;
    details.specialStatText = special.value;

    // What an upgrade brings, and its price on the button.
    ui_kit::Label(scene, "UpgradeGainText", card, {{0.5f, 0}, {0.5f, 0}, {0, 300}, {900, 60}},
                  "<color=#8be04e>+5 DAMAGE   +50 HEALTH</color>", {42, kLabel});
    Button& upgrade = CaptionButton(scene, "UpgradeHeroButton", card,
                                    {{0.5f, 0}, {0.5f, 0}, {0, 100}, {560, 180}}, "", 64);
    details.upgradeButton = upgrade;
    ShowPayable(upgrade.gameObject(), [ref = Ref<MenuHeroDetails>(details)] {
        return ref && DataManager::instance && DataManager::instance->gold >= ref->upgradePrice;
    });
    GameObject& coin = ui_kit::Node(scene, "UpgradePriceCoin", upgrade.gameObject(),
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 6}, {90, 90}});
    ui_kit::AddImage(coin, ui_kit::Art("icon_gold"));
    details.upgradePriceText = ui_kit::Label(scene, "HeroUpgradePriceText", upgrade.gameObject(),
                                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {40, 6}, {300, 120}}, "",
                                             {72, kOutline, Alignment::MiddleLeft});

    Button& close = CaptionButton(scene, "TogglePanelButton", card,
                                  {{1, 1}, {1, 1}, {-20, -20}, {120, 120}}, "X", 64);
    close.AddListener([ref = Ref<MenuHeroDetails>(details)] {
        if (ref) ref->TogglePanel();
    });
}

}  // namespace

// The hero page: a card per hero; a press opens its details, where gold buys upgrades.
void BuildHeroPage(Scene& scene, GameObject& page, const GameManagers& /*managers*/) {
    PageTitle(scene, page, "HeroPageTitle", "HEROES");
    ui_kit::Label(scene, "HeroPageHintText", page, {{0.5f, 1}, {0.5f, 1}, {0, -140}, {1000, 100}},
                  "Tap a hero to see it and make it stronger.\nUpgrades last for every battle.",
                  {40, kLabel, Alignment::MiddleCenter, false});
    GameObject& list = ui_kit::Node(
        scene, "HeroTransform", page,
        {{0.5f, 1}, {0.5f, 1}, {0, -260}, {1030, 4 * kCardHeight + 3 * kCardSpacing}});
    auto& column = list.AddComponent<VerticalLayoutGroup>();
    column.spacing = kCardSpacing;
    column.childAlignment = Alignment::UpperCenter;
    GameObject& detailsParent = ui_kit::Fill(scene, "HeroDetailsTransform", page);

    auto& cards = page.AddComponent<CardList>();
    cards.heroes = LoadHeroCards(Sprites::PathOf("heroes"));
    cards.heroCardPrefab = BuildListCard;
    cards.heroTransform = list.transform();
    cards.heroCardDetailsPrefabs = BuildDetails;
    cards.heroDetailsTransform = detailsParent.transform();
}
