/*
 * Shows a gain as an animated pill on the wallet. ShowGold and ShowEnergy only choose the label
 * and the wording; Show writes the text and runs the tween sequence.
 */
#include "Scripts/Data/WalletGain.h"

#include <string>

#include "Scripts/Extensions/SingleInstance.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

void WalletGain::OnCreate() {
    ClaimSingleInstance(instance, *this);
}

void WalletGain::ShowGold(int amount, float delay) {
    Show(goldGainText, amount, " GOLD", delay);
}

void WalletGain::ShowEnergy(int amount, float delay) {
    Show(energyGainText, amount, " ENERGY", delay);
}

void WalletGain::Show(const engine::Ref<engine::Text>& label, int amount, const char* what,
                      float delay) {
    if (!label || amount <= 0) return;
    // It says the gain on the pill that holds it, which pops in, stands and goes.
    engine::GameObject& pill = label->transform().parent() ? label->transform().parent()->gameObject()
                                                           : label->gameObject();
    // A sequence still running from an earlier gain would otherwise hide the pill in the middle of
    // this one.
    engine::KillTweensOf(pill);
    label->setText("+" + std::to_string(amount) + what);
    pill.SetActive(true);
    // Scale 0 keeps the already active pill unseen through the delay.
    pill.transform().setLocalScale({0, 0, 1});
    engine::Transform* at = &pill.transform();
    // With the default standSeconds it is gone 0.25 + 1.4 + 0.2 = 1.85 seconds after the delay.
    engine::Sequence(pill)
        .AppendInterval(delay)
        .Append(engine::ScaleTo(*at, {1, 1, 1}, 0.25f).SetEase(engine::Ease::OutBack))
        .AppendInterval(standSeconds)
        .Append(engine::ScaleTo(*at, {0, 0, 1}, 0.2f).SetEase(engine::Ease::InBack))
        .AppendCallback([at] { at->gameObject().SetActive(false); });
}
