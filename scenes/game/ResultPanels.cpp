/*
 * Builds the victory and defeat panels from one shared routine and wires them to the screen
 * manager. BuildResultPanels calls BuildPanel twice with different wording, colour and button
 * action; each call fills a ResultLabels, whose references are then copied into the matching win
 * or lose fields of UIManager. The number labels are left empty here. Both panels end up hidden,
 * and the caller gets references to them as well.
 */
#include "scenes/game/ResultPanels.h"

#include <string>

#include "Scripts/Managers/UIManager.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/BattleEffects.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;
using ui_kit::Place;

namespace {

constexpr Color kDim = Color::Hex(0x0a1a3f, 0.8f);
constexpr Color kWin = Color::Hex(0xffd23f);
constexpr Color kLose = Color::Hex(0xff5a4f);

// What differs between the two panels. The stem goes into the object names, as in GameWinPanel and
// WinArenaText, so it must be different for each panel.
struct ResultLook {
    const char* stem;  // "Win" or "Lose"
    const char* title;
    const char* line;
    Color colour;
};

// Carries the parts of one panel from BuildPanel to BuildResultPanels, which copies them into
// UIManager; it is not kept afterwards.
struct ResultLabels {
    Ref<GameObject> card;
    Ref<Text> arena, kills, bonus, gold;
};

// A row of the panel: a caption on the left, a gold coin and a counting number on the right.
Text& GoldRow(Scene& scene, GameObject& card, const std::string& name, const char* caption,
              float y) {
    // The plain name goes to the number, while the row, caption and coin add a suffix: WinGoldText
    // sits inside WinGoldTextRow.
    GameObject& row =
        ui_kit::Node(scene, name + "Row", card, {{0.5f, 1}, {0.5f, 1}, {0, y}, {820, 96}});
    ui_kit::AddImage(row, ui_kit::Art("panel"));
    ui_kit::Label(scene, name + "Caption", row, {{0, 0.5f}, {0, 0.5f}, {30, 0}, {440, 80}}, caption,
                  {42, kLabel, Alignment::MiddleLeft});
    GameObject& coin =
        ui_kit::Node(scene, name + "Coin", row, {{1, 0.5f}, {1, 0.5f}, {-24, 0}, {72, 72}});
    ui_kit::AddImage(coin, ui_kit::Art("icon_gold"));
    // The coin takes up 24 to 96 from the right edge, so ending the number at 110 leaves a gap of
    // 14. Right alignment holds that edge still while the figure grows.
    return ui_kit::Label(scene, name, row, {{1, 0.5f}, {1, 0.5f}, {-110, 0}, {300, 80}}, "",
                         {56, kGold, Alignment::MiddleRight});
}

// The panel dims the whole screen at once; its card, which pops up, says how the battle ended and what it paid, and its
// continue button calls `onContinue` on the screen manager.
GameObject& BuildPanel(Scene& scene, GameObject& canvas, const ResultLook& look,
                       ResultLabels& labels, UIManager& ui, void (*onContinue)(UIManager&)) {
    const std::string stem = look.stem;
    GameObject& panel = ui_kit::Fill(scene, "Game" + stem + "Panel", canvas);
    ui_kit::AddImage(panel, nullptr, kDim, true);
    // The card is a child of its own so that it can be scaled without the dim behind it.
    GameObject& card = ui_kit::Node(scene, "Game" + stem + "Card", panel,
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {940, 1000}});
    ui_kit::AddImage(card, ui_kit::Art("panel"));
    labels.card = card;
    // One swing to 1.08 takes 0.6 s and the way back another 0.6 s, so a full beat lasts 1.2 s; -1
    // repeats it without end.
    Text& title =
        ui_kit::Label(scene, "Game" + stem + "Title", card,
                      {{0.5f, 1}, {0.5f, 1}, {0, -40}, {900, 170}}, look.title, {140, look.colour});
    // The title beats gently for as long as the panel shows.
    ScaleTo(title.transform(), {1.08f, 1.08f, 1}, 0.6f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    ui_kit::Label(scene, "Game" + stem + "Line", card, {{0.5f, 1}, {0.5f, 1}, {0, -200}, {900, 70}},
                  look.line, {44, kLabel});

    ui_kit::Label(scene, stem + "ArenaCaption", card,
                  {{0.5f, 1}, {0.5f, 1}, {-80, -290}, {260, 80}}, "ARENA",
                  {48, kLabel, Alignment::MiddleRight});
    // The caption's box ends 50 right of the card's middle and this one starts at 70. With the
    // caption aligned right and the number left, they read as one line.
    labels.arena = ui_kit::Label(scene, stem + "ArenaText", card,
                                 {{0.5f, 1}, {0.5f, 1}, {170, -290}, {200, 80}}, "",
                                 {64, look.colour, Alignment::MiddleLeft});
    labels.kills = ui_kit::Label(scene, stem + "EnemyCountText", card,
                                 {{0.5f, 1}, {0.5f, 1}, {0, -390}, {860, 80}}, "", {46, kLabel});
    // Rows are 96 high, so the first ends at -576 and the second, at -600, leaves a gap of 24. The
    // second ends at -696, and the button's top is at -770, which leaves 74 for anything added
    // between.
    labels.bonus = GoldRow(scene, card, stem + "BonusGoldText", "KILL BONUS", -480);
    labels.gold = GoldRow(scene, card, stem + "GoldText", "ARENA REWARD", -600);

    Button& next = CaptionButton(scene, "Game" + stem + "Button", card,
                                 {{0.5f, 0}, {0.5f, 0}, {0, 50}, {560, 180}}, "CONTINUE", 72);
    // The weak reference keeps a press from reaching a destroyed manager. The action is a plain
    // function pointer, so the lambdas passed in cannot capture anything and get the manager as
    // their argument.
    next.AddListener([ref = Ref<UIManager>(ui), onContinue] {
        if (ref) onContinue(*ref);
    });
    // Hidden last, once every child is in place; the stored references stay good while it is
    // hidden.
    panel.SetActive(false);
    return panel;
}

}  // namespace

