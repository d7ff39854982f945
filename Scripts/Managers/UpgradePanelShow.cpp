/*
 * Decides each frame, from the active flags of the upgrade panel and the throw button, whether the
 * button that reopens the upgrades is visible.
 */
#include "Scripts/Managers/UpgradePanelShow.h"

#include "engine/core/GameObject.h"

void UpgradePanelShow::ShowUpgrades() {
    if (upgradeHookPanel) upgradeHookPanel->SetActive(true);
}

void UpgradePanelShow::OnUpdate() {
    if (!showButton) return;
    const bool hidden = upgradeHookPanel && !upgradeHookPanel->activeSelf();
    const bool betweenThrows = throwStartingButton && throwStartingButton->activeSelf();
    showButton->SetActive(hidden && betweenThrows);
}
