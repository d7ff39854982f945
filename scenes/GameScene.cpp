#include "scenes/GameScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "Scripts/Data/DataManager.h"
#include "Scripts/Data/GameContent.h"
#include "Scripts/Hook/HeroSpawner.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Hook/HookSounds.h"
#include "Scripts/Hook/HookedHero.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Menu/PopUpController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"

using namespace engine;
using ui_kit::Font;
using ui_kit::Place;

namespace {

// Palette (see content/art/README.md).
constexpr Color kGold = Color::Hex(0xffd23f);
constexpr Color kEnergy = Color::Hex(0x35e2ff);
constexpr Color kXp = Color::Hex(0x8be04e);
constexpr Color kToken = Color::Hex(0xff4fb4);
constexpr Color kOutline = Color::Hex(0x1b1f2e);
constexpr Color kDeepWater = Color::Hex(0x0a1a3f);
constexpr Color kLabel = Color::Hex(0xf4f7fb);

// World layout in metres. The camera rests at (0, 0) and shows y from -16 to 16.
constexpr float kCameraHalfHeight = 16;
constexpr float kSurfaceY = 0.3f;     // top of the water, just below the battle lane
constexpr float kWaterBottomY = -80;  // where the water gradient reaches deep navy
constexpr float kSceneryWidth = 20;   // a little wider than the 18 m view
constexpr float kSkyTopY = kCameraHalfHeight + 1;
constexpr Vec3 kHookRest{0, -10, 0};
constexpr float kLineLength = 300;  // reaches the surface from any depth the price table allows

// World drawing order, back to front. The line is drawn under the sky and the ground, so the
// part of it above the surface stays hidden.
enum SortingOrder { kWater, kScenery, kLine, kTokens, kHook, kSky, kGround };

// Tokens have a physics layer of their own: only the hook listens to their contacts, so tokens
// crossing each other make none.
constexpr int kTokenLayer = 10;

SpriteRenderer& AddSprite(GameObject& object, SpritePtr sprite, int order,
                          Color color = Color::White()) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = order;
    renderer.color = color;
    return renderer;
}

Camera& BuildCamera(Scene& scene) {
    GameObject& object = scene.CreateObject("Main Camera");
    object.setTag("MainCamera");
    object.transform().setPosition({0, 0, -10});
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = kCameraHalfHeight;
    camera.backgroundColor = kDeepWater;  // below the gradient's end the sea stays this dark
    return camera;
}

// A sprite of `width` x `height` metres from an image of `pixels`, drawn at ppu 100.
Vec3 StretchScale(Vec2 pixels, float width, float height) {
    return {width / (pixels.x / 100), height / (pixels.y / 100), 1};
}

