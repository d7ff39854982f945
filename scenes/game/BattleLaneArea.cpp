/*
 * Builds the battle lane in two steps. BuildBattleLane makes the scenery, towers, spawn points and
 * director from the battle settings and returns references to the three components that matter
 * later. BuildBattleControls takes those references, once a canvas and a hook exist, and fills in
 * the director's hook and slider and the towers' texts. Button listeners keep Refs and test them,
 * so a press after a component is gone does nothing. Several objects are known by name elsewhere,
 * so names are part of the contract.
 */
#include <array>
#include <string>
#include <vector>

#include "Scripts/Data/BattleContent.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/GameSpeedLabel.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/FollowWorld.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/BattleLayers.h"
#include "scenes/UiKit.h"
#include "scenes/UnitTemplates.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;
using ui_kit::Place;

namespace {

// One metre past the camera's upper edge: 16 + 1 = 17, so the sky has no visible end.
constexpr float kSkyTopY = kCameraHalfHeight + 1;
constexpr Color kPowerUp = Color::Hex(0x35e2ff);
// The speed button's tint at double speed: its warm orange turns a bright lime.
constexpr Color kFastSpeed = Color::Hex(0xb0ff90);
constexpr Color kHeroSide = Color::Hex(0x8be04e);
constexpr Color kEnemySide = Color::Hex(0xff5a4f);

// The lane in metres: the grass line of the ground strip, the towers at its ends and the units'
// spawn points in front of them, a little apart in depth.
constexpr float kGrassY = 2.1f;
constexpr float kTowerX = 7.3f;
// The tower's box is 1.4 wide around 7.3, so its inner side is at 6.6 and units appear 1.2 metres
// in front of it.
constexpr float kSpawnX = 5.4f;
// Keep the smallest value first: front() becomes the near edge of the lane spacing.
constexpr std::array<float, 3> kSpawnY{2.2f, 2.6f, 3.0f};
// How far back on the grass a crowd may fan out in depth.
constexpr float kLaneFarY = 3.4f;
constexpr int kTowerOrder = kGround + 1;
constexpr float kTowerBarHeight = 4.2f;
constexpr float kTowerBarWidth = 2.2f;
// Slightly above the health bar, which sits at 4.2, so the figure does not cover it.
constexpr Vec2 kTowerLabelOffset{0, 4.75f};

// A tower: its picture standing on the grass, a trigger box over its body, its health bar.
GameObject& BuildTower(Scene& scene, const std::string& name, const char* art, float x,
                       const char* tag, int layer, Color bar) {
    GameObject& tower = scene.CreateObject(name);
    tower.setTag(tag);
    tower.setLayer(layer);
    tower.transform().setPosition({x, kGrassY, 0});
    // The pivot at the bottom centre puts the picture's foot on the object's position, which is
    // the grass line.
    AddSprite(tower, Sprites::Load(art, 100, {0.5f, 0}), kTowerOrder);
    auto& body = tower.AddComponent<BoxCollider>();
    body.isTrigger = true;
    body.size = {1.4f, 3.4f};
    // Half the box's height, so the box starts at the tower's foot: from y = 2.1 up to 5.5.
    body.offset = {0, 1.7f};
    AddHealthBar(tower, kTowerBarHeight, kTowerBarWidth, bar);
    return tower;
}

// Makes one point per entry of kSpawnY, named `stem` plus its index, such as "HeroSpawnPoint0".
// The scene holds the objects; the returned Refs only point at them.
std::vector<Ref<Transform>> SpawnPoints(Scene& scene, const std::string& stem, float x,
                                        Transform& parent) {
    std::vector<Ref<Transform>> points;
    for (std::size_t i = 0; i < kSpawnY.size(); ++i) {
        GameObject& point = scene.CreateObject(stem + std::to_string(i), &parent);
        point.transform().setPosition({x, kSpawnY[i], 0});
        points.emplace_back(point.transform());
    }
    return points;
}

// The hero template of each catch name, in the director's order.
std::vector<Template> HeroTemplates(const BattleSettings& battle) {
    struct Kind {
        const char* name;
        HeroClass kind;
    };
    // These names are the keys looked up in battle.json, spaces included, and their order sets the
    // index of each template.
    constexpr std::array<Kind, 4> kinds{{{"Angel", HeroClass::Melee},
                                         {"Range Angel", HeroClass::Range},
                                         {"Angel Man", HeroClass::MeleeArea},
                                         {"Ice Golem", HeroClass::IceGolem}}};
    std::vector<Template> templates;
    for (const Kind& kind : kinds) {
        HeroConfig config = battle.Hero(kind.name);
        if (!config) Log::Error(std::string("battle.json has no hero called ") + kind.name);
        // A missing hero still takes its slot with an empty template. Without "Range Angel",
        // "Angel Man" stays at index 2 instead of sliding down to 1.
        templates.push_back(config ? HeroTemplate(kind.kind, config) : Template{});
    }
    return templates;
}

// A label over a world object that follows it as the camera moves.
Text& FollowingLabel(Scene& scene, const std::string& name, GameObject& canvas, GameObject& over) {
    // The position is left empty because FollowWorld places the node; the centred pivot keeps the
    // text centred over its target.
    GameObject& node =
        ui_kit::Node(scene, name, WorldLabelLayer(canvas), {{0, 0}, {0.5f, 0.5f}, {}, {260, 60}});
    auto& follow = node.AddComponent<FollowWorld>();
    follow.target = over.transform();
    follow.worldOffset = kTowerLabelOffset;
    return ui_kit::AddText(node, "", {48, kOutline});  // dark on the bright sky
}

// Gives a button without a caption, so each caller adds its own labels and chips as children.
Button& WarmButton(Scene& scene, const std::string& name, GameObject& canvas, const Place& place) {
    return ui_kit::AddButton(scene, name, canvas, place, ui_kit::Art("button"));
}

}  // namespace

