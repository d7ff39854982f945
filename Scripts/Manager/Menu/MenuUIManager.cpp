/*
 * Moves a strip of pages sideways: page i shows when the strip stands at -i * pageWidth. Start
 * measures the width, lays the pages out and shows the first one; from then on ShowPage slides the
 * strip and announces the page, also at the end of a drag. Between BeginDrag and EndDrag the
 * finger sets the position directly, while currentPageIndex keeps the page the drag began on.
 */
#include "Scripts/Manager/Menu/MenuUIManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace {

// A drag of this share of a page turns it, however slowly it was made.
constexpr float kTurnShare = 0.2f;

}  // namespace

void MenuUIManager::OnStart() {
    StartRoutine(StartStrip());
}

engine::Routine MenuUIManager::StartStrip() {
    isControllable = true;
    // isControllable is already true during this wait, but BeginDrag still refuses while
    // currentPageIndex is -1.
    co_await engine::NextFrame();
    if (!scrollableRect || !pagesParent) {
        engine::Log::Error("The menu's page strip has no strip or no pages to show");
        co_return;
    }
    pageWidth = pagesParent->rect().width;
    int i = 0;
    for (engine::Transform* child : pagesParent->transform().children())
        if (auto* page = child->gameObject().GetComponent<engine::RectTransform>())
            page->anchoredPosition = {static_cast<float>(i++) * pageWidth, 0};
    ShowPage(kStartPage);
}

int MenuUIManager::pageCount() const {
    return pagesParent ? static_cast<int>(pagesParent->transform().children().size()) : 0;
}

void MenuUIManager::ShowPage(int pageIndex) {
    if (pageIndex == currentPageIndex) return;
    if (!scrollableRect) return;
    if (pageIndex < 0 || pageIndex >= pageCount()) {
        engine::Log::Warning("The menu has no page " + std::to_string(pageIndex));
        return;
    }
    // Ends a drag under way, so that later Drag and EndDrag calls cannot pull the strip off the
    // page chosen here.
    dragging_ = false;
    engine::KillTweensOf(scrollableRect->gameObject());
    engine::TweenAnchoredPosition(*scrollableRect, {-static_cast<float>(pageIndex) * pageWidth, 0},
                                  pageSwapDuration)
        .SetEase(pageSwapEasing);
    // Listeners run while currentPageIndex still holds the old page, or -1 on a replay.
    pageChanged.Raise(pageIndex);
    staticPageChanged.Raise();
    currentPageIndex = pageIndex;
}

void MenuUIManager::ShowNextPage() {
    const int next = std::min(currentPageIndex + 1, pageCount() - 1);
    // ShowPage ignores the current page; clearing the index first makes it slide and announce even
    // when already on the last page.
    currentPageIndex = -1;
    ShowPage(next);
}

void MenuUIManager::ShowPreviousPage() {
    const int previous = std::max(currentPageIndex - 1, 0);
    currentPageIndex = -1;
    ShowPage(previous);
}

void MenuUIManager::BackToCurrentPage() {
    const int current = currentPageIndex;
    currentPageIndex = -1;
    ShowPage(current);
}

void MenuUIManager::BeginDrag() {
    if (!isControllable || !scrollableRect || currentPageIndex < 0) return;
    engine::KillTweensOf(scrollableRect->gameObject());
    dragStartX_ = scrollableRect->anchoredPosition.x;
    dragging_ = true;
}

void MenuUIManager::Drag(float offset) {
    if (!dragging_ || !scrollableRect) return;
    // Past the first and the last page the strip gives only a little, as if held back.
    const float lowest = -static_cast<float>(pageCount() - 1) * pageWidth;
    // With five pages 1000 wide, lowest is -4000: a pull to 100 shows as 30, and one to -4200 as
    // -4060.
    float x = dragStartX_ + offset;
    if (x > 0) x *= 0.3f;
    if (x < lowest) x = lowest + (x - lowest) * 0.3f;
    scrollableRect->anchoredPosition.x = x;
}

void MenuUIManager::EndDrag(float offset) {
    if (!dragging_) return;
    dragging_ = false;
    int target = currentPageIndex;
    if (pageWidth > 0) {
        // Where the strip stands, in pages, settles on the nearest; a short fling turns one.
        const float shown = -scrollableRect->anchoredPosition.x / pageWidth;
        // On page 2 with pages 1000 wide, an offset of -300 leaves the strip at -2300. That rounds
        // back to page 2, but 300 passes the 200 needed for a turn, so the target becomes 3.
        target = static_cast<int>(std::lround(shown));
        if (target == currentPageIndex && std::abs(offset) >= kTurnShare * pageWidth)
            target += offset < 0 ? 1 : -1;
        target = std::clamp(target, 0, pageCount() - 1);
    }
    // ShowPage alone would return at once for the same page and leave the strip where the finger
    // let go.
    if (target == currentPageIndex)
        BackToCurrentPage();
    else
        ShowPage(target);
}
