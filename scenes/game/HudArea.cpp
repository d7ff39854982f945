#include <array>
#include <string>

#include "Scripts/Data/DataManager.h"
#include "Scripts/Data/WalletGain.h"
#include "Scripts/Hook/CatchCredit.h"
#include "Scripts/Hook/DepthMeter.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Hook/ThrowHint.h"
#include "Scripts/Hook/ThrowHud.h"
#include "Scripts/Managers/CooldownChip.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Particle/FloatingNumbers.h"
#include "Scripts/Managers/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;
using ui_kit::Place;

namespace {

// Gold, experience and energy across the top edge.
void BuildWalletBar(Scene& scene, GameObject& canvas, DataManager& data) {
    auto chip = [&](const std::string& stem, const std::string& icon, float x, Color color) {
        return Ref<Text>(ui_kit::IconLabel(scene, canvas, stem,
                                           {{0, 1}, {0, 1}, {x, -20}, {333, 112}}, icon,
                                           stem + "Text0", {60, color}));
    };
    data.GoldText = {chip("Gold", "icon_gold", 20, kGold)};
    // A star and a number alone read as a score: the chip says it counts experience (which the
    // arcade's rounds pay), its number a little smaller to leave the word room.
    Text& xp = ui_kit::IconLabel(scene, canvas, "Xp", {{0, 1}, {0, 1}, {373, -20}, {333, 112}},
                                 "icon_xp", "XpText0", {50, kXp});
    xp.gameObject().GetComponent<RectTransform>()->sizeDelta.x -= 64;
    ui_kit::Label(scene, "XpUnitText", xp.transform().parent()->gameObject(),
                  {{1, 0.5f}, {1, 0.5f}, {-12, 0}, {64, 112}}, "XP",
                  {40, kXp, Alignment::MiddleRight});
    data.XpText = {xp};
    data.EnergyText = {chip("Energy", "icon_energy", 727, kEnergy)};
}

// What a reward adds, under the wallet's chips, over the reward pop-ups (order 5) and under the
// notices (order 10).
void BuildWalletGain(Scene& scene) {
    GameObject& canvas = scene.CreateObject("WalletGainCanvas");
    canvas.AddComponent<Canvas>().sortingOrder = 6;
    auto& gain = canvas.AddComponent<WalletGain>();
    auto pill = [&](const std::string& stem, float x, Color colour) {
        GameObject& back =
            ui_kit::Node(scene, stem + "GainPill", canvas, {{0, 1}, {0, 1}, {x, -140}, {333, 84}});  // under its chip
        ui_kit::AddImage(back, ui_kit::Art("panel"));
        Text& text =
            ui_kit::AddText(ui_kit::Fill(scene, stem + "GainText", back), "", {42, colour});
        back.SetActive(false);
        return Ref<Text>(text);
    };
    gain.goldGainText = pill("Gold", 20, kGold);
    gain.energyGainText = pill("Energy", 727, kEnergy);
}

// The throw tokens under the wallet bar on the left, the button that buys more on the right.
// Returns the token chip.
Transform& BuildTokenRow(Scene& scene, GameObject& canvas, HookManager& stats) {
    Text& tokenText =
        ui_kit::IconLabel(scene, canvas, "Token", {{0, 1}, {0, 1}, {20, -150}, {300, 112}},
                          "icon_token", "TokenText", {64, kTokenText});
    stats.tokenText = tokenText;

    Button& buyTokens =
        ui_kit::AddButton(scene, "Buy30TokenButton", canvas,
                          {{1, 1}, {1, 1}, {-20, -150}, {360, 150}}, ui_kit::Art("button"));
    GameObject& object = buyTokens.gameObject();
    GameObject& icon =
        ui_kit::Node(scene, "Buy30TokenIcon", object, {{0.5f, 1}, {1, 1}, {-20, -14}, {64, 64}});
    ui_kit::AddImage(icon, ui_kit::Art("icon_token"));
    ui_kit::Label(scene, "Buy30TokenAmount", object, {{0.5f, 1}, {0, 1}, {-10, -10}, {140, 70}},
                  "+30", {54, kOutline, Alignment::MiddleLeft});
    ui_kit::IconLabel(scene, object, "Buy30TokenPrice", {{0.5f, 0}, {0.5f, 0}, {0, 14}, {200, 60}},
                      "icon_gold", "Buy30TokenPriceText", {44, kGold})
        .setText(std::to_string(kBuyTokenGold));
    ShowPayable(buyTokens.gameObject(), [] {
        return DataManager::instance && DataManager::instance->gold >= kBuyTokenGold;
    });
    // Under the button while it rests: when it can be bought again.
    GameObject& cooldown =
        ui_kit::Node(scene, "CooldownChip", canvas, {{1, 1}, {1, 1}, {-20, -306}, {360, 60}});
    ui_kit::AddImage(cooldown, ui_kit::Art("panel"));
    ui_kit::Label(scene, "CooldownCaption", cooldown, {{0, 0.5f}, {0, 0.5f}, {14, 0}, {220, 60}},
                  "AGAIN IN", {40, kLabel, Alignment::MiddleLeft, false});
    stats.cooldownText =
        ui_kit::Label(scene, "CooldownText", cooldown, {{1, 0.5f}, {1, 0.5f}, {-14, 0}, {110, 60}},
                      "AD", {40, kLabel, Alignment::MiddleRight});
    auto& chip = object.AddComponent<CooldownChip>();
    chip.chip = cooldown;
    chip.label = stats.cooldownText;

    // The buy button rests until its countdown ends, but only after a purchase that went
    // through: a refused one starts no countdown that could wake it again.
    buyTokens.AddListener([statsRef = Ref<HookManager>(stats), buttonRef = Ref<Button>(buyTokens)] {
        if (statsRef && statsRef->Buy30Token() && buttonRef) buttonRef->setInteractable(false);
    });
    return *tokenText.transform().parent();
}

// The start-throw button sits at the bottom middle, just under the resting hook.
void BuildThrowControls(Scene& scene, GameObject& canvas, const GameManagers& managers,
                        Hook& hook) {
    HookManager& stats = managers.hookStats;
    const SpritePtr front = ui_kit::Art("button_round_front");
    Button& startThrow = ui_kit::AddButton(scene, "StartThrowButton", canvas,
                                           {{0.5f, 0}, {0.5f, 0}, {0, 20}, {320, 320}}, front);
    startThrow.gameObject().AddComponent<Animator>().AddState("Idle",
                                                              AnimationState::Pulse(0.04f, 1.2f));
    hook.throwPriceText = ui_kit::IconLabel(scene, startThrow.gameObject(), "ThrowPrice",
                                            {{0.5f, 0}, {0.5f, 0}, {0, 2}, {190, 76}}, "icon_token",
                                            "ThrowPriceText", {48, kTokenText});
    stats.startThrowButton = startThrow.gameObject();
    stats.startThrowButtonFront = front;
    stats.startThrowButtonBack = ui_kit::Art("button_round_back");
    managers.screens.throwStartingButton = startThrow.gameObject();

    // References are weak, so a handler never reaches a destroyed component.
    startThrow.AddListener([hookRef = Ref<Hook>(hook)] {
        if (hookRef) hookRef->StartThrow();
    });
}

// Above the resting hook, until the first throw has come back up.
void BuildThrowHint(Scene& scene, GameObject& canvas) {
    GameObject& panel =
        ui_kit::Node(scene, "HintPanel", canvas, {{0.5f, 0}, {0.5f, 0}, {0, 560}, {860, 110}});
    ui_kit::AddImage(panel, ui_kit::Art("panel"));
    auto& hint = scene.CreateObject("ThrowHint").AddComponent<ThrowHint>();
    hint.hintPanel = panel;
    hint.hintText = ui_kit::AddText(ui_kit::Fill(scene, "HintText", panel), "", {46, kLabel});
    hint.throwHint = "tap the button to throw";
    hint.steerHint = "drag to steer";
    hint.steerPosition = {0, 1740};  // the top edge, which the wallet leaves during a throw
}

// "+60" rising from the hook as a catch is credited, while the token chip bumps.
void BuildCatchCredit(Scene& scene, GameObject& canvas, Hook& hook, Transform& tokenChip) {
    GameObject& label =
        ui_kit::Node(scene, "CreditText", canvas, {{0, 0}, {0.5f, 0.5f}, {}, {400, 110}});
    auto& credit = scene.CreateObject("CatchCredit").AddComponent<CatchCredit>();
    credit.hook = hook;
    credit.creditText = ui_kit::AddText(label, "", {96, kTokenText});
    credit.tokenLabel = tokenChip;
    label.SetActive(false);
}

constexpr Color kDepth = Color::Hex(0x9ff2e0);

// What a throw clears off the water, and the depth gauge at the right edge that shows in its place.
constexpr std::array<const char*, 10> kOverWater{
    "GoldChip",       "XpChip",        "EnergyChip",      "TokenChip",
    "Buy30TokenButton", "CooldownChip", "PowerUpSlider",  "WaveSegmentText",
    "GameSpeedControllerButton",       "TowerUpgradeButton"};

void BuildDepthMeter(Scene& scene, GameObject& canvas, const GameManagers& managers, Hook& hook) {
    // A slim, see-through gauge hard at the edge: the tokens swimming under it stay in sight.
    GameObject& gauge =
        ui_kit::Node(scene, "DepthGauge", canvas, {{1, 0.5f}, {1, 0.5f}, {-12, 60}, {44, 820}});
    ui_kit::AddImage(gauge, ui_kit::Art("panel"), {1, 1, 1, 0.6f});
    GameObject& fill = ui_kit::Fill(scene, "DepthFill", gauge);
    fill.GetComponent<RectTransform>()->sizeDelta = {-16, -16};  // inside the gauge's rim
    ui_kit::AddImage(fill, nullptr, kDepth);
    auto& meter = scene.CreateObject("DepthMeter").AddComponent<DepthMeter>();
    meter.hook = hook;
    meter.hookManager = managers.hookStats;
    meter.gauge = gauge;
    meter.fill = *fill.GetComponent<RectTransform>();
    meter.depthText = ui_kit::Label(scene, "DepthText", gauge,
                                    {{1, 1}, {1, 0}, {0, 12}, {260, 64}}, "",
                                    {48, kLabel, Alignment::MiddleRight});
    gauge.SetActive(false);
}

// The numbers of hits and kills: pills under every control, made now and reused.
void BuildFloatingNumbers(Scene& scene, GameObject& canvas, HookManager& stats,
                          Transform& tokenChip) {
    constexpr int kLabels = 24;
    auto& numbers = scene.CreateObject("FloatingNumbers").AddComponent<FloatingNumbers>();
    numbers.hookManager = stats;
    numbers.tokenCounter = *tokenChip.gameObject().GetComponent<RectTransform>();
    numbers.tokenChip = tokenChip;
    numbers.enemyHurt = Color::Hex(0xfff1a8);
    numbers.playerHurt = Color::Hex(0xff7a6e);
    numbers.reward = kToken;
    GameObject& layer = WorldLabelLayer(canvas);
    for (int i = 0; i < kLabels; ++i) {
        GameObject& pill = ui_kit::Node(scene, "FloatingNumber" + std::to_string(i), layer,
                                        {{0, 0}, {0.5f, 0.5f}, {}, {130, 60}});
        Image& back = ui_kit::AddImage(pill, ui_kit::Art("panel"), {1, 1, 1, 0.85f});
        Text& text = ui_kit::AddText(ui_kit::Fill(scene, "FloatingNumberText" + std::to_string(i), pill), "",
                                     {40, Color::White()});
        numbers.labels.push_back({*pill.GetComponent<RectTransform>(), back, text});
        pill.SetActive(false);
    }
}

}  // namespace

GameObject& WorldLabelLayer(GameObject& canvas) {
    for (Transform* child : canvas.transform().children())
        if (child->gameObject().name() == "WorldLabels") return child->gameObject();
    return canvas;
}

void BuildThrowView(Scene& scene, GameObject& canvas, const GameManagers& managers, Hook& hook) {
    auto& hud = scene.CreateObject("ThrowHud").AddComponent<ThrowHud>();
    for (const char* name : kOverWater)
        if (GameObject* control = FindNamed(scene, name))
            hud.overWater.emplace_back(*control->GetComponent<RectTransform>());
    BuildDepthMeter(scene, canvas, managers, hook);
}

void BuildHud(Scene& scene, GameObject& canvas, const GameManagers& managers, Hook& hook) {
    BuildWalletBar(scene, canvas, managers.data);
    BuildWalletGain(scene);
    Transform& tokenChip = BuildTokenRow(scene, canvas, managers.hookStats);
    BuildThrowControls(scene, canvas, managers, hook);
    BuildThrowHint(scene, canvas);
    BuildCatchCredit(scene, canvas, hook, tokenChip);
    BuildFloatingNumbers(scene, canvas, managers.hookStats, tokenChip);
}
