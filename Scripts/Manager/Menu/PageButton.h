#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// A button of the menu's page bar: while its page is shown its icon stands raised and its
// caption shows.
class PageButton : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> iconRT;
    engine::Ref<engine::GameObject> label;
    float iconMoveDistance = 40;
    float animationDuration = 0.25f;
    float iconInitialY = 0;  // the icon's resting height, taken at creation

    void Select();
    void Deselect();

  protected:
    void OnCreate() override;

  private:
    void MoveIcon(float y);
};
