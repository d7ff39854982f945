/*
 * Builds the power-up part of the battle: a hidden panel of cards on a canvas of its own, and one
 * gate in the water for each entry of passages.json. BuildPowerUps makes the choice first, because
 * the director and every gate are then given the same UpgradeSelectManager. The cards themselves
 * are not built up front: BuildCard is handed to that manager as a function that turns a bare
 * object into a finished card. Labels and icons start blank, and references to them are stored on
 * the scripts that own them.
 */
#include <string>

#include "Scripts/Data/PowerUpContent.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Passage/HeroHealthPassage.h"
#include "Scripts/Upgrade Select/UpgradeSelectButton.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FollowWorld.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/BattleEffects.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"

using namespace engine;
using namespace game_look;

namespace {

constexpr int kPowerUpCanvasOrder = 5;  // over the screens, under the notice
constexpr Color kDim = Color::Hex(0x0a1a3f, 0.8f);
constexpr Vec2 kCardSize{1000, 250};
// Used twice, for the column's gaps and for the container's height, so the two stay in step when
// it changes.
constexpr float kCardSpacing = 24;
constexpr float kCardPopDelay = 0.07f;  // the cards come in one after another
// Passages have a layer of their own that touches only the hook's (the default layer), so the
// tokens swimming through them arm nothing.
constexpr int kPassageLayer = 12;

// A card laid on its side, so its words read at phone size: its picture takes the press; the icon
// on the left, the name and what it does beside it. Its objects are named
// with its place in the draw (the container holds only the new cards while they are made).
void BuildCard(GameObject& root) {
    Scene& scene = root.scene();
    // The card must already sit under its container here, because its sibling index becomes the
    // suffix of every name: the second card is SelectButton1, with CardGlow1 and
    // UpgradeIconImage1.
    const std::string index = std::to_string(root.transform().GetSiblingIndex());
    root.setName("SelectButton" + index);
    auto& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = kCardSize;
    auto& layout = root.AddComponent<LayoutElement>();
    layout.preferredWidth = kCardSize.x;
    layout.preferredHeight = kCardSize.y;
    Image& background = ui_kit::AddImage(root, ui_kit::Art("card"), Color::White(), true);
    auto& button = root.AddComponent<Button>();
    auto& card = root.AddComponent<UpgradeSelectButton>();
    card.cardBackground = background;
    card.selectButton = button;

    // Glow and icon share a centre 130 from the card's left edge. The glow spans 0 to 260 and the
    // icon 40 to 220, so the texts, which start at 262, clear both.
    GameObject& glow = ui_kit::Node(scene, "CardGlow" + index, root,
                                    {{0, 0.5f}, {0.5f, 0.5f}, {130, 0}, {260, 260}});
    ui_kit::AddImage(glow, ui_kit::Art("glow"), Color::Hex(0x9fe8ff, 0.6f));
    GameObject& icon = ui_kit::Node(scene, "UpgradeIconImage" + index, root,
                                    {{0, 0.5f}, {0.5f, 0.5f}, {130, 0}, {180, 180}});
    // No picture yet: the icon, name and description stay blank, and the references kept on the
    // card are what they are filled through.
    card.upgradeIconImage = ui_kit::AddImage(icon, nullptr);
    card.upgradeNameText =
        ui_kit::Label(scene, "UpgradeNameText" + index, root, {{0, 1}, {0, 1}, {262, -36}, {700, 70}},
                      "", {56, kGold, Alignment::MiddleLeft});
    card.upgradeDescText = ui_kit::Label(
        scene, "UpgradeDescText" + index, root, {{0, 0}, {0, 0}, {262, 24}, {700, 100}}, "",
        {44, kLabel, Alignment::MiddleLeft, false});

    // Each card gets the same delay, not one multiplied by its index, so the stagger depends on
    // how these values are used by the code that pops the cards.
    card.popSeconds = 0.28f;
    card.popDelay = kCardPopDelay;
}

UpgradeSelectManager& BuildChoice(Scene& scene, const PowerUpSettings& settings) {
    GameObject& canvasObject = scene.CreateObject("PowerUpCanvas");
    canvasObject.AddComponent<Canvas>().sortingOrder = kPowerUpCanvasOrder;
    // The dim covers the whole screen and takes every press, so nothing behind it can be used
    // while a card waits to be chosen.
    GameObject& panel = ui_kit::Fill(scene, "PowerUpPanel", canvasObject);
    // With no picture this is a plain tint; the final true is what makes it take the presses.
    ui_kit::AddImage(panel, nullptr, kDim, true);
    GameObject& halo = ui_kit::Node(scene, "PowerUpHalo", panel,
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1300, 1100}});
    ui_kit::AddImage(halo, ui_kit::Art("glow"), Color::Hex(0xffd23f, 0.35f));
    ui_kit::Label(scene, "PowerUpTitle", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 580}, {1040, 110}},
                  "CHOOSE A POWER-UP", {80, kGold});
    ui_kit::Label(scene, "PowerUpSubtitle", panel,
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 490}, {1000, 60}},
                  "The battle waits for your pick", {44, kLabel});
    // Room for three cards and the two gaps between them: 3 * 250 + 2 * 24 = 798 high. Fewer cards
    // gather round the middle because the column is centred; a fourth would need a taller box.
    GameObject& cards =
        ui_kit::Node(scene, "ButtonTransform", panel,
                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1040, 3 * kCardSize.y + 2 * kCardSpacing}});
    auto& column = cards.AddComponent<VerticalLayoutGroup>();
    column.spacing = kCardSpacing;
    column.childAlignment = Alignment::MiddleCenter;
    panel.SetActive(false);

    // The manager sits on an object outside the panel, so hiding the panel does not switch the
    // manager off with it.
    auto& choice = scene.CreateObject("UpgradeSelectManager").AddComponent<UpgradeSelectManager>();
    choice.upgradeData = settings.powerUps;
    choice.powerUpPanel = panel;
    // The function itself is stored here, not called; it needs an object already placed under
    // buttonTransform.
    choice.buttonPrefabs = BuildCard;
    choice.buttonTransform = cards.transform();
    // Both sounds live on an object outside the panel too, so they do not depend on the panel
    // being shown.
    GameObject& sounds = scene.CreateObject("PowerUpSounds");
    // Each voice lists pitches in hertz with lengths in beats. Both add up to three beats, which
    // at 480 beats a minute is 0.375 s, so the rising chord and the low notes under it end
    // together. Change one voice's lengths and the other has to follow.
    const std::vector<Voice> fanfare{
        {Waveform::Triangle, 0.4f, {{523, 0.5f}, {659, 0.5f}, {784, 0.5f}, {1047, 1.5f}}},
        {Waveform::Sine, 0.25f, {{262, 1}, {392, 2}}}};
    choice.openSound = AddSound(sounds, AudioClip::Tune(fanfare, 480, "power-up"), 0.8f);
    choice.pickSound = AddSound(
        sounds, AudioClip::Sweep(600, 1500, 0.22f, 0.3f, Waveform::Triangle, "pick"), 0.8f);
    return choice;
}

