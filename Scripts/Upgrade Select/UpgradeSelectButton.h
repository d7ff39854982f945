#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// One card of the power-up panel, filled anew for every draw.
class UpgradeSelectButton : public engine::Component {
  public:
    engine::Ref<engine::Image> cardBackground;
    engine::Ref<engine::Text> upgradeNameText;
    engine::Ref<engine::Image> upgradeIconImage;
    engine::Ref<engine::Text> upgradeDescText;
    engine::Ref<engine::Button> selectButton;
    // editor: when popSeconds > 0 the card grows in from nothing each time it is filled, after
    // popDelay seconds for every card before it.
    float popSeconds = 0;
    float popDelay = 0;

    void Config(engine::SpritePtr bg, engine::SpritePtr icon, std::string_view name,
                std::string_view description);
    engine::Button* GetButton() const { return selectButton.get(); }

  private:
    engine::Tween pop_;
};
