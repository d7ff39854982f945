#pragma once

#include <functional>
#include <string>
#include <string_view>

struct BattleLane;
namespace ui_kit {
struct Place;
}
struct BattleSettings;
struct GameManagers;
namespace engine {
class Button;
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

// The object of the scene called `name`, or null with an error line.
engine::GameObject* FindNamed(engine::Scene& scene, std::string_view name);
// Moves a control built on the canvas into `screen`, which fills the canvas, so it keeps its
// place and shows only with that screen.
engine::GameObject* MoveInto(engine::Scene& scene, engine::GameObject& screen,
                             std::string_view name);
// Dims the warm picture of `control` while `payable` says what it buys cannot be paid.
void ShowPayable(engine::GameObject& control, std::function<bool()> payable);
// A warm button with a dark caption across it.
engine::Button& CaptionButton(engine::Scene& scene, const std::string& name,
                              engine::GameObject& parent, const ui_kit::Place& place,
                              const std::string& caption, float fontSize);
