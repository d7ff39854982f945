#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The buy-tokens countdown, shown only while it counts: once the label reads its idle text the
// button can be pressed again and the chip goes away, rather than leave a word that means
// nothing to the player.
class CooldownChip : public engine::Component {
  public:
    engine::Ref<engine::GameObject> chip;  // editor
    engine::Ref<engine::Text> label;       // editor, the countdown on the chip
    std::string idleText = "AD";           // editor, what the label reads when not counting

  protected:
    void OnUpdate() override;
};