BattleLane BuildBattleLane(Scene& scene, const BattleSettings& battle) {
    GameObject& sky = scene.CreateObject("Sky");
    AddSprite(sky, Sprites::Load("art/sky.png", 100, {0.5f, 0}), kSky);
    sky.transform().setPosition({0, kSurfaceY, 0});
    // The height is 17 - 0.3 = 16.7 metres. A 64 x 512 image at 100 pixels per metre is 0.64 x
    // 5.12 metres, so the scale is 31.25 across and about 3.26 up. The bottom pivot makes it grow
    // upwards from the water's surface.
    sky.transform().setLocalScale(StretchScale({64, 512}, kSceneryWidth, kSkyTopY - kSurfaceY));

    // Fighters stand on the ground's grass line.
    GameObject& ground = scene.CreateObject("Ground");
    AddSprite(ground, Sprites::Load("art/ground.png", 56, {0.5f, 0}), kGround);
    ground.transform().setPosition({0, kSurfaceY, 0});
    // Widened only sideways: a change in height would move the painted grass line away from
    // kGrassY.
    ground.transform().setLocalScale({1.1f, 1, 1});

    DefineBattleLayers(scene);
    // Lane spacing is shared state outside this scene's objects, so it is set on every build.
    // Depth runs from 2.2 to 3.4, a little beyond the farthest spawn point at 3.0.
    battle::laneSpacing.nearY = kSpawnY.front();
    battle::laneSpacing.farY = kLaneFarY;
    GameObject& towerObject = BuildTower(scene, "Tower", "art/tower_player.png", -kTowerX, "Tower",
                                         kHeroLayer, kHeroSide);
    auto& tower = towerObject.AddComponent<TowerController>();
    tower.towerSO = battle.tower;
    GameObject& enemyTowerObject = BuildTower(scene, "EnemyTower", "art/tower_enemy.png", kTowerX,
                                              "EnemyTower", kEnemyLayer, kEnemySide);
    auto& enemyTower = enemyTowerObject.AddComponent<EnemyTowerController>();

    GameObject& units = scene.CreateObject("BattleUnits");
    GameObject& heroParent = scene.CreateObject("HeroParent", &units.transform());
    scene.CreateObject("EnemyParent", &units.transform());
    std::vector<Ref<Transform>> heroPoints =
        SpawnPoints(scene, "HeroSpawnPoint", -kSpawnX, units.transform());
    // The returned Refs are dropped here, but the points stay in the scene under the names
    // "EnemySpawnPoint0" to "EnemySpawnPoint2".
    SpawnPoints(scene, "EnemySpawnPoint", kSpawnX, units.transform());

    auto& director = scene.CreateObject("GameManager").AddComponent<GameManager>();
    director.allHeroes = HeroTemplates(battle);
    director.creatHeroPosition = heroPoints;
    director.heroParent = heroParent.transform();
    director.powerUpLevel = battle.powerUpLevel;
    director.arenaWinReward = battle.arenaWinReward;
    director.killBonusGold = battle.killBonusGold;
    // Holds references, not copies, so the result is good only while the scene keeps these
    // objects.
    return {tower, enemyTower, director};
}

