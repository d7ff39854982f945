#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The runner mini game: a hero runs on the spot while rocks roll at it; the jump button hops it
// over them. Every rock cleared scores one; a rock that hits the hero knocks the score back to 0.
// Positions are reference pixels of the canvas.
class RunnerGameManager : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> runner;  // editor, the hero
    engine::Ref<engine::RectTransform> rock;    // editor
    engine::Ref<engine::Text> scoreText;        // editor
    engine::Ref<engine::Text> bestText;         // editor
    float groundY = 700;
    float rockSpeed = 650;   // px/s
    float jumpSpeed = 1700;  // px/s upward at take-off
    float gravity = 4200;    // px/s²
    float reach = 80;        // how close (sideways and upward) a rock hits

    int score = 0;
    int best = 0;

    // Bound to the jump button: hops when the hero stands on the ground.
    void Jump();

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    void SendRock();
    void ShowScore();

    float height_ = 0;  // above the ground
    float rise_ = 0;    // px/s
    bool rockScored_ = false;
};
