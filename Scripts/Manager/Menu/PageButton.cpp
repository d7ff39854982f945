/*
 * Raises the icon and shows the label on Select, and undoes both on Deselect. Both heights derive
 * from the one recorded at creation, so repeated calls do not add up.
 */
#include "Scripts/Manager/Menu/PageButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void PageButton::OnCreate() {
    if (iconRT) iconInitialY = iconRT->anchoredPosition.y;
    if (label) label->SetActive(false);
}

void PageButton::Select() {
    if (label) label->SetActive(true);
    MoveIcon(iconInitialY + iconMoveDistance);
}

void PageButton::Deselect() {
    if (label) label->SetActive(false);
    MoveIcon(iconInitialY);
}

void PageButton::MoveIcon(float y) {
    if (!iconRT) return;
    // Stops an unfinished move, so a quick Select and Deselect do not pull the icon two ways.
    engine::KillTweensOf(iconRT->gameObject());
    engine::TweenAnchoredPosition(*iconRT, {iconRT->anchoredPosition.x, y}, animationDuration);
}
