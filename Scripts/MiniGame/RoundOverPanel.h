#pragma once

#include <string>

#include "Scripts/MiniGame/MiniGameReward.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The card that ends a round of a small game: what the round scored and what it paid into the
// wallet, how the energy held now stands against PLAY's price, and the button that starts the
// next round.
class RoundOverPanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> panel;  // editor, inactive while a round runs
    engine::Ref<engine::Text> scoreText;    // editor
    engine::Ref<engine::Text> goldText;     // editor
    engine::Ref<engine::Text> energyText;   // editor
    engine::Ref<engine::Text> xpText;       // editor
    engine::Ref<engine::Text> walletText;   // editor
    int playEnergyPrice = 0;                // editor: 0 leaves the wallet's line empty

    void Show(const std::string& score, const MiniGameReward::Payout& paid);
    void Hide();
};
