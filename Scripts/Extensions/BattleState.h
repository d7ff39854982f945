#pragma once

#include "engine/core/Scene.h"

// How a battle ended, seen from the player's side.
enum class BattleResult { None, Won, Lost };

// Where the battle of a scene stands: under way, or over with its result. The first tower to fall
// ends it, once; every part of the battle asks it before it spawns, walks, attacks, opens the
// power-up choice, pays, advances "WaveIndex" or counts a kill. It also knows what holds the
// battle still while it is under way (the hook out, the power-up choice open), so that one of them
// ending does not set the units going while the other still holds. A battle set up again is a new
// scene, with a state of its own.
class BattleState : public engine::SceneService {
  public:
    explicit BattleState(engine::Scene&) {}

    static BattleState& Of(engine::Scene& scene) { return scene.Service<BattleState>(); }

    BattleResult result() const { return result_; }
    bool over() const { return result_ != BattleResult::None; }
    // Ends the battle with `result`; false, changing nothing, once it has ended.
    bool End(BattleResult result);

    // Set by the hook and the power-up choice before they announce a change.
    bool throwUnderWay = false;
    bool choiceOpen = false;
    // Whether the battle's moving parts must stand still: it is over, or something holds it.
    bool holdsStill() const { return over() || throwUnderWay || choiceOpen; }

  private:
    BattleResult result_ = BattleResult::None;
};
