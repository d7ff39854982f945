#pragma once

// The GAME scene is built area by area, each in its own file, in the order BuildGameScene calls
// them. A control is found by where it sits on screen.

class DataManager;
class EnemyTowerController;
class GameManager;
class Hook;
class HookManager;
class PopUpController;
class TowerController;
class UIManager;
struct BattleSettings;
struct GameContent;
struct HookSettings;
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// The scene's single managers, made first so every area can wire its controls to them. Their
// creation steps run when the scene's batch closes, after every area has set their references.
struct GameManagers {
    PopUpController& popUp;
    DataManager& data;
    HookManager& hookStats;
    UIManager& screens;
};
GameManagers BuildManagers(engine::Scene& scene, const GameContent& content);

// WorldArea.cpp: the main camera at rest and the water below it, with its bubbles and rocks.
void BuildWorld(engine::Scene& scene);

// BattleLaneArea.cpp: the lane above the water, from the surface up to the top bar: both towers
// with their health bars, the units' spawn points and parents, and the battle director with the
// hero templates, all from battle.json.
struct BattleLane {
    TowerController& tower;
    EnemyTowerController& enemyTower;
    GameManager& director;
};
BattleLane BuildBattleLane(engine::Scene& scene, const BattleSettings& battle);
// BattleLaneArea.cpp: the battle's controls: the towers' health labels, the power-up bar under
// the wallet, the game-speed button beside the lane, and the in-battle and menu tower upgrades
// over the hook panel's tower rows.
void BuildBattleControls(engine::Scene& scene, engine::GameObject& canvas, const BattleLane& lane,
                         Hook& hook);

// HookArea.cpp: the hook on its line, its sounds, and the token field it fishes in.
Hook& BuildHookAndField(engine::Scene& scene, const HookSettings& settings, HookManager& stats);

// HudArea.cpp: the wallet bar and the token chip at the top, the buy-tokens button, the
// start-throw button at the bottom middle with the first throw's hint above it, and the credit
// that rises from a catch.
void BuildHud(engine::Scene& scene, engine::GameObject& canvas, const GameManagers& managers,
              Hook& hook);
// HudArea.cpp: once every control stands, what clears the water during a throw (the controls
// over it slide off, the first throw's hint moves up) and the depth gauge that shows instead.
void BuildThrowView(engine::Scene& scene, engine::GameObject& canvas,
                    const GameManagers& managers, Hook& hook);

// The canvas's first child, under everything else on it: labels that follow objects of the world
// (the towers' health, the passages' names) go there, so they never cover a control. The canvas
// itself when it has none.
engine::GameObject& WorldLabelLayer(engine::GameObject& canvas);

// PowerUpArea.cpp: the projectile and effect pools with the shots' sounds, the power-up panel on
// a canvas of its own over the screens, wired to the director's full bar, and the passages in the
// water, from powerups.json and passages.json.
void BuildPowerUps(engine::Scene& scene, engine::GameObject& canvas, GameManager& director);

// PanelsArea.cpp: the hook-upgrade panel along the bottom edge, and the notice above everything.
void BuildPanels(engine::Scene& scene, engine::GameObject& canvas, const GameManagers& managers);
