/*
 * Builds the screens a player moves between, menu and battle, with the wave spawner, ground sets
 * and sounds that go with them, and hands references to them to the managers. BuildStagesAndWaves
 * runs the steps in a set order: enemy templates come first because the wave settings look them up
 * while loading, the battle screen exists before controls move into it, and the sounds come last
 * because they look up the menu strip. Objects made elsewhere are found by name, so they must
 * already be in the scene when it runs. The small helpers before the second unnamed namespace also
 * serve other builders.
 */
#include "scenes/game/StagesArea.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Data/BattleContent.h"
#include "Scripts/Data/MusicContent.h"
#include "Scripts/Data/WaveContent.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Extensions/PayableLook.h"
#include "Scripts/Manager/Menu/MenuUIManager.h"
#include "Scripts/Managers/GameSounds.h"
#include "Scripts/Managers/UIManager.h"
#include "Scripts/Managers/UpgradePanelShow.h"
#include "Scripts/Menu/PopUpController.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Wave/WaveManager.h"
#include "Scripts/Wave/WaveUIManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/BattleEffects.h"
#include "scenes/UiKit.h"
#include "scenes/UnitTemplates.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/MenuPages.h"
#include "scenes/game/ResultPanels.h"

using namespace engine;
using namespace game_look;
using ui_kit::Place;

namespace {

// The ground sets in the order of the director's list. Made after the shared ground, in its
// drawing order, each is drawn over it and under the towers.
constexpr std::array<const char*, 5> kGroundSets{"shore", "dunes", "frost", "ember", "marsh"};

// The battle-only controls the HUD and the battle lane put on the canvas.
constexpr std::array<const char*, 9> kBattleControls{"TokenChip",
                                                     "Buy30TokenButton",
                                                     "CooldownChip",
                                                     "StartThrowButton",
                                                     "HintPanel",
                                                     "HookUpgradePanel",
                                                     "GameSpeedControllerButton",
                                                     "TowerUpgradeButton",
                                                     "PowerUpSlider"};

}  // namespace

// Scans the scene's objects in order and returns the first match, so a second object of the same
// name is not reached. The miss is logged here; callers need only test for null. The scene keeps
// ownership of the object behind the returned pointer.
GameObject* FindNamed(Scene& scene, std::string_view name) {
    for (const auto& object : scene.objects())
        if (object->name() == name) return object.get();
    Log::Error("The GAME scene has no object called " + std::string(name));
    return nullptr;
}

// Passes FindNamed's null on to the caller, so a missing control costs an error line and is
// skipped, not a crash.
GameObject* MoveInto(Scene& scene, GameObject& screen, std::string_view name) {
    GameObject* control = FindNamed(scene, name);
    if (control) control->transform().SetParent(&screen.transform(), false);
    return control;
}

// The control must already have an Image, since the pointer from GetComponent is dereferenced
// without a test. The predicate is moved into the component and outlives this call, so it must not
// capture the caller's locals by reference.
void ShowPayable(GameObject& control, std::function<bool()> payable) {
    auto& look = control.AddComponent<PayableLook>();
    look.picture = *control.GetComponent<Image>();
    look.payableSprite = ui_kit::Art("button");
    look.unpayableSprite = ui_kit::Art("button_dim");
    look.payable = std::move(payable);
}

// The caption's box is 20 units smaller than the button in both directions and raised by 6: a 340
// x 120 button gets a 320 x 100 text box. A place must therefore be larger than 20 each way. The
// caption object is named after the button with "Caption" added, which keeps both findable by
// name.
Button& CaptionButton(Scene& scene, const std::string& name, GameObject& parent, const Place& place,
                      const std::string& caption, float fontSize) {
    Button& button = ui_kit::AddButton(scene, name, parent, place, ui_kit::Art("button"));
    ui_kit::Label(scene, name + "Caption", button.gameObject(),
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {place.size.x - 20, place.size.y - 20}},
                  caption, {fontSize, kOutline});
    return button;
}

