#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

class MenuUIManager;

// The menu strip's grip: a press that lands on a page but on none of its controls, or one that
// slides off a button of a page, drags the strip sideways with the finger, and letting go
// settles it on a page.
class PageSwipe : public engine::Selectable {
  public:
    engine::Ref<MenuUIManager> pages;

  protected:
    bool TakesDragsFromButtons() const override { return true; }
    void OnPointerDown(engine::Vec2 point) override;
    void OnPointerDrag(engine::Vec2 point) override;
    void OnPointerUp(engine::Vec2 point) override;

  private:
    float startX_ = 0;
};
