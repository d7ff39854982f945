/*
 * Builds the battle's lane and the controls that belong to it: two towers with bars and labels,
 * spawn points, the power-up bar, the game manager and three buttons. Settings are read once from
 * battle.json and feed the player's tower, the hero templates and the manager. The order follows
 * the references: towers come before the labels that follow them, the spawn points and slider
 * before the manager that takes them, and the manager and tower controller before the buttons that
 * call them. The canvas and the hook must already exist.
 */
#include "scenes/BattleLane.h"

#include <array>
#include <string>

#include "Scripts/Data/BattleContent.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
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

using namespace engine;
using ui_kit::Place;

namespace {

constexpr Color kGold = Color::Hex(0xffd23f);
// Serves in this code as the dark text colour on the tower buttons.
constexpr Color kOutline = Color::Hex(0x1b1f2e);
constexpr Color kLabel = Color::Hex(0xf4f7fb);
constexpr Color kPowerUp = Color::Hex(0x35e2ff);

// The lane in metres: the grass line of the ground strip, the towers at its ends and the units'
// spawn points in front of them, a little apart in depth.
constexpr float kGrassY = 2.1f;
constexpr float kTowerX = 7.3f;
// Must stay clear of the tower's trigger box. That box is 1.4 wide, so its inner edge is at 7.3 -
// 0.7 = 6.6, which leaves 1.2 m to the spawn points.
constexpr float kSpawnX = 5.4f;
// The length of this array also sets how many spawn points each side gets.
constexpr std::array<float, 3> kSpawnY{2.2f, 2.6f, 3.0f};
// Below the units' 20, so units near a tower are drawn in front of it.
constexpr int kTowerOrder = 15;
constexpr float kTowerBarHeight = 4.2f;
constexpr float kTowerBarWidth = 2.2f;
// Measured from the tower's foot, and a little higher than the health bar at 4.2 so the number
// does not cover it.
constexpr Vec2 kTowerLabelOffset{0, 4.75f};

// A tower: its picture standing on the grass, a trigger box over its body, its health bar.
GameObject& BuildTower(Scene& scene, const std::string& name, const char* art, float x,
                       const char* tag, int layer, Color bar) {
    GameObject& tower = scene.CreateObject(name);
    tower.setTag(tag);
    tower.setLayer(layer);
    tower.transform().setPosition({x, kGrassY, 0});
    auto& renderer = tower.AddComponent<SpriteRenderer>();
    // The pivot is the middle of the bottom edge, so placing the object at kGrassY stands the
    // picture on the grass instead of centring it there.
    renderer.sprite = Sprites::Load(art, 100, {0.5f, 0});
    renderer.sortingOrder = kTowerOrder;
    auto& body = tower.AddComponent<BoxCollider>();
    body.isTrigger = true;
    body.size = {1.4f, 3.4f};
    // Half the box's height, which lifts its lower edge to the tower's foot: the box covers y from
    // 2.1 to 5.5. Change it together with the size.
    body.offset = {0, 1.7f};
    AddHealthBar(tower, kTowerBarHeight, kTowerBarWidth, bar);
    return tower;
}

// A label over a world object that follows it as the camera moves.
Text& FollowingLabel(Scene& scene, const std::string& name, GameObject& canvas, GameObject& over,
                     Vec2 offset) {
    // Anchored to the canvas's lower left corner with a centred pivot, so the label is centred on
    // the point it follows.
    GameObject& node = ui_kit::Node(scene, name, canvas, {{0, 0}, {0.5f, 0.5f}, {}, {260, 60}});
    auto& follow = node.AddComponent<FollowWorld>();
    follow.target = over.transform();
    follow.worldOffset = offset;
    return ui_kit::AddText(node, "", {48, kLabel});
}

std::vector<Ref<Transform>> SpawnPoints(Scene& scene, const std::string& stem, float x,
                                        Transform& parent) {
    std::vector<Ref<Transform>> points;
    for (std::size_t i = 0; i < kSpawnY.size(); ++i) {
        // The index becomes part of the name, as in HeroSpawnPoint0 to HeroSpawnPoint2, and the
        // returned list keeps the same order.
        GameObject& point = scene.CreateObject(stem + std::to_string(i), &parent);
        point.transform().setPosition({x, kSpawnY[i], 0});
        points.emplace_back(point.transform());
    }
    return points;
}

// The picture and the Button share one object. A caption added below it is a child, and a press
// that lands on a child goes to the nearest ancestor with a Selectable, so it still reaches this
// button.
Button& AddButton(Scene& scene, const std::string& name, GameObject& parent, const Place& place) {
    GameObject& object = ui_kit::Node(scene, name, parent, place);
    ui_kit::AddImage(object, ui_kit::Art("button"), Color::White(), true);
    return object.AddComponent<Button>();
}

void Caption(Scene& scene, const std::string& name, GameObject& parent, const Place& place,
             const std::string& text, const ui_kit::Font& font) {
    ui_kit::AddText(ui_kit::Node(scene, name, parent, place), text, font);
}

// The hero template of each catch name, in the director's order.
std::vector<Template> HeroTemplates(const BattleSettings& battle) {
    struct Kind {
        const char* name;
        HeroClass kind;
    };
    // The name is the key looked up in battle.json, so it must match the entry there exactly. The
    // position in this array becomes the hero's index in the director's list: "Ice Golem" is 3.
    constexpr std::array<Kind, 4> kinds{{{"Angel", HeroClass::Melee},
                                         {"Range Angel", HeroClass::Range},
                                         {"Angel Man", HeroClass::MeleeArea},
                                         {"Ice Golem", HeroClass::IceGolem}}};
    std::vector<Template> templates;
    for (const Kind& kind : kinds) {
        HeroConfig config = battle.Hero(kind.name);
        if (!config) Log::Error(std::string("battle.json has no hero called ") + kind.name);
        // A missing hero still takes its place, as an empty template, so the ones after it keep
        // their index. Without "Range Angel", entry 1 is empty and "Angel Man" stays at 2.
        templates.push_back(config ? HeroTemplate(kind.kind, config) : Template{});
    }
    return templates;
}

}  // namespace

