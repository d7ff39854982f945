#include <string>

#include "Scripts/Managers/TutorialManager.h"
#include "Scripts/Managers/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/MenuPages.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;

// The battle page: what Play opens and what to do, the Play button, the tower upgrade.
void BuildBattlePage(Scene& scene, GameObject& page, const GameManagers& managers) {
    UIManager& ui = managers.screens;
    // On a panel of its own: gold would not read on the bright sky.
    GameObject& title =
        ui_kit::Node(scene, "MenuTitlePanel", page, {{0.5f, 1}, {0.5f, 1}, {0, -36}, {760, 160}});
    ui_kit::AddImage(title, ui_kit::Art("panel"));
    ui_kit::AddText(ui_kit::Fill(scene, "MenuTitle", title), "DEEPCAST", {120, kGold});

    GameObject& card =
        ui_kit::Node(scene, "MenuCard", page, {{0.5f, 0}, {0.5f, 0}, {0, 54}, {1000, 700}});
    ui_kit::AddImage(card, ui_kit::Art("panel"));
    ui.menuArenaText = ui_kit::Label(scene, "MenuArenaText", card,
                                     {{0.5f, 1}, {0.5f, 1}, {0, -30}, {960, 80}}, "", {54, kGold});
    ui.menuHintText =
        ui_kit::Label(scene, "MenuHintText", card, {{0.5f, 1}, {0.5f, 1}, {0, -116}, {960, 150}},
                      "", {40, kLabel});
    ui.menuHintText->wrap = true;
    Button& play = CaptionButton(scene, "PlayButton", card,
                                 {{0.5f, 1}, {0.5f, 1}, {0, -280}, {560, 200}}, "PLAY", 96);
    play.AddListener([ref = Ref<UIManager>(ui)] {
        if (!ref) return;
        ref->PlayButton();
        // A new player who plays before the last lesson has still been through the tutorial.
        if (TutorialManager::instance) TutorialManager::instance->FinishEarly();
    });
    // What Play costs, on a badge at the button's top right corner, and the button dim while it
    // cannot be paid.
    GameObject& price = ui_kit::Node(scene, "PlayPriceRow", play.gameObject(),
                                     {{1, 1}, {0.5f, 0.5f}, {-40, -14}, {170, 84}});
    ui_kit::AddImage(price, ui_kit::Art("panel"));
    ui_kit::AddImage(ui_kit::Node(scene, "PlayPriceIcon", price,
                                  {{0, 0.5f}, {0, 0.5f}, {14, 0}, {60, 60}}),
                     ui_kit::Art("icon_energy"));
    ui_kit::Label(scene, "PlayPriceText", price, {{1, 0.5f}, {1, 0.5f}, {-16, 0}, {80, 84}},
                  std::to_string(ui.playEnergyPrice), {52, kEnergy, Alignment::MiddleRight});
    ui.playPriceRow = price;
    ShowPayable(play.gameObject(), [ref = Ref<UIManager>(ui)] { return ref && ref->PlayIsPayable(); });

    // The tower upgrade the battle lane built, now under a caption of its own in the card.
    ui_kit::Label(scene, "TowerMenuUpgradeCaption", card,
                  {{0.5f, 0}, {0.5f, 0}, {0, 160}, {600, 56}}, "UPGRADE TOWER", {44, kLabel});
    if (GameObject* upgrade = MoveInto(scene, card, "TowerMenuUpgradeButton")) {
        auto* rect = upgrade->GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 0};
        rect->pivot = {0.5f, 0};
        rect->anchoredPosition = {0, 30};
    }
    // What the same upgrade adds to the hook, beside it.
    if (GameObject* hook = MoveInto(scene, card, "MenuLengthRow")) {
        auto* rect = hook->GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {24, 30};
    }
}
