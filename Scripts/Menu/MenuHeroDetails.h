#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The pop-up of one hero card: its stats as they stand and the button that upgrades it.
class MenuHeroDetails : public engine::Component {
  public:
    engine::Ref<engine::Text> cardNameText;
    engine::Ref<engine::Image> cardIconImage;
    std::vector<engine::Ref<engine::GameObject>> cardTypes;  // one badge per CardType, in order
    engine::Ref<engine::Text> cardText, damageText, healthText, rangeText, attackSpeedText,
        moveSpeedText, specialStatNameText, specialStatText, upgradePriceText;
    engine::Ref<engine::Button> upgradeButton;
    int upgradePrice = 0;  // the price Config showed

    void Config(const std::string& name, const engine::SpritePtr& icon, std::string_view type,
                const std::string& cardDetails, int damage, int health, float range,
                float attackSpeed, float moveSpeed, int price, const std::string& specialStatName,
                float specialStat);
    engine::Button* GetUpgradeButton() const { return upgradeButton.get(); }
    // Shrinks the panel away (it is destroyed 5 s later), or pops a closed one open.
    void TogglePanel();
};
