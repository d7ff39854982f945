#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SaveStore;
class Text;
}  // namespace engine

// The wallet: gold, experience and energy, saved after every change and shown on any number of
// labels. Every purchase in gold or energy goes through it.
class DataManager : public engine::Component {
  public:
    static inline engine::Ref<DataManager> instance;

    // Starting values (editor); the saved progress replaces them at creation.
    int gold = 0;
    int xp = 0;
    int energy = 0;
    std::vector<engine::Ref<engine::Text>> GoldText;
    std::vector<engine::Ref<engine::Text>> XpText;
    std::vector<engine::Ref<engine::Text>> EnergyText;

    // Pays `price` when the holding covers it (a price equal to the holding is paid); otherwise
    // shows "NOT ENOUGH GOLD" / "NOT ENOUGH ENERGY", changes nothing and returns false. A negative
    // price is refused with an error line.
    bool TryPurchaseGold(int price);
    bool TryPurchaseEnergy(int price);
    void AddGold(int value);
    void AddXP(int value);
    void AddEnergy(int value);
    int GetGoldCount() const { return gold; }
    // Keeps the labels at what they show for `seconds` of game time while the values change and
    // are saved at once as ever: a chest's reward reaches the wallet's labels as it is revealed.
    void HoldLabels(float seconds);

  protected:
    void OnCreate() override;
    // Tells the player, on the notice, when their progress was restored, lost or cannot be saved,
    // and when damaged values in it were reset.
    void OnUpdate() override;

  private:
    void Load();
    // The saved balance under `key` (`absent` when there is none); below 0 is damage and gives 0.
    static int LoadBalance(const engine::SaveStore& store, const char* key, int absent);
    // Writes all three keys together, from the current values.
    void Save() const;
    static bool RefuseNegativePrice(int price, const char* what);
    // Shows `value` on `labels`, unless they are held.
    void RefreshLabels(const std::vector<engine::Ref<engine::Text>>& labels, int value) const;
    void RefreshAllLabels() const;

    double holdUntil_ = 0;  // game time the labels are held until; 0 when they are not

    std::vector<std::string> untoldResets_;  // notices of damaged values still to show
};
