#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// Shows on the game-speed button whether the battle runs at double speed: its caption and the
// colour of its picture follow the global time scale, which the button, throws, the power-up
// choice and the end of a battle all change.
class GameSpeedLabel : public engine::Component {
  public:
    engine::Ref<engine::Text> caption;    // editor
    engine::Ref<engine::Image> picture;   // editor
    std::string normalCaption = "x1";     // editor, at normal speed
    std::string fastCaption = "x2";       // editor, at double speed
    engine::Color normalColor = engine::Color::White();  // editor
    engine::Color fastColor = engine::Color::White();    // editor

  protected:
    void OnUpdate() override;
};
