#include "Scripts/Upgrade Select/UpgradeSelectButton.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void UpgradeSelectButton::Config(engine::SpritePtr bg, engine::SpritePtr icon, std::string name,
                                 std::string description) {
    if (cardBackground) cardBackground->sprite = std::move(bg);
    if (upgradeNameText) upgradeNameText->setText(std::move(name));
    if (upgradeIconImage) upgradeIconImage->sprite = std::move(icon);
    if (upgradeDescText) upgradeDescText->setText(std::move(description));
}