// `lane` is const, yet its members are references, so the components behind them can still be
// changed here.
void BuildBattleControls(Scene& scene, GameObject& canvas, const BattleLane& lane, Hook& hook) {
    lane.director.hook = hook;
    lane.tower.healthText =
        FollowingLabel(scene, "TowerHealthText", canvas, lane.tower.gameObject());
    lane.enemyTower.healthText =
        FollowingLabel(scene, "EnemyTowerHealthText", canvas, lane.enemyTower.gameObject());

    // The power-up bar, under the wallet: it fills with every enemy killed.
    GameObject& barObject =
        ui_kit::Node(scene, "PowerUpSlider", canvas, {{0.5f, 1}, {0.5f, 1}, {0, -160}, {340, 44}});
    ui_kit::AddImage(barObject, ui_kit::Art("panel"));
    GameObject& fill = ui_kit::Fill(scene, "PowerUpFill", barObject);
    ui_kit::AddImage(fill, nullptr, kPowerUp);
    auto& powerUp = barObject.AddComponent<Slider>();
    powerUp.wholeNumbers = true;
    powerUp.fillRect = *fill.GetComponent<RectTransform>();
    powerUp.setInteractable(false);  // the player reads it, never drags it
    // Anchored to the bar's bottom edge with its own pivot at the top, the chip hangs 4 units
    // below the bar.
    GameObject& caption = ui_kit::Node(scene, "PowerUpCaptionChip", barObject,
                                       {{0.5f, 0}, {0.5f, 1}, {0, -4}, {260, 56}});
    ui_kit::AddImage(caption, ui_kit::Art("panel"));
    ui_kit::AddText(ui_kit::Fill(scene, "PowerUpCaption", caption), "POWER-UP", {40, kLabel});
    lane.director.powerUpSlider = powerUp;

    // Double speed, at the right edge beside the lane.
    Button& speed = WarmButton(scene, "GameSpeedControllerButton", canvas,
                               {{1, 1}, {1, 1}, {-20, -380}, {200, 120}});
    // Its caption and colour say the speed the battle runs at.
    auto& speedLabel = speed.gameObject().AddComponent<GameSpeedLabel>();
    speedLabel.caption = ui_kit::Label(scene, "GameSpeedCaption", speed.gameObject(),
                                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {180, 100}},
                                       "SPEED\nx1", {40, kOutline});
    // Relies on AddButton having put an Image on the button's own object, since the result is
    // dereferenced directly.
    speedLabel.picture = *speed.gameObject().GetComponent<Image>();
    // The same text the label was created with, so the caption is right before the first change of
    // speed. Change both together.
    speedLabel.normalCaption = "SPEED\nx1";
    speedLabel.fastCaption = "SPEED\nx2";
    speedLabel.fastColor = kFastSpeed;
    speed.AddListener([ref = Ref<GameManager>(lane.director)] {
        if (ref) ref->GameSpeedController();
    });

    // The tower's upgrades sit over the hook panel's tower rows: for throw tokens in battle (its
    // price is the panel's "TOWER UP" row), and for gold from the menu.
    Button& inBattle =
        WarmButton(scene, "TowerUpgradeButton", canvas, {{1, 0}, {1, 0}, {-24, 286}, {340, 190}});
    ui_kit::Label(scene, "TowerUpgradeCaption", inBattle.gameObject(),
                  {{0.5f, 1}, {0.5f, 1}, {0, -14}, {320, 80}}, "TOWER +100", {44, kOutline});
    inBattle.AddListener([ref = Ref<TowerController>(lane.tower)] {
        if (ref) ref->TowerUpgrade();
    });

    // BattlePage.cpp fetches this button by name and moves it into the menu card, where it gets a
    // new anchor, pivot and position. Only the size given here lasts; after a rename the move
    // would be skipped.
    Button& menu = WarmButton(scene, "TowerMenuUpgradeButton", canvas,
                              {{0, 0}, {0, 0}, {24, 352}, {340, 120}});
    GameObject& health = ui_kit::Node(scene, "MenuHealthChip", menu.gameObject(),
                                      {{0.5f, 1}, {0.5f, 1}, {0, -10}, {300, 58}});
    ui_kit::AddImage(health, ui_kit::Art("chip"));
    lane.tower.menuHealthText =
        ui_kit::AddText(ui_kit::Fill(scene, "MenuHealthText", health), "", {40, kOutline});
    GameObject& price = ui_kit::Node(scene, "UpgradePriceRow", menu.gameObject(),
                                     {{0.5f, 0}, {0.5f, 0}, {0, 8}, {220, 52}});
    GameObject& icon =
        ui_kit::Node(scene, "UpgradePriceIcon", price, {{0, 0.5f}, {0, 0.5f}, {}, {48, 48}});
    ui_kit::AddImage(icon, ui_kit::Art("icon_gold"));
    // Starts 8 units after the 48-wide icon and fills the rest of the row: 56 + 164 = 220.
    lane.tower.upgradePriceText =
        ui_kit::Label(scene, "UpgradePriceText", price, {{0, 0.5f}, {0, 0.5f}, {56, 0}, {164, 52}},
                      "", {44, kOutline, Alignment::MiddleLeft});
    menu.AddListener([ref = Ref<TowerController>(lane.tower)] {
        if (ref) ref->TowerMenuUpgrade();
    });
    // The tests run left to right and each guards the next, so a missing tower, config or
    // DataManager counts as not payable. Gold equal to the cost is enough.
    ShowPayable(menu.gameObject(), [ref = Ref<TowerController>(lane.tower)] {
        return ref && ref->towerSO && DataManager::instance &&
               DataManager::instance->gold >= ref->towerSO->GetUpgradeCost();
    });
}
