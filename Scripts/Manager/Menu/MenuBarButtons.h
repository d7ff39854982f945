#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class MenuUIManager;
namespace engine {
class LayoutElement;
class Transform;
}  // namespace engine

// The menu's page bar, on the strip's own object: one button per page, in page order. It slides
// the strip to a pressed button's page and answers each page change by widening that page's
// button and narrowing the others.
class MenuBarButtons : public engine::Component {
  public:
    engine::Ref<engine::Transform> pageButtonsParent;  // child i is the button of page i
    engine::Ref<MenuUIManager> uiManager;              // taken from the same object at creation
    engine::Vec2 minMaxWidth{160, 320};                // x: unselected width, y: selected width
    float animationDuration = 0.25f;
    int currentPageIndex = -1;

    void OnPageChanged(int pageIndex);
    // Selects the new page's button and deselects the one selected before.
    void UpdatePageButtonState(int pageIndex);
    static void UpdatePageButtonWidth(engine::LayoutElement& element, float width);

  protected:
    void OnCreate() override;

  private:
    engine::Subscription pageChanged_;
};
