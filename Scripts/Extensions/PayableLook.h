#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}  // namespace engine

// Shows whether what a button buys can be paid now: its picture is the dim one while `payable`
// says no, the bright one while it says yes. Asked every frame, so it follows every purchase,
// reward and kill.
class PayableLook : public engine::Component {
  public:
    engine::Ref<engine::Image> picture;  // editor
    engine::SpritePtr payableSprite;     // editor
    engine::SpritePtr unpayableSprite;   // editor
    std::function<bool()> payable;       // editor

  protected:
    void OnUpdate() override;
};
