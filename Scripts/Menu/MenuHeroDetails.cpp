/*
 * Fills the widgets of a hero's details pop-up and opens or closes it. Config writes just what it
 * is handed and skips widgets that aren't set, so new numbers show only after another call.
 * TogglePanel takes its direction from whether the panel is active.
 */
#include "Scripts/Menu/MenuHeroDetails.h"

#include "Scripts/Extensions/NumberText.h"
#include "Scripts/Extensions/PanelToggle.h"
#include "Scripts/Menu/MenuHeroListCard.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace {

// In seconds, counted from the start of the closing animation, not from its end.
constexpr float kDestroyAfterClosing = 5;

void Show(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

void MenuHeroDetails::Config(const std::string& name, const engine::SpritePtr& icon,
                             std::string_view type, const std::string& cardDetails, int damage,
                             int health, float range, float attackSpeed, float moveSpeed, int price,
                             const std::string& specialStatName, float specialStat) {
    Show(cardNameText, name);
    if (cardIconImage) cardIconImage->sprite = icon;
    Show(cardText, cardDetails);
    Show(damageText, std::to_string(damage));
    Show(healthText, std::to_string(health));
    Show(rangeText, FormatNumber(range));
    Show(attackSpeedText, FormatNumber(attackSpeed));
    Show(moveSpeedText, FormatNumber(moveSpeed));
    upgradePrice = price;
    Show(upgradePriceText, std::to_string(price));
    Show(specialStatNameText, specialStatName);
    Show(specialStatText, FormatNumber(specialStat));
    ShowRarityBadge(cardTypes, type);
}

void MenuHeroDetails::TogglePanel() {
    engine::GameObject& panel = gameObject();
    if (!panel.activeSelf()) {
        panel_toggle::Open(panel);
        return;
    }
    panel_toggle::Close(panel);
    // The object outlives the call so that the closing animation can be seen. The callback holds a
    // Ref and tests it, since something else may have destroyed the panel during the wait.
    engine::Sequence(panel)
        .AppendInterval(kDestroyAfterClosing)
        .AppendCallback([closing = engine::Ref<engine::GameObject>(panel)] {
            if (closing) engine::Destroy(*closing);
        });
}
