#pragma once

#include "Scripts/MiniGame/MiniGameReward.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RoundOverPanel;
namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The runner mini game: a hero runs on the spot while rocks roll at it; the jump button hops it
// over them. Every rock cleared scores one; a round ends when a rock hits the hero or once
// `rocksPerRound` rocks are cleared, and pays for its score. Positions are reference pixels of
// the canvas.
class RunnerGameManager : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> runner;  // editor, the hero
    engine::Ref<engine::RectTransform> rock;    // editor
    engine::Ref<engine::Text> scoreText;        // editor
    engine::Ref<engine::Text> bestText;         // editor
    engine::Ref<RoundOverPanel> roundOver;      // editor
    float groundY = 700;
    float rockSpeed = 650;   // px/s
    float jumpSpeed = 1700;  // px/s upward at take-off
    float gravity = 4200;    // px/s²
    float reach = 80;        // how close (sideways and upward) a rock hits
    int rocksPerRound = 15;
    MiniGameReward reward;

    int score = 0;
    int best = 0;

    // Bound to the jump button: hops when the hero stands on the ground during a round.
    void Jump();
    // Bound to the round-over card's button: a new round from 0.
    void PlayAgain();
    bool roundEnded() const { return roundEnded_; }

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    void SendRock();
    void ShowScore();
    void EndRound();

    float height_ = 0;  // above the ground
    float rise_ = 0;    // px/s
    bool rockScored_ = false;
    bool roundEnded_ = false;
};
