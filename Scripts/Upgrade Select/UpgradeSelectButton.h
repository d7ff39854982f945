#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// One card of the power-up panel.
class UpgradeSelectButton : public engine::Component {
  public:
    engine::Ref<engine::Image> cardBackground;
    engine::Ref<engine::Text> upgradeNameText;
    engine::Ref<engine::Image> upgradeIconImage;
    engine::Ref<engine::Text> upgradeDescText;
    engine::Ref<engine::Button> selectButton;

    void Config(engine::SpritePtr bg, engine::SpritePtr icon, std::string name,
                std::string description);
    engine::Button* GetButton() const { return selectButton.get(); }
};