ResultPanels BuildResultPanels(Scene& scene, GameObject& canvas, const GameManagers& managers,
                               const BattleLane& lane) {
    UIManager& ui = managers.screens;
    ResultLabels win, lose;
    GameObject& winPanel =
        BuildPanel(scene, canvas, {"Win", "VICTORY!", "The enemy tower has fallen.", kWin}, win, ui,
                   [](UIManager& screens) { screens.GameWinButton(); });
    GameObject& losePanel =
        BuildPanel(scene, canvas, {"Lose", "DEFEAT", "Your tower has fallen.", kLose}, lose, ui,
                   [](UIManager& screens) { screens.GameLoseButton(); });
    // The manager gets the same two objects that are returned below, so both sides act on one
    // panel.
    ui.gameWinPanel = winPanel;
    ui.gameLosePanel = losePanel;
    ui.gameWinCard = win.card;
    ui.gameLoseCard = lose.card;
    // A short high click for each step of a counting figure.
    ui.countTickSound = AddSound(scene.CreateObject("CountTickSound"),
                                 AudioClip::Tone(1760, 0.04f, 0.3f, Waveform::Triangle, "count tick"),
                                 0.7f);
    ui.towerController = lane.tower;
    // Win and lose labels have the same types, so a swapped pair would still compile and put
    // figures on the wrong panel.
    ui.winArenaText = win.arena;
    ui.winEnemyCountText = win.kills;
    ui.winBonusGoldText = win.bonus;
    ui.winGoldText = win.gold;
    ui.loseArenaText = lose.arena;
    ui.loseEnemyCountText = lose.kills;
    ui.loseBonusGoldText = lose.bonus;
    ui.loseGoldText = lose.gold;
    // The result holds references, not owners: it is valid only as long as the scene keeps the
    // panels.
    return {winPanel, losePanel};
}
