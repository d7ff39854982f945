#pragma once

struct BattleLane;
struct GameManagers;
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// ResultPanels.cpp: the win and the lose panel over the whole screen, each with its count-up
// labels and its continue button, wired to the screen manager. Both start hidden.
struct ResultPanels {
    engine::GameObject& win;
    engine::GameObject& lose;
};
ResultPanels BuildResultPanels(engine::Scene& scene, engine::GameObject& canvas,
                               const GameManagers& managers, const BattleLane& lane);
