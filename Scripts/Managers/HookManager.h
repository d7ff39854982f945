#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Selectable;
class Text;
}  // namespace engine

// The default price table: one table prices the length (index L / 10 - 3), the strength
// (strength - 3) and the in-battle tower level (level - 3).
inline constexpr std::array<int, 19> kDefaultCosts{120,  151,  197,  250,  324,  414,  537,
                                                   687,  892,  1145, 1484, 1911, 2479, 3196,
                                                   4148, 5359, 6954, 9000, 11687};
// The default token economy of a battle: the throw price grows by this much a throw, and every
// enemy killed pays this many tokens.
inline constexpr int kDefaultTokensPerThrow = 10;
inline constexpr int kDefaultTokensPerKill = 10;
// The gold price of 30 throw tokens.
inline constexpr int kBuyTokenGold = 100;

// Keeper of the hook's numbers and of the battle's throw tokens: the hook length and strength,
// the in-battle tower level, their prices, the tokens, and the labels of the hook-upgrade panel.
class HookManager : public engine::Component {
  public:
    static inline engine::Ref<HookManager> instance;

    int hookLength = 0;  // the length held negated: -30 for 30 m
    int hookStrength = 0;
    int offlineEarnings = 0;  // the in-battle tower level
    int lengthCost = 0;
    int strengthCost = 0;
    int towerUpgradeCost = 0;
    int totalGain = 0;
    engine::Ref<engine::Text> lengthCostText;
    engine::Ref<engine::Text> lengthValueText;
    engine::Ref<engine::Text> menuLengthValueText;
    engine::Ref<engine::Text> strengthCostText;
    engine::Ref<engine::Text> strengthValueText;
    engine::Ref<engine::Text> offlineCostText;
    engine::Ref<engine::GameObject> startThrowButton;  // carries an Animator and an Image
    engine::SpritePtr startThrowButtonBack;            // the next throw cannot be paid
    engine::SpritePtr startThrowButtonFront;           // the next throw can be paid
    int token = 0;
    engine::Ref<engine::Text> tokenText;
    engine::Ref<engine::Text> cooldownText;
    float cooldownDuration = 60;
    std::vector<int> costs{kDefaultCosts.begin(), kDefaultCosts.end()};
    int tokensPerThrow = kDefaultTokensPerThrow;
    int tokensPerKill = kDefaultTokensPerKill;

    // Pays `price` tokens when they are there (a price equal to the holding is paid); otherwise
    // shows "NOT ENOUGH TOKENS", changes nothing and returns false. A negative price is refused
    // with an error line.
    bool TryPurchaseToken(int price);
    void AddToken(int value);
    // 30 tokens for 100 gold, then the buy button's countdown; returns whether it went through.
    bool Buy30Token();
    // +10 m for tokens.
    void BuyLength();
    // +1 m, saved; the caller has already paid. Returns whether it went ahead.
    bool UpgradeLenght();
    // +1 strength for tokens.
    void BuyStrength();
    // Raises the in-battle tower level; the caller has already paid. Returns whether it went
    // ahead.
    bool BuyOfflineEarnings();
    // Whether UpgradeLenght and BuyOfflineEarnings would go ahead: a caller that pays first
    // asks here before it takes anything. A refusal shows its notice.
    bool CanUpgradeLenght();
    bool CanBuyOfflineEarnings();
    // Free +10 m and +1 strength from the power-up cards.
    void PowerUpLength();
    void PowerUpStrength();
    void CollectMoney();
    void CollectDoubleMoney();
    // Back to 20 tokens, after a win or a loss.
    void ResetToken();
    void UpdateTexts();
    void UpdateTokenText();

    // The length in metres.
    int lengthMetres() const { return -hookLength; }

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    // The three values the price table prices.
    enum class Stat { Length, Strength, TowerLevel };
    // Who pays an upgrade: the player in tokens, nobody (a power-up), or the caller beforehand.
    enum class Payment { Tokens, Free, PaidByCaller };

    void Load();
    // The stat's value: metres for the length, the level for the others.
    int ValueOf(Stat stat) const;
    // The price of the step up from `value`, or nothing when the table has no entry for it.
    std::optional<int> PriceAt(Stat stat, int value) const;
    // Whether `stat` can go up by `step` with both its price now and its next price in the
    // table; shows the stat's ceiling notice when it cannot.
    bool CanRaise(Stat stat, int step);
    // Every upgrade's one path: the table check, payment, the step, the next price, the labels.
    bool Upgrade(Stat stat, int step, Payment payment);
    // Counts the buy button down, then makes `pressed` (the control that held the selection at
    // the purchase) usable again.
    engine::Routine Cooldown(engine::Ref<engine::Selectable> pressed);

    engine::Subscription lengthItem_;
    engine::Subscription strengthItem_;
    engine::Subscription tokenItem_;
    engine::Subscription gameLose_;
    engine::Subscription gameWin_;
};
