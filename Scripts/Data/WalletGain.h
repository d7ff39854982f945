#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

// Says on the wallet what was just won: "+120 GOLD" under the gold, "+3 ENERGY" under the energy,
// popping up as the wallet's own label changes and gone again a moment later.
class WalletGain : public engine::Component {
  public:
    static inline engine::Ref<WalletGain> instance;

    engine::Ref<engine::Text> goldGainText;    // editor, inactive while it says nothing
    engine::Ref<engine::Text> energyGainText;  // editor, likewise
    float standSeconds = 1.4f;

    // After `delay` seconds of game time.
    void ShowGold(int amount, float delay = 0);
    void ShowEnergy(int amount, float delay = 0);

  protected:
    void OnCreate() override;

  private:
    void Show(const engine::Ref<engine::Text>& label, int amount, const char* what, float delay);
};
