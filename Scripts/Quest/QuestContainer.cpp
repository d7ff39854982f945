/*
 * Fills one quest row and keeps its progress display current. Configure stores the key and the
 * texts, then takes the same two steps as UpdateProgress: show the value, then swap the controls
 * if it can be claimed. Claim pays nothing itself; it raises the key, and QuestManager, which
 * subscribes to that signal, decides.
 */
#include "Scripts/Quest/QuestContainer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

void QuestContainer::Configure(const std::string& title, const std::string& rewardString,
                               float progress, int questKey) {
    key = questKey;
    // Each row and its controls are named after the quest, so a script can find them.
    const std::string suffix = std::to_string(key);
    gameObject().setName("QuestContainer" + suffix);
    if (titleText) {
        titleText->gameObject().setName("TitleText" + suffix);
        titleText->setText(title);
    }
    if (coinText) {
        coinText->gameObject().setName("CoinText" + suffix);
        coinText->setText(rewardString);
    }
    if (progressBar) progressBar->gameObject().setName("ProgressBar" + suffix);
    if (progressText) progressText->gameObject().setName("ProgressText" + suffix);
    if (claimButton) claimButton->gameObject().setName("ClaimButton" + suffix);
    ShowProgress(progress);
    CheckIfCanClaim(progress);
}

void QuestContainer::UpdateProgress(float value) {
    ShowProgress(value);
    CheckIfCanClaim(value);
}

void QuestContainer::ShowProgress(float value) {
    if (progressBar) progressBar->setValue(value);
    if (!progressText) return;
    // Rounded down, so 100% shows only once the quest is fulfilled.
    const int percent = value >= 1 ? 100 : value > 0 ? static_cast<int>(value * 100) : 0;
    // For example, 0.999 gives 99%, 1.5 gives 100%, and zero or a negative value gives 0%.
    progressText->setText(std::to_string(percent) + "%");
}

void QuestContainer::CheckIfCanClaim(float progress) {
    // Below 1 nothing is touched, so the row keeps whichever control it already shows.
    if (progress < 1) return;
    if (claimButton) claimButton->gameObject().SetActive(true);
    if (progressBar) progressBar->gameObject().SetActive(false);
}

void QuestContainer::Claim() {
    onRewardClaimed.Raise(key);
}
