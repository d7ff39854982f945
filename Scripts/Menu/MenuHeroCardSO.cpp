/*
 * Reads a card's damage, health and upgrade price from the save store, with the card's own numbers
 * as defaults, and sells upgrades against the wallet. The card object never changes: UpgradeHero
 * writes the new numbers to the store, and the getters fetch them from there on each call.
 */
#include "Scripts/Menu/MenuHeroCardSO.h"

#include <algorithm>
#include <climits>

#include "Scripts/Data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/storage/SaveStore.h"

int MenuHeroCardSO::GetCurrentDamage() const {
    return engine::SaveStore::Current().GetInt(cardName + "_Damage", damage);
}

int MenuHeroCardSO::GetCurrentHealth() const {
    return engine::SaveStore::Current().GetInt(cardName + "_Health", health);
}

// With a base damage of 20 and a saved 35, steps is (35 - 20) / 5 = 3 and the level 4. The
// subtraction runs in long long so that it can't overflow, and the clamp holds a saved damage
// below the base at level 1.
int MenuHeroCardSO::GetLevel() const {
    const long long steps = (static_cast<long long>(GetCurrentDamage()) - damage) / kDamageStep;
    return static_cast<int>(std::clamp(1 + steps, 1LL, static_cast<long long>(INT_MAX)));
}

int MenuHeroCardSO::GetUpgradeCost() const {
    const int saved =
        engine::SaveStore::Current().GetInt(cardName + "_UpgradeCost", baseUpgradeCost);
    if (saved > 0) return saved;
    // Only a damaged save holds a price below 1; it would make every upgrade free for good.
    engine::Log::Warning("The saved " + cardName + " upgrade price " + std::to_string(saved) +
                         " is no price; the card's first price is asked instead");
    return baseUpgradeCost;
}

bool MenuHeroCardSO::UpgradeHero() const {
    const int currentDamage = GetCurrentDamage();
    const int price = GetUpgradeCost();
    const int currentHealth = GetCurrentHealth();
    DataManager* wallet = DataManager::instance.get();
    if (!wallet) {
        engine::Log::Error("There is no wallet to pay for the " + name + " upgrade");
        return false;
    }
    engine::SaveStore& store = engine::SaveStore::Current();
    {
        // The gold paid and the upgrade bought are saved together or not at all.
        engine::SaveStore::Transaction together(store);
        // Payment comes first: a refusal returns before any of the card's keys is written.
        if (!wallet->TryPurchaseGold(price)) return false;
        store.SetInt(cardName + "_Damage", engine::SaturatingAdd(currentDamage, kDamageStep));
        store.SetInt(cardName + "_Health", engine::SaturatingAdd(currentHealth, kHealthStep));
        store.SetInt(cardName + "_UpgradeCost", engine::SaturatingMultiply(price, 2));
    }
    // Flushed outside the block, once the transaction has ended.
    store.Flush();
    return true;
}
