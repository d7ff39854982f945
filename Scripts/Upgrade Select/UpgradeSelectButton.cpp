/*
 * Fills a power-up card and, if popSeconds is above 0, restarts its pop-in.
 */
#include "Scripts/Upgrade Select/UpgradeSelectButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void UpgradeSelectButton::Config(engine::SpritePtr bg, engine::SpritePtr icon,
                                 std::string_view name, std::string_view description) {
    if (cardBackground) cardBackground->sprite = std::move(bg);
    if (upgradeNameText) upgradeNameText->setText(name);
    if (upgradeIconImage) upgradeIconImage->sprite = std::move(icon);
    if (upgradeDescText) upgradeDescText->setText(description);
    if (popSeconds > 0) {
        // A refill can arrive mid-pop; the old tween must not go on driving the scale.
        pop_.Kill();
        transform().setLocalScale({0, 0, 1});
        // With popDelay 0.1, the third card (sibling index 2) starts after 0.2 seconds.
        pop_ = engine::ScaleTo(transform(), {1, 1, 1}, popSeconds)
                   .SetEase(engine::Ease::OutBack)
                   .SetDelay(popDelay * static_cast<float>(transform().GetSiblingIndex()));
    }
}
