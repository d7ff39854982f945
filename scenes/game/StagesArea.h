#pragma once

struct BattleLane;
struct BattleSettings;
struct GameManagers;
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// StagesArea.cpp, built after the battle lane: the arenas' ground sets, the wave spawner with the
// enemy templates and its segment label, the themes, and the screens the screen manager switches
// (the menu with its bar, the battle screen, the win and lose panels). The HUD's battle-only
// controls move into the battle screen and the menu's tower upgrade into the menu.
void BuildStagesAndWaves(engine::Scene& scene, engine::GameObject& canvas,
                         const GameManagers& managers, const BattleLane& lane,
                         const BattleSettings& battle);