void BuildScenery(Scene& scene) {
    GameObject& water = scene.CreateObject("Water");
    AddSprite(water, Sprites::Load("art/water.png", 100, {0.5f, 1}), kWater);
    water.transform().setPosition({0, kSurfaceY, 0});
    water.transform().setLocalScale(
        StretchScale({64, 1024}, kSceneryWidth, kSurfaceY - kWaterBottomY));

    GameObject& sky = scene.CreateObject("Sky");
    AddSprite(sky, Sprites::Load("art/sky.png", 100, {0.5f, 0}), kSky);
    sky.transform().setPosition({0, kSurfaceY, 0});
    sky.transform().setLocalScale(StretchScale({64, 512}, kSceneryWidth, kSkyTopY - kSurfaceY));

    GameObject& ground = scene.CreateObject("Ground");
    AddSprite(ground, Sprites::Load("art/ground.png", 56, {0.5f, 0}), kGround);
    ground.transform().setPosition({0, kSurfaceY, 0});
    ground.transform().setLocalScale({1.1f, 1, 1});

    // Bubbles that rise slowly and rocks along the sides, so the dive reads as motion. Deeper
    // ones are tinted toward the deep water.
    struct Piece {
        float x, y, size;
    };
    constexpr std::array<Piece, 10> bubbles{{{-6, -6, 0.5f},
                                             {4.5f, -14, 0.8f},
                                             {-2.5f, -22, 0.6f},
                                             {7, -29, 1},
                                             {-7.5f, -37, 0.7f},
                                             {2, -45, 0.5f},
                                             {-4, -53, 0.9f},
                                             {6, -61, 0.6f},
                                             {-1, -69, 0.8f},
                                             {5, -76, 0.5f}}};
    constexpr std::array<Piece, 4> rocks{
        {{-6.5f, -31, 1}, {6.8f, -49, 1.2f}, {-6, -66, 1.4f}, {6, -79, 1.1f}}};
    auto depthTint = [](float y) {
        return Lerp(Color::White(), Color::Hex(0x3a5a8a),
                    std::clamp(-y / -kWaterBottomY, 0.0f, 1.0f));
    };
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        const Piece& p = bubbles[i];
        GameObject& bubble = scene.CreateObject("Bubble" + std::to_string(i));
        AddSprite(bubble, Sprites::Load("art/bubble.png"), kScenery, depthTint(p.y));
        bubble.transform().setPosition({p.x, p.y, 0});
        bubble.transform().setLocalScale({p.size, p.size, 1});
        MoveY(bubble.transform(), p.y + 3, 5 + static_cast<float>(i % 3))
            .SetEase(Ease::Linear)
            .SetDelay(0.4f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Restart);
    }
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        const Piece& p = rocks[i];
        GameObject& rock = scene.CreateObject("Rock" + std::to_string(i));
        AddSprite(rock, Sprites::Load("art/rock.png", 60), kScenery, depthTint(p.y));
        // Rocks on the right are mirrored so each side's shading faces the middle.
        rock.transform().setPosition({p.x, p.y, 0});
        rock.transform().setLocalScale({p.x > 0 ? -p.size : p.size, p.size, 1});
    }
}

Hook& BuildHook(Scene& scene, const HookSettings& settings) {
    // The hook's origin is the bottom of its bend; the ring sits 1.9 m above it.
    GameObject& object = scene.CreateObject("Hook");
    object.transform().setPosition(kHookRest);
    AddSprite(object, Sprites::Load("art/hook.png", 80, {0.5f, 0.09f}), kHook);
    auto& collider = object.AddComponent<CircleCollider>();
    collider.isTrigger = true;
    collider.radius = settings.hookColliderRadius;
    collider.offset = {-0.24f, 0.35f};

    // Caught tokens hang just under the bend.
    GameObject& attach = scene.CreateObject("HookedTransform", &object.transform());
    attach.transform().setLocalPosition({-0.2f, -0.9f, 0});

    GameObject& line = scene.CreateObject("HookLine", &object.transform());
    AddSprite(line, Sprites::Load("art/line.png", 100, {0.5f, 0}), kLine);
    line.transform().setLocalPosition({0, 2.0f, 0});
    line.transform().setLocalScale({1, kLineLength / 2.56f, 1});

    auto& hook = object.AddComponent<Hook>();
    hook.hookedTransform = attach.transform();
    return hook;
}

// Short synthesised effects: a falling whoosh for the throw, a rising blip per catch, a chime for
// the credit.
void BuildHookSounds(Scene& scene, Hook& hook) {
    GameObject& object = scene.CreateObject("HookSounds");
    auto source = [&](ClipPtr clip) {
        auto& s = object.AddComponent<AudioSource>();
        s.clip = std::move(clip);
        return Ref<AudioSource>(s);
    };
    auto& sounds = object.AddComponent<HookSounds>();
    sounds.hook = hook;
    sounds.throwSound =
        source(AudioClip::Sweep(900, 220, 0.35f, 0.35f, Waveform::Triangle, "throw"));
    sounds.catchSound =
        source(AudioClip::Sweep(660, 990, 0.12f, 0.3f, Waveform::Triangle, "catch"));
    sounds.creditSound = source(AudioClip::Tone(1320, 0.3f, 0.25f, Waveform::Sine, "coin"));
}

