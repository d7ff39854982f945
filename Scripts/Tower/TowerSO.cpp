/*
 * Reads and advances the tower's saved health and upgrade price, using the configured values until
 * a key has been saved.
 */
#include "Scripts/Tower/TowerSO.h"

#include <climits>

#include "engine/core/Math.h"
#include "engine/storage/SaveStore.h"

namespace {
constexpr int kHealthPerUpgrade = 100;
}

int TowerSO::GetCurrentHealth() const {
    return engine::SaveStore::Current().GetInt("Tower_Health", maxHealth);
}

int TowerSO::GetUpgradeCost() const {
    return engine::SaveStore::Current().GetInt("Tower_UpgradeCost", baseUpgradeCost);
}

void TowerSO::UpgradeDamage() const {
    const int cost = GetUpgradeCost();
    engine::SaveStore& store = engine::SaveStore::Current();
    {
        // Both keys or neither: the health never grows without the price.
        engine::SaveStore::Transaction commit(store);
        // With nothing saved and a maxHealth of 500, the first upgrade stores 600.
        store.SetInt("Tower_Health", engine::SaturatingAdd(GetCurrentHealth(), kHealthPerUpgrade));
        // From a price of 1, successive upgrades store 2, 4, 8.
        store.SetInt("Tower_UpgradeCost", engine::SaturatingAdd(cost, cost));
    }
    store.Flush();
}