namespace {

// The position in kGroundSets decides both the object's name and its place in the returned list:
// index 0 gives ArenaTileset0 with art/ground_set_shore.png. Reordering the names changes which
// ground an index stands for.
std::vector<Ref<GameObject>> BuildGroundSets(Scene& scene) {
    std::vector<Ref<GameObject>> sets;
    for (std::size_t i = 0; i < kGroundSets.size(); ++i) {
        GameObject& set = scene.CreateObject("ArenaTileset" + std::to_string(i));
        AddSprite(
            set,
            Sprites::Load(std::string("art/ground_set_") + kGroundSets[i] + ".png", 56, {0.5f, 0}),
            kGround);
        // The sprite's pivot is its bottom centre, so the picture stands on the water line at
        // kSurfaceY. Only the width is stretched, by a tenth.
        set.transform().setPosition({0, kSurfaceY, 0});
        set.transform().setLocalScale({1.1f, 1, 1});
        set.SetActive(false);  // Play shows the arena's
        sets.emplace_back(set);
    }
    return sets;
}

// One enemy template per kind of battle.json, drawn as the kind looks at its first level.
std::map<std::string, Template> EnemyTemplates(const BattleSettings& battle) {
    // The keys must match the names in battle.json letter for letter. A new enemy kind needs an
    // entry here as well as its data.
    static const std::map<std::string, EnemyClass> kClasses{{"Skeleton", EnemyClass::Melee},
                                                            {"Brute", EnemyClass::MeleeArea},
                                                            {"Skeleton Archer", EnemyClass::Range}};
    std::map<std::string, Template> templates;
    for (const BattleSettings::EnemyKind& kind : battle.enemies) {
        auto kindClass = kClasses.find(kind.name);
        if (kindClass == kClasses.end()) {
            // An unknown kind is skipped, not fatal, so the others still get their templates. A
            // wave that asks for the skipped name receives an empty Template from the lookup in
            // BuildStagesAndWaves.
            Log::Error("battle.json: the enemy kind " + kind.name + " has no unit class");
            continue;
        }
        // Each kind needs at least one level, because front() on an empty list is undefined. If a
        // name is listed twice, the later kind replaces the earlier one.
        templates[kind.name] = EnemyTemplate(kindClass->second, kind.levels.front());
    }
    return templates;
}

// Only the segment label is a child of the battle screen and hides with it. The WaveUIManager and
// WaveManager sit on scene objects of their own, so switching the screen off does not switch them
// off. The label's manager is made first because the spawner refers to it.
void BuildWaves(Scene& scene, GameObject& gamePanel, const WaveSettings& settings,
                EnemyTowerController& enemyTower) {
    auto& ui = scene.CreateObject("WaveUIManager").AddComponent<WaveUIManager>();
    GameObject& wave = ui_kit::Node(scene, "WaveSegmentText", gamePanel,
                                    {{0.5f, 1}, {0.5f, 1}, {0, -274}, {360, 76}});
    ui_kit::AddImage(wave, ui_kit::Art("panel"));  // drawn first, under its text
    ui.waveSegmentText = ui_kit::AddText(wave, "", {54, kLabel});

    auto& spawner = scene.CreateObject("WaveManager").AddComponent<WaveManager>();
    spawner.waves = settings.waves;
    spawner.waveUI = ui;
    spawner.enemyTowerController = enemyTower;
    if (GameObject* parent = FindNamed(scene, "EnemyParent"))
        spawner.enemyParent = parent->transform();
    // Collects the spawn points by prefix, in scene order, so points can be added without a change
    // here. Only objects that exist by now are found, and unlike FindNamed this logs nothing when
    // there are none.
    for (const auto& object : scene.objects())
        if (object->name().starts_with("EnemySpawnPoint"))
            spawner.creatEnemyPosition.emplace_back(object->transform());
}

// Prepares a looping music source without starting it; the caller decides about playOnStart. Both
// themes are added to the same object, so they are told apart by the returned references, not by a
// component lookup.
AudioSource& Theme(GameObject& music, ClipPtr clip) {
    auto& source = music.AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.loop = true;
    source.isMusic = true;
    return source;
}

// The sounds of the battle's end and the menu's actions, each a few notes or a sweep.
void BuildGameSounds(Scene& scene, const GameManagers& managers, AudioSource& battleTheme) {
    GameObject& object = scene.CreateObject("GameSounds");
    auto& sounds = object.AddComponent<GameSounds>();
    sounds.battleTheme = battleTheme;
    // The lengths in both voices add up to the same 5.5 (0.5 + 0.5 + 0.5 + 1 + 0.5 + 2.5 and 1.5 +
    // 1 + 3), so melody and bass end together. The losing sting keeps the same balance with 6 in
    // each voice. Change one voice and the other has to follow.
    const std::vector<Voice> fanfare{
        {Waveform::Square, 0.3f,
         {{523, 0.5f}, {659, 0.5f}, {784, 0.5f}, {1047, 1}, {784, 0.5f}, {1047, 2.5f}}},
        {Waveform::Triangle, 0.4f, {{262, 1.5f}, {392, 1}, {523, 3}}}};
    sounds.winSound = AddSound(object, AudioClip::Tune(fanfare, 300, "win"), 0.9f);
    const std::vector<Voice> sting{
        {Waveform::Triangle, 0.45f, {{392, 1}, {370, 1}, {349, 1}, {330, 3}}},
        {Waveform::Sine, 0.35f, {{196, 3}, {165, 3}}}};
    sounds.loseSound = AddSound(object, AudioClip::Tune(sting, 200, "lose"), 0.9f);
    sounds.upgradeSound = AddSound(
        object, AudioClip::Sweep(440, 1320, 0.28f, 0.35f, Waveform::Triangle, "upgrade"), 0.8f);
    const std::vector<Voice> coins{
        {Waveform::Sine, 0.4f, {{1568, 0.5f}, {2093, 0.5f}, {1568, 0.5f}, {2637, 1.5f}}}};
    sounds.claimSound = AddSound(object, AudioClip::Tune(coins, 600, "claim"), 0.8f);
    sounds.pageSound = AddSound(
        object, AudioClip::Sweep(320, 640, 0.09f, 0.2f, Waveform::Sine, "page"), 0.6f);
    // Works only once the strip's object is in the scene, which is why BuildMenuStrip is called
    // before this function. An object found under this name must carry the MenuUIManager
    // component, as the pointer is dereferenced untested.
    if (GameObject* strip = FindNamed(scene, "MenuUIManager"))
        sounds.pageStrip = *strip->GetComponent<MenuUIManager>();

    // This sound belongs to the pop-up controller instead of GameSounds, though its source sits on
    // the same object. Its pitch falls from 330 to 196, while the upgrade sweep climbs from 440 to
    // 1320.
    managers.popUp.noticeSound = AddSound(
        object, AudioClip::Sweep(330, 196, 0.2f, 0.3f, Waveform::Square, "refusal"), 0.6f);
}

}  // namespace