Template TokenTemplate() {
    return [](GameObject& root) {
        root.setName("HookedHero");
        root.setTag("HookedHero");
        root.setLayer(kTokenLayer);
        AddSprite(root, nullptr, kTokens);
        root.AddComponent<CircleCollider>();
        root.AddComponent<HookedHero>();
    };
}

// A rounded dark chip with an icon on the left and a label beside it; returns the label.
Text& IconLabel(Scene& scene, GameObject& parent, const std::string& stem, const Place& place,
                const std::string& icon, const std::string& labelName, const Font& font) {
    GameObject& chip = ui_kit::Node(scene, stem + "Chip", parent, place);
    ui_kit::AddImage(chip, ui_kit::Art("panel"));
    const float iconSize = place.size.y - 20;
    GameObject& iconObject = ui_kit::Node(scene, stem + "Icon", chip,
                                          {{0, 0.5f}, {0, 0.5f}, {12, 0}, {iconSize, iconSize}});
    ui_kit::AddImage(iconObject, ui_kit::Art(icon));
    const float labelLeft = 12 + iconSize + 10;
    GameObject& label = ui_kit::Node(
        scene, labelName, chip,
        {{0, 0.5f}, {0, 0.5f}, {labelLeft, 0}, {place.size.x - labelLeft - 12, place.size.y}});
    Font left = font;
    left.alignment = Alignment::MiddleLeft;
    return ui_kit::AddText(label, "0", left);
}

struct Wallet {
    Text* gold;
    Text* xp;
    Text* energy;
};

Wallet BuildWalletBar(Scene& scene, GameObject& canvas) {
    auto chip = [&](const std::string& stem, const std::string& icon, float x, Color color) {
        return &IconLabel(scene, canvas, stem, {{0, 1}, {0, 1}, {x, -20}, {333, 112}}, icon,
                          stem + "Text0", {60, color});
    };
    return {chip("Gold", "icon_gold", 20, kGold), chip("Xp", "icon_xp", 373, kXp),
            chip("Energy", "icon_energy", 727, kEnergy)};
}

Button& AddButton(Scene& scene, const std::string& name, GameObject& parent, const Place& place,
                  SpritePtr sprite) {
    GameObject& object = ui_kit::Node(scene, name, parent, place);
    ui_kit::AddImage(object, std::move(sprite), Color::White(), true);
    return object.AddComponent<Button>();
}

void Label(Scene& scene, const std::string& name, GameObject& parent, const Place& place,
           const std::string& text, const Font& font) {
    ui_kit::AddText(ui_kit::Node(scene, name, parent, place), text, font);
}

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
    Button& button =
        AddButton(scene, operation + "Button", panel,
                  {{anchorX, 0}, {anchorX, 0}, {side, 24}, {340, 240}}, ui_kit::Art("button"));
    GameObject& object = button.gameObject();
    Label(scene, stat + "Caption", object, {{0.5f, 1}, {0.5f, 1}, {0, -16}, {320, 48}}, caption,
          {34, kOutline});
    GameObject& valueObject = ui_kit::Node(scene, stat + "ValueText", object,
                                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 12}, {320, 60}});
    Text& value = ui_kit::AddText(valueObject, "", {42, Color::White()});
    Text& cost = IconLabel(scene, object, stat + "Cost", {{0.5f, 0}, {0.5f, 0}, {0, 18}, {220, 66}},
                           "icon_token", stat + "CostText", {48, kToken});
    return {&button, &value, &cost};
}

}  // namespace

