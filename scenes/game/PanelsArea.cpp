#include <string>

#include "Scripts/Managers/HookManager.h"
#include "Scripts/Managers/UIManager.h"
#include "Scripts/Menu/PopUpController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;

namespace {

struct UpgradeButton {
    Button* button;
    Text* value;
    Text* cost;
};

// One of the hook-upgrade buttons: caption, the value with its step, and the token price.
UpgradeButton BuildUpgradeButton(Scene& scene, GameObject& panel, const std::string& operation,
                                 const std::string& stat, const std::string& caption,
                                 float anchorX) {
    const float side = anchorX == 0 ? 24 : -24;
    Button& button = ui_kit::AddButton(scene, operation + "Button", panel,
                                       {{anchorX, 0}, {anchorX, 0}, {side, 24}, {340, 240}},
                                       ui_kit::Art("button"));
    GameObject& object = button.gameObject();
    ui_kit::Label(scene, stat + "Caption", object, {{0.5f, 1}, {0.5f, 1}, {0, -12}, {330, 54}},
                  caption, {40, kOutline});
    // On a light chip, where the dark value and its green step both read.
    GameObject& chip = ui_kit::Node(scene, stat + "ValueChip", object,
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 8}, {310, 66}});
    ui_kit::AddImage(chip, ui_kit::Art("chip"));
    Text& value = ui_kit::AddText(ui_kit::Fill(scene, stat + "ValueText", chip), "", {42, kOutline});
    Text& cost =
        ui_kit::IconLabel(scene, object, stat + "Cost", {{0.5f, 0}, {0.5f, 0}, {0, 18}, {220, 66}},
                          "icon_token", stat + "CostText", {48, kTokenText});
    return {&button, &value, &cost};
}

// Length and capacity for tokens in the corners, with what the menu's tower upgrade adds to the
// hook and the in-battle tower upgrade's price above them.
void BuildHookUpgradePanel(Scene& scene, GameObject& canvas, const GameManagers& managers) {
    HookManager& stats = managers.hookStats;
    GameObject& panel = ui_kit::Node(scene, "HookUpgradePanel", canvas,
                                     {{0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, 360}});
    managers.screens.upgradeHookPanel = panel;
    const UpgradeButton length =
        BuildUpgradeButton(scene, panel, "BuyLength", "Length", "HOOK LENGTH", 0);
    const UpgradeButton strength =
        BuildUpgradeButton(scene, panel, "BuyStrength", "Strength", "HOOK HOLDS", 1);
    stats.lengthCostText = *length.cost;
    stats.lengthValueText = *length.value;
    stats.strengthCostText = *strength.cost;
    stats.strengthValueText = *strength.value;

    // The hook length with the metre each tower upgrade of the menu adds to it: the menu card
    // shows it beside that upgrade.
    GameObject& menuRow =
        ui_kit::Node(scene, "MenuLengthRow", panel, {{0, 0}, {0, 0}, {24, 276}, {280, 120}});
    ui_kit::Label(scene, "MenuLengthCaption", menuRow, {{0.5f, 1}, {0.5f, 1}, {0, 0}, {280, 50}},
                  "HOOK", {40, kLabel});
    GameObject& menuChip = ui_kit::Node(scene, "MenuLengthChip", menuRow,
                                        {{0.5f, 0}, {0.5f, 0}, {0, 0}, {260, 62}});
    ui_kit::AddImage(menuChip, ui_kit::Art("chip"));
    stats.menuLengthValueText =
        ui_kit::AddText(ui_kit::Fill(scene, "MenuLengthValueText", menuChip), "", {40, kOutline});

    // The in-battle tower upgrade's token price, on its button.
    if (GameObject* towerUp = FindNamed(scene, "TowerUpgradeButton"))
        stats.offlineCostText =
            ui_kit::IconLabel(scene, *towerUp, "OfflineCost",
                              {{0.5f, 0}, {0.5f, 0}, {0, 18}, {220, 66}}, "icon_token",
                              "OfflineCostText", {48, kTokenText});

    ShowPayable(length.button->gameObject(), [statsRef = Ref<HookManager>(stats)] {
        return statsRef && statsRef->token >= statsRef->lengthCost;
    });
    ShowPayable(strength.button->gameObject(), [statsRef = Ref<HookManager>(stats)] {
        return statsRef && statsRef->token >= statsRef->strengthCost;
    });
    if (GameObject* towerUp = FindNamed(scene, "TowerUpgradeButton"))
        ShowPayable(*towerUp, [statsRef = Ref<HookManager>(stats)] {
            return statsRef && statsRef->token >= statsRef->towerUpgradeCost;
        });

    // References are weak, so a handler never reaches a destroyed component.
    length.button->AddListener([statsRef = Ref<HookManager>(stats)] {
        if (statsRef) statsRef->BuyLength();
    });
    strength.button->AddListener([statsRef = Ref<HookManager>(stats)] {
        if (statsRef) statsRef->BuyStrength();
    });
}

// The notice, on a canvas of its own above everything else, over the water below the lane, so
// the battle stays in view; it never takes the pointer.
void BuildNotice(Scene& scene, PopUpController& popUp) {
    GameObject& noticeCanvas = scene.CreateObject("NoticeCanvas");
    noticeCanvas.AddComponent<Canvas>().sortingOrder = 10;
    GameObject& panel = ui_kit::Node(scene, "PopUpPanel", noticeCanvas,
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {900, 190}});
    ui_kit::AddImage(panel, ui_kit::Art("panel"));
    popUp.popUpText = ui_kit::AddText(ui_kit::Fill(scene, "PopUpText", panel), "", {64});
    popUp.popUpPanel = panel;
    panel.SetActive(false);
}

}  // namespace

void BuildPanels(Scene& scene, GameObject& canvas, const GameManagers& managers) {
    BuildHookUpgradePanel(scene, canvas, managers);
    BuildNotice(scene, managers.popUp);
}