// A gate in the water, its name and boost over it on the canvas, following it as the camera dives.
void BuildPassage(Scene& scene, GameObject& canvas, const PassageSettings::Placement& placement,
                  int index, UpgradeSelectManager& choice) {
    // The index is the gate's place in passages.json, so the first gate is Passage0 and its label
    // PassageTag0.
    const std::string suffix = std::to_string(index);
    GameObject& gate = scene.CreateObject("Passage" + suffix);
    gate.setLayer(kPassageLayer);
    gate.transform().setPosition({placement.position.x, placement.position.y, 0});
    gate.transform().setLocalScale({1.4f, 1.4f, 1});
    SpriteRenderer& picture = AddSprite(gate, Sprites::Load("art/passage.png", 100), kScenery);
    // At the gate's scale of 1.4 the radius of 1.0 reaches 1.4 world units. Changing the scale
    // resizes the picture and the trigger together.
    auto& trigger = gate.AddComponent<CircleCollider>();
    trigger.isTrigger = true;
    trigger.radius = 1.0f;  // the ring, scaled with the gate

    auto& passage = gate.AddComponent<HeroHealthPassage>();
    passage.upgradeSelectManager = choice;
    passage.passageType = placement.passageType;
    passage.passageName = placement.passageName;
    passage.amount = placement.amount;
    passage.passageRenderer = picture;
    passage.passageColor = placement.passageColor;
    passage.passageSprite = placement.passageSprite;

    // The tag belongs to the canvas's label layer, not to the gate, so it does not inherit the
    // gate's scale; FollowWorld ties the two together. The offset of 3.2 keeps it above the ring,
    // which ends 1.4 from the centre.
    GameObject& tag =
        ui_kit::Node(scene, "PassageTag" + suffix, WorldLabelLayer(canvas),
                     {{0, 0}, {0.5f, 0.5f}, {}, {300, 150}});
    auto& follow = tag.AddComponent<FollowWorld>();
    follow.target = gate.transform();
    follow.worldOffset = {0, 3.2f};
    passage.nameText = ui_kit::Label(scene, "NameText" + suffix, tag,
                                     {{0.5f, 1}, {0.5f, 1}, {}, {300, 60}}, "", {42, kLabel});
    // The icon ends 6 left of the tag's middle and the amount starts 6 right of it, so the pair
    // reads as one line with a gap of 12.
    GameObject& icon =
        ui_kit::Node(scene, "Icon" + suffix, tag, {{0.5f, 0}, {1, 0}, {-6, 4}, {76, 76}});
    passage.icon = ui_kit::AddImage(icon, nullptr);
    passage.amountText =
        ui_kit::Label(scene, "AmountText" + suffix, tag, {{0.5f, 0}, {0, 0}, {6, 4}, {140, 76}}, "",
                      {50, placement.passageColor, Alignment::MiddleLeft});
    // What the gate does, under its name: every gate heals the heroes.
    GameObject& hint = ui_kit::Node(scene, "PassageHint" + suffix, tag,
                                    {{0.5f, 0}, {0.5f, 1}, {0, -6}, {560, 110}});
    // The hint hangs 6 below the tag and is wider than it: 560 against 300, so it sticks out by
    // 130 on each side. Gates placed close together need room for that width.
    ui_kit::AddImage(hint, ui_kit::Art("panel"));
    ui_kit::AddText(ui_kit::Fill(scene, "PassageHintText" + suffix, hint),
                    "Steer the hook through it:\nhealth for your heroes",
                    {40, kLabel, Alignment::MiddleCenter, false});
}

}  // namespace

void BuildPowerUps(Scene& scene, GameObject& canvas, GameManager& director) {
    BuildBattleEffects(scene);
    // This one manager is shared by the director and all the gates, so it has to exist before the
    // loop below.
    UpgradeSelectManager& choice =
        BuildChoice(scene, PowerUpSettings::Load(Sprites::PathOf("powerups.json")));
    director.upgradeSelectManager = choice;

    auto& physics = scene.Service<PhysicsWorld>();
    // Every pairing of the passage layer is set, its own included, and only layer 0 is left
    // touching. A collider on any other layer passes through the gates unnoticed, so moving the
    // hook off the default layer would stop them working.
    for (int other = 0; other < Layers::kCount; ++other)
        physics.SetLayersTouch(kPassageLayer, other, other == 0);
    const PassageSettings passages = PassageSettings::Load(Sprites::PathOf("passages.json"));
    for (std::size_t i = 0; i < passages.passages.size(); ++i)
        BuildPassage(scene, canvas, passages.passages[i], static_cast<int>(i), choice);
}