void BuildGameScene(Scene& scene) {
    Scene::Batch batch(scene);
    const GameContent content = GameContent::Load(Sprites::contentRoot());
    Layers::Define(kTokenLayer, "Token");
    scene.Service<PhysicsWorld>().SetLayersTouch(kTokenLayer, kTokenLayer, false);

    BuildCamera(scene);
    BuildScenery(scene);
    Hook& hook = BuildHook(scene, content.hook);
    BuildHookSounds(scene, hook);

    // The battle screen.
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    const Wallet wallet = BuildWalletBar(scene, canvas);

    Text& tokenText = IconLabel(scene, canvas, "Token", {{0, 1}, {0, 1}, {20, -150}, {300, 112}},
                                "icon_token", "TokenText", {64, kToken});

    Button& buyTokens = AddButton(scene, "Buy30TokenButton", canvas,
                                  {{1, 1}, {1, 1}, {-20, -150}, {360, 150}}, ui_kit::Art("button"));
    {
        GameObject& object = buyTokens.gameObject();
        GameObject& icon = ui_kit::Node(scene, "Buy30TokenIcon", object,
                                        {{0.5f, 1}, {1, 1}, {-20, -14}, {64, 64}});
        ui_kit::AddImage(icon, ui_kit::Art("icon_token"));
        Label(scene, "Buy30TokenAmount", object, {{0.5f, 1}, {0, 1}, {-10, -10}, {140, 70}}, "+30",
              {54, Color::White(), Alignment::MiddleLeft});
        Text& price =
            IconLabel(scene, object, "Buy30TokenPrice", {{0.5f, 0}, {0.5f, 0}, {0, 14}, {200, 60}},
                      "icon_gold", "Buy30TokenPriceText", {44, kGold});
        price.setText("100");
    }
    GameObject& cooldownObject =
        ui_kit::Node(scene, "CooldownText", canvas, {{1, 1}, {1, 1}, {-20, -306}, {360, 56}});
    Text& cooldownText = ui_kit::AddText(cooldownObject, "AD", {44, kLabel});

    GameObject& upgradePanel = ui_kit::Node(scene, "HookUpgradePanel", canvas,
                                            {{0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, 360}});
    const UpgradeButton length =
        BuildUpgradeButton(scene, upgradePanel, "BuyLength", "Length", "HOOK LENGTH", 0);
    const UpgradeButton strength =
        BuildUpgradeButton(scene, upgradePanel, "BuyStrength", "Strength", "HOOK CAPACITY", 1);

    // What the menu's tower upgrade adds to the hook, and the in-battle tower upgrade's price.
    GameObject& menuRow =
        ui_kit::Node(scene, "MenuLengthRow", upgradePanel, {{0, 0}, {0, 0}, {24, 276}, {340, 64}});
    ui_kit::AddImage(menuRow, ui_kit::Art("panel"));
    Label(scene, "MenuLengthCaption", menuRow, {{0, 0.5f}, {0, 0.5f}, {14, 0}, {110, 60}}, "TOWER",
          {28, kLabel, Alignment::MiddleLeft});
    GameObject& menuLengthObject = ui_kit::Node(scene, "MenuLengthValueText", menuRow,
                                                {{1, 0.5f}, {1, 0.5f}, {-16, 0}, {200, 60}});
    Text& menuLengthText =
        ui_kit::AddText(menuLengthObject, "", {28, Color::White(), Alignment::MiddleRight});

    GameObject& offlineRow =
        ui_kit::Node(scene, "OfflineRow", upgradePanel, {{1, 0}, {1, 0}, {-24, 276}, {340, 64}});
    ui_kit::AddImage(offlineRow, ui_kit::Art("panel"));
    Label(scene, "OfflineCaption", offlineRow, {{0, 0.5f}, {0, 0.5f}, {14, 0}, {190, 60}},
          "TOWER UP", {28, kLabel, Alignment::MiddleLeft});
    GameObject& offlineIcon = ui_kit::Node(scene, "OfflineCostIcon", offlineRow,
                                           {{1, 0.5f}, {1, 0.5f}, {-100, 0}, {44, 44}});
    ui_kit::AddImage(offlineIcon, ui_kit::Art("icon_token"));
    GameObject& offlineObject = ui_kit::Node(scene, "OfflineCostText", offlineRow,
                                             {{1, 0.5f}, {1, 0.5f}, {-14, 0}, {84, 60}});
    Text& offlineCostText =
        ui_kit::AddText(offlineObject, "", {34, kToken, Alignment::MiddleRight});

    // The start-throw button sits between the upgrade buttons, just under the resting hook.
    const SpritePtr throwFront = ui_kit::Art("button_round_front");
    const SpritePtr throwBack = ui_kit::Art("button_round_back");
    Button& startThrow = AddButton(scene, "StartThrowButton", canvas,
                                   {{0.5f, 0}, {0.5f, 0}, {0, 20}, {320, 320}}, throwFront);
    startThrow.gameObject().AddComponent<Animator>().AddState("Idle",
                                                              AnimationState::Pulse(0.04f, 1.2f));
    Text& throwPriceText = IconLabel(scene, startThrow.gameObject(), "ThrowPrice",
                                     {{0.5f, 0}, {0.5f, 0}, {0, 6}, {170, 64}}, "icon_token",
                                     "ThrowPriceText", {48, kToken});

    // The notice, above everything else; it never takes the pointer.
    GameObject& noticeCanvas = scene.CreateObject("NoticeCanvas");
    noticeCanvas.AddComponent<Canvas>().sortingOrder = 10;
    GameObject& popUpPanel = ui_kit::Node(scene, "PopUpPanel", noticeCanvas,
                                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {900, 190}});
    ui_kit::AddImage(popUpPanel, ui_kit::Art("panel"));
    Text& popUpText = ui_kit::AddText(ui_kit::Fill(scene, "PopUpText", popUpPanel), "", {64});
    popUpPanel.SetActive(false);

    // Managers.
    auto& popUp = scene.CreateObject("PopUpController").AddComponent<PopUpController>();
    popUp.popUpPanel = popUpPanel;
    popUp.popUpText = popUpText;

    auto& data = scene.CreateObject("DataManager").AddComponent<DataManager>();
    data.gold = content.wallet.gold;
    data.xp = content.wallet.xp;
    data.energy = content.wallet.energy;
    data.GoldText = {wallet.gold};
    data.XpText = {wallet.xp};
    data.EnergyText = {wallet.energy};

    auto& stats = scene.CreateObject("HookManager").AddComponent<HookManager>();
    stats.token = content.hook.token;
    stats.totalGain = content.hook.totalGain;
    stats.cooldownDuration = content.hook.cooldownDuration;
    stats.costs = content.hook.costs;
    stats.lengthCostText = length.cost;
    stats.lengthValueText = length.value;
    stats.menuLengthValueText = menuLengthText;
    stats.strengthCostText = strength.cost;
    stats.strengthValueText = strength.value;
    stats.offlineCostText = offlineCostText;
    stats.startThrowButton = startThrow.gameObject();
    stats.startThrowButtonBack = throwBack;
    stats.startThrowButtonFront = throwFront;
    stats.tokenText = tokenText;
    stats.cooldownText = cooldownText;

    hook.hookManager = stats;
    hook.throwPriceText = throwPriceText;

    auto& spawner = scene.CreateObject("HeroSpawner").AddComponent<HeroSpawner>();
    spawner.heroPrefab = TokenTemplate();
    spawner.heroTypes = content.hook.heroTypes;

    // Press handlers. References are weak, so a handler never reaches a destroyed component.
    startThrow.AddListener([hookRef = Ref<Hook>(hook)] {
        if (hookRef) hookRef->StartThrow();
    });
    length.button->AddListener([statsRef = Ref<HookManager>(stats)] {
        if (statsRef) statsRef->BuyLength();
    });
    strength.button->AddListener([statsRef = Ref<HookManager>(stats)] {
        if (statsRef) statsRef->BuyStrength();
    });
    // The buy button rests until its countdown ends, but only after a purchase that went
    // through: a refused one starts no countdown that could wake it again.
    buyTokens.AddListener([statsRef = Ref<HookManager>(stats), buttonRef = Ref<Button>(buyTokens)] {
        if (!statsRef) return;
        const int before = statsRef->token;
        statsRef->Buy30Token();
        if (buttonRef && statsRef->token != before) buttonRef->setInteractable(false);
    });
}
