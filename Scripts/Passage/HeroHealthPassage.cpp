/*
 * Forwards the passage's amount to the upgrade manager; without one, nothing is granted.
 */
#include "Scripts/Passage/HeroHealthPassage.h"

#include "Scripts/Upgrade Select/UpgradeSelectManager.h"

void HeroHealthPassage::ApplyBoost() {
    if (upgradeSelectManager) upgradeSelectManager->HeroHealthItem(amount);
}
