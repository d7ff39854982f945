#pragma once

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

// One card of the hero page's list: the hero's name, portrait and rarity badge; its button opens
// the card's details.
class MenuHeroListCard : public engine::Component {
  public:
    engine::Ref<engine::Text> cardNameText;
    engine::Ref<engine::Image> cardIconImage;
    std::vector<engine::Ref<engine::GameObject>> cardTypes;  // one badge per CardType, in order
    engine::Ref<engine::Button> detailsButton;
    engine::Ref<engine::Text> levelText;  // "LEVEL n"
    engine::Ref<engine::Text> priceText;  // the next upgrade's gold price
    int cardIndex = 0;
    int upgradePrice = 0;  // the price ShowProgress showed

    void Config(const std::string& name, const engine::SpritePtr& icon, std::string_view type);
    // The hero's level and the price of its next upgrade, shown again after every upgrade.
    void ShowProgress(int level, int price);
};

// Shows only the badge of the rarity called `type`; a name that is no rarity leaves the badges
// as they are.
void ShowRarityBadge(const std::vector<engine::Ref<engine::GameObject>>& badges,
                     std::string_view type);
