/*
 * Fills in and opens the card shown after a round. It pays nothing itself: the games credit the
 * wallet first and pass in the payout, then Show reads the wallet's energy.
 */
#include "Scripts/MiniGame/RoundOverPanel.h"

#include "Scripts/Data/DataManager.h"
#include "Scripts/Extensions/PanelToggle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace {

void ShowGain(const engine::Ref<engine::Text>& label, int amount) {
    if (label) label->setText("+" + std::to_string(amount));
}

}  // namespace

void RoundOverPanel::Show(const std::string& score, const MiniGameReward::Payout& paid) {
    if (scoreText) scoreText->setText(score);
    ShowGain(goldText, paid.gold);
    ShowGain(energyText, paid.energy);
    ShowGain(xpText, paid.xp);
    const DataManager* wallet = DataManager::instance.get();
    // At a price of 5, holding 3 reads "ENERGY 3 OF 5 TO PLAY" and holding 5 reads "ENERGY 5:
    // ENOUGH TO PLAY".
    if (walletText && wallet && playEnergyPrice > 0) {
        const std::string held = "ENERGY " + std::to_string(wallet->energy);
        walletText->setText(wallet->energy >= playEnergyPrice
                                ? held + ": ENOUGH TO PLAY"
                                : held + " OF " + std::to_string(playEnergyPrice) + " TO PLAY");
    }
    // On a panel already open, Show just refreshes the texts.
    if (panel && !panel->activeSelf()) panel_toggle::Open(*panel);
}

void RoundOverPanel::Hide() {
    if (panel) panel->SetActive(false);
}