// The manager and lane structs arrive const, but their members are references, so assignments such
// as the director's arenaTileset change the real managers.
void BuildStagesAndWaves(Scene& scene, GameObject& canvas, const GameManagers& managers,
                         const BattleLane& lane, const BattleSettings& battle) {
    const std::map<std::string, Template> enemies = EnemyTemplates(battle);
    // Loading calls the lambda with an enemy name and gets back that kind's template, or an empty
    // one for a name EnemyTemplates did not provide.
    const WaveSettings settings =
        WaveSettings::Load(Sprites::PathOf("waves.json"), battle, [&](const std::string& name) {
            auto found = enemies.find(name);
            return found == enemies.end() ? Template{} : found->second;
        });

    lane.director.arenaTileset = BuildGroundSets(scene);

    GameObject& menu = ui_kit::Fill(scene, "MenuPanel", canvas);
    GameObject& game = ui_kit::Fill(scene, "GamePanel", canvas);
    // The bar is a sibling of the two screens, not a child of the menu, so hiding the menu panel
    // does not hide it. The screen manager therefore gets its own reference to it.
    GameObject& menuBar =
        ui_kit::Node(scene, "MenuBar", canvas, {{0.5f, 0}, {0.5f, 0}, {0, 10}, {1060, 170}});
    // Each control is moved by itself, so a missing one leaves the rest in place. Once they are
    // under the battle screen, the single SetActive(false) further down hides them all for the
    // opening menu.
    for (const char* name : kBattleControls) MoveInto(scene, game, name);
    BuildWaves(scene, game, settings, lane.enemyTower);

    // Hides the hook upgrades for a clear view of the lane, until SHOW, in its place, or the
    // end of the next throw brings them back.
    if (GameObject* upgrades = managers.screens.upgradeHookPanel.get()) {
        const ui_kit::Place place{{0, 0}, {0, 0}, {24, 352}, {340, 120}};
        Button& hide =
            CaptionButton(scene, "StartWaveButton", *upgrades, place, "HIDE\nUPGRADES", 42);
        // The listener holds a Ref and tests it before the call, so a click does nothing if the
        // Ref is empty. The SHOW button's listener follows the same pattern.
        hide.AddListener([ref = Ref<UIManager>(managers.screens)] {
            if (ref) ref->StartWave();
        });
        auto& show = game.AddComponent<UpgradePanelShow>();
        // SHOW is a child of the battle screen, while HIDE is a child of the upgrade panel and
        // vanishes with it. If SHOW were put in the panel too, it would disappear together with
        // what it has to bring back.
        Button& showButton =
            CaptionButton(scene, "ShowUpgradesButton", game, place, "SHOW\nUPGRADES", 42);
        showButton.gameObject().SetActive(false);
        show.upgradeHookPanel = *upgrades;
        show.throwStartingButton = managers.screens.throwStartingButton;
        show.showButton = showButton.gameObject();
        showButton.AddListener([ref = Ref<UpgradePanelShow>(show)] {
            if (ref) ref->ShowUpgrades();
        });
    }

    BuildResultPanels(scene, canvas, managers, lane);

    const MusicSettings music = MusicSettings::Load(Sprites::PathOf("music.json"));
    GameObject& musicObject = scene.CreateObject("Music");
    AudioSource& mainTheme = Theme(musicObject, music.menuTheme);
    // Only the menu theme starts by itself, matching the opening screen. The battle theme goes to
    // both the screen manager and GameSounds.
    mainTheme.playOnStart = true;
    AudioSource& battleTheme = Theme(musicObject, music.battleTheme);

    // The scene opens on the menu, as the screen manager shows it from its first frame.
    game.SetActive(false);

    UIManager& ui = managers.screens;
    ui.gameManager = lane.director;
    ui.menuPanel = menu;
    ui.gamePanel = game;
    ui.menuBar = menuBar;
    ui.mainTheme = mainTheme;
    ui.battleTheme = battleTheme;
    ui.playHint = settings.playHint;
    ui.everyArenaWonHint = settings.everyArenaWonHint;
    BuildMenuStrip(scene, menu, menuBar, managers);
    BuildGameSounds(scene, managers, battleTheme);
}
