/*
 * Connects the page buttons and the page strip in both directions. A press just asks the strip for
 * a page; widths and selection change when the strip's pageChanged signal comes back, so a page
 * reached by dragging updates the bar the same way. Child order ties the two together.
 */
#include "Scripts/Manager/Menu/MenuBarButtons.h"

#include "Scripts/Manager/Menu/MenuUIManager.h"
#include "Scripts/Manager/Menu/PageButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

namespace {

// Null when the index is out of range or the child has no T, so callers need a single test.
template <typename T>
T* ComponentOfChild(const engine::Transform& parent, int index) {
    const auto& children = parent.children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(index)]->gameObject().GetComponent<T>();
}

}  // namespace

void MenuBarButtons::OnCreate() {
    MenuUIManager* strip = gameObject().GetComponent<MenuUIManager>();
    if (!strip || !pageButtonsParent) {
        engine::Log::Error("The menu bar has no page strip beside it or no buttons");
        return;
    }
    uiManager = *strip;
    const auto& buttons = pageButtonsParent->children();
    // A child without a Button is skipped but still uses up its index, so later buttons keep their
    // pages.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = buttons[i]->gameObject().GetComponent<engine::Button>();
        if (!button) continue;
        button->AddListener([strip = uiManager, page = static_cast<int>(i)] {
            if (strip) strip->ShowPage(page);
        });
    }
    pageChanged_ = strip->pageChanged.Subscribe([this](int page) { OnPageChanged(page); });
}

void MenuBarButtons::OnPageChanged(int pageIndex) {
    // The strip announces its current page again when it slides back to it; the bar is already
    // right then.
    if (pageIndex == currentPageIndex || !pageButtonsParent) return;
    const auto& buttons = pageButtonsParent->children();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* element = buttons[i]->gameObject().GetComponent<engine::LayoutElement>();
        if (!element) continue;
        const float width = static_cast<int>(i) == pageIndex ? minMaxWidth.y : minMaxWidth.x;
        // An earlier animation of the same button runs on; this later one ends last and wins.
        engine::TweenValue<float>(
            element->gameObject(), [element] { return element->preferredWidth; },
            [element](float value) { UpdatePageButtonWidth(*element, value); }, width,
            animationDuration);
    }
    // Has to run before currentPageIndex changes, because it reads the old value to find the
    // button to deselect.
    UpdatePageButtonState(pageIndex);
    currentPageIndex = pageIndex;
}

void MenuBarButtons::UpdatePageButtonState(int pageIndex) {
    if (!pageButtonsParent) return;
    if (auto* selected = ComponentOfChild<PageButton>(*pageButtonsParent, pageIndex))
        selected->Select();
    if (currentPageIndex >= 0)
        if (auto* previous = ComponentOfChild<PageButton>(*pageButtonsParent, currentPageIndex))
            previous->Deselect();
}

void MenuBarButtons::UpdatePageButtonWidth(engine::LayoutElement& element, float width) {
    element.preferredWidth = width;
}