void DefineBattleLayers() {
    Layers::Define(kHeroLayer, "Hero");
    Layers::Define(kEnemyLayer, "Enemy");
}

void BuildBattleLane(Scene& scene, GameObject& canvas, Hook& hook) {
    // Names the layers before the towers are put on them.
    DefineBattleLayers();
    const BattleSettings battle = BattleSettings::Load(Sprites::PathOf("battle.json"));

    GameObject& lane = scene.CreateObject("BattleLane");
    GameObject& towerObject = BuildTower(scene, "Tower", "art/tower_player.png", -kTowerX, "Tower",
                                         kHeroLayer, Color::Hex(0x8be04e));
    GameObject& enemyTowerObject = BuildTower(scene, "EnemyTower", "art/tower_enemy.png", kTowerX,
                                              "EnemyTower", kEnemyLayer, Color::Hex(0xff5a4f));
    auto& tower = towerObject.AddComponent<TowerController>();
    tower.towerSO = battle.tower;
    tower.healthText =
        FollowingLabel(scene, "TowerHealthText", canvas, towerObject, kTowerLabelOffset);
    // Takes only its label here; the tower settings from battle.json go to the player's tower
    // alone.
    auto& enemyTower = enemyTowerObject.AddComponent<EnemyTowerController>();
    enemyTower.healthText =
        FollowingLabel(scene, "EnemyTowerHealthText", canvas, enemyTowerObject, kTowerLabelOffset);

    GameObject& heroParent = scene.CreateObject("HeroParent", &lane.transform());
    scene.CreateObject("EnemyParent", &lane.transform());
    std::vector<Ref<Transform>> heroPoints =
        SpawnPoints(scene, "HeroSpawnPoint", -kSpawnX, lane.transform());
    // The returned list is dropped: these points stay in the scene as children of the lane, while
    // the hero points are passed to the director.
    SpawnPoints(scene, "EnemySpawnPoint", kSpawnX, lane.transform());

    // The power-up bar, under the wallet: it fills with every enemy killed.
    GameObject& barObject =
        ui_kit::Node(scene, "PowerUpSlider", canvas, {{0.5f, 1}, {0.5f, 1}, {0, -160}, {340, 44}});
    ui_kit::AddImage(barObject, ui_kit::Art("panel"));
    // A child of the bar, so it is drawn after the bar's panel and shows on top of it.
    GameObject& fill = ui_kit::Fill(scene, "PowerUpFill", barObject);
    // With no sprite the image is a plain rectangle in the given colour.
    ui_kit::AddImage(fill, nullptr, kPowerUp);
    auto& powerUp = barObject.AddComponent<Slider>();
    powerUp.wholeNumbers = true;
    powerUp.fillRect = *fill.GetComponent<RectTransform>();
    powerUp.setInteractable(false);  // the player reads it, never drags it
    // Hangs from the bar's lower edge with a gap of 2. The bar runs from 160 to 204 below the
    // canvas's top, so the caption starts at 206.
    Caption(scene, "PowerUpCaption", barObject, {{0.5f, 0}, {0.5f, 1}, {0, -2}, {340, 40}},
            "POWER-UP", {30, kLabel});

    auto& director = scene.CreateObject("GameManager").AddComponent<GameManager>();
    // Entries follow the order of the table in HeroTemplates, and some may be empty if battle.json
    // lacks a hero.
    director.allHeroes = HeroTemplates(battle);
    director.creatHeroPosition = heroPoints;
    director.heroParent = heroParent.transform();
    director.hook = hook;
    director.powerUpSlider = powerUp;
    director.powerUpLevel = battle.powerUpLevel;
    director.arenaWinReward = battle.arenaWinReward;

    // Double speed, at the right edge beside the lane.
    Button& speed = AddButton(scene, "GameSpeedControllerButton", canvas,
                              {{1, 1}, {1, 1}, {-20, -380}, {200, 120}});
    // The caption is 20 smaller than the button in both directions, which leaves a margin of 10 on
    // every side.
    Caption(scene, "GameSpeedCaption", speed.gameObject(),
            {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {180, 100}}, "x2", {60, Color::White()});
    // The listener holds a Ref, which reads null once the manager is destroyed, so a late press
    // does nothing.
    speed.AddListener([ref = Ref<GameManager>(director)] {
        if (ref) ref->GameSpeedController();
    });

    // The tower's upgrades sit over the hook panel's tower rows: for throw tokens in battle (its
    // price is the panel's "TOWER UP" row), and for gold from the menu.
    Button& inBattle =
        AddButton(scene, "TowerUpgradeButton", canvas, {{1, 0}, {1, 0}, {-24, 352}, {340, 120}});
    Caption(scene, "TowerUpgradeCaption", inBattle.gameObject(),
            {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {320, 100}}, "TOWER +100", {44, kOutline});
    inBattle.AddListener([ref = Ref<TowerController>(tower)] {
        if (ref) ref->TowerUpgrade();
    });

    // Mirrors the battle button on the opposite side: both start 352 above the canvas's bottom and
    // are 120 high. It calls a different method of the same tower controller.
    Button& menu =
        AddButton(scene, "TowerMenuUpgradeButton", canvas, {{0, 0}, {0, 0}, {24, 352}, {340, 120}});
    GameObject& menuHealth = ui_kit::Node(scene, "MenuHealthText", menu.gameObject(),
                                          {{0.5f, 1}, {0.5f, 1}, {0, -8}, {320, 56}});
    tower.menuHealthText = ui_kit::AddText(menuHealth, "", {40, kOutline});
    GameObject& price = ui_kit::Node(scene, "UpgradePriceRow", menu.gameObject(),
                                     {{0.5f, 0}, {0.5f, 0}, {0, 8}, {220, 52}});
    GameObject& icon =
        ui_kit::Node(scene, "UpgradePriceIcon", price, {{0, 0.5f}, {0, 0.5f}, {}, {48, 48}});
    ui_kit::AddImage(icon, ui_kit::Art("icon_gold"));
    // Starts 8 past the 48-wide icon, and 56 + 164 fills the row's width of 220 exactly. Resize
    // the three together.
    GameObject& priceLabel =
        ui_kit::Node(scene, "UpgradePriceText", price, {{0, 0.5f}, {0, 0.5f}, {56, 0}, {164, 52}});
    // Aligned left so the price stays beside its icon however many digits it has.
    tower.upgradePriceText = ui_kit::AddText(priceLabel, "", {40, kGold, Alignment::MiddleLeft});
    menu.AddListener([ref = Ref<TowerController>(tower)] {
        if (ref) ref->TowerMenuUpgrade();
    });
}
