/*
 * Keeps the press's starting x, so each drag and the release report the whole sideways travel
 * since then, not a step.
 */
#include "Scripts/Manager/Menu/PageSwipe.h"

#include "Scripts/Manager/Menu/MenuUIManager.h"

void PageSwipe::OnPointerDown(engine::Vec2 point) {
    startX_ = point.x;
    if (pages) pages->BeginDrag();
}

void PageSwipe::OnPointerDrag(engine::Vec2 point) {
    if (pages) pages->Drag(point.x - startX_);
}

void PageSwipe::OnPointerUp(engine::Vec2 point) {
    if (pages) pages->EndDrag(point.x - startX_);
}
