#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/tween/Ease.h"

namespace engine {
class RectTransform;
}

// The menu's strip of full-width pages, side by side: it slides to the page asked for, follows a
// finger that drags it, and announces every page change. It opens on the middle page.
class MenuUIManager : public engine::Component {
  public:
    static constexpr int kStartPage = 2;

    engine::Ref<engine::RectTransform> scrollableRect;  // the strip, moved to show a page
    engine::Ref<engine::RectTransform> pagesParent;     // child i is page i
    float pageSwapDuration = 0.3f;
    engine::Ease pageSwapEasing = engine::Ease::OutCubic;
    float pageWidth = 0;        // measured at start from pagesParent
    int currentPageIndex = -1;  // -1 until the first page is shown
    bool isControllable = false;

    // The new page's index, before currentPageIndex takes it.
    engine::Signal<int> pageChanged;
    static inline engine::Signal<> staticPageChanged;

    // Slides to page `pageIndex` and announces it; nothing when it is the current page already.
    void ShowPage(int pageIndex);
    // The next page, the last one at most, replayed even when it is the current one.
    void ShowNextPage();
    // The previous page, page 0 at least, replayed even when it is the current one.
    void ShowPreviousPage();
    // Slides back to the current page and announces it again.
    void BackToCurrentPage();

    // A finger drags the strip: it stops where it is and then follows the finger, `offset`
    // reference pixels from where the drag began. Letting go settles on the page the strip was
    // flung toward, or back on the current one.
    void BeginDrag();
    void Drag(float offset);
    void EndDrag(float offset);

    int pageCount() const;
    engine::RectTransform* ScrollableRect() const { return scrollableRect.get(); }
    bool IsControllable() const { return isControllable; }

  protected:
    void OnStart() override;

  private:
    engine::Routine StartStrip();

    float dragStartX_ = 0;
    bool dragging_ = false;
};
