#pragma once

#include "Scripts/MiniGame/MiniGameReward.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RoundOverPanel;
namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The boat mini game: the boat follows the finger along the water while throw tokens drop from
// the sky; every token the boat catches scores one, every one it misses sinks. A round drops
// `tokensPerRound` tokens and pays for those caught. Positions are reference pixels of the canvas.
class BoatGameManager : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> boat;   // editor
    engine::Ref<engine::RectTransform> token;  // editor, the one falling
    engine::Ref<engine::Text> scoreText;       // editor
    engine::Ref<RoundOverPanel> roundOver;     // editor
    float boatY = 520;
    float fallSpeed = 520;   // px/s
    float catchWidth = 130;  // how far from the boat's middle a token still lands in it
    int tokensPerRound = 20;
    MiniGameReward reward;

    int caught = 0;
    int missed = 0;

    // Bound to the round-over card's button: a new round from 0.
    void PlayAgain();
    bool roundEnded() const { return roundEnded_; }

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    void DropToken();
    void ShowScore();
    void EndRound();

    bool roundEnded_ = false;
};
