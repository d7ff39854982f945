#include "Scripts/Managers/UIManager.h"

#include "Scripts/Extensions/SingleInstance.h"
#include "Scripts/Hook/Hook.h"
#include "engine/core/GameObject.h"

void UIManager::OnCreate() {
    ClaimSingleInstance(instance, *this);
    throwStarting_ = Hook::onThrowStarting.Subscribe([this] { StartingThrow(); });
    throwEnding_ = Hook::onThrowEnding.Subscribe([this] { EndingThrow(); });
}

void UIManager::StartingThrow() {
    if (throwStartingButton) throwStartingButton->SetActive(false);
    if (upgradeHookPanel) upgradeHookPanel->SetActive(false);
}

void UIManager::EndingThrow() {
    if (upgradeHookPanel) upgradeHookPanel->SetActive(true);
    if (throwStartingButton) throwStartingButton->SetActive(true);
}
