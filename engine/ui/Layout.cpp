/*
 * Sizes and positions the children of layout groups. ArrangeIn takes the children from
 * LaidChildren, has MeasureChildren find their wanted sizes, spreads them along its axis and
 * writes each result through PlaceChild. LayoutRebuild does this for the enabled groups of a whole
 * UI tree.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

struct LayoutChild {
    RectTransform* rect;
    Vec2 size;
    bool sizedWidth;  // by a LayoutElement or a Text, not by its own rect
};

// Width and height are chosen separately: an enabled LayoutElement's preferred value first, then
// the text's preferred size, then the rect's present size. A negative preferred value counts as
// unset, so an element may fix the width and leave the height to the text.
LayoutChild Measure(RectTransform& rect, const LayoutElement* element, const Text* text,
                    Rect groupRect) {
    Rect current = rect.RectIn(groupRect);
    LayoutChild measured{&rect, {current.width, current.height}, false};
    if (element && !element->enabled()) element = nullptr;
    Vec2 textSize = text ? text->PreferredSize() : Vec2{};
    if (element && element->preferredWidth >= 0) {
        measured.size.x = element->preferredWidth;
        measured.sizedWidth = true;
    } else if (text) {
        measured.size.x = textSize.x;
        measured.sizedWidth = true;
    }
    if (element && element->preferredHeight >= 0)
        measured.size.y = element->preferredHeight;
    else if (text)
        measured.size.y = textSize.y;
    return measured;
}

// The children, measured, in sibling order. The list is reused by every group (arranging runs no
// game code, so never inside another arrangement).
const std::vector<LayoutChild>& MeasureChildren(const std::vector<LayoutGroup::ChildParts>& parts,
                                                Rect groupRect) {
    static std::vector<LayoutChild> children;
    // The reference returned earlier shows the new contents from here on, so a group must finish
    // with its list before another one measures.
    children.clear();
    for (const LayoutGroup::ChildParts& child : parts)
        children.push_back(Measure(*child.rect, child.element, child.text, groupRect));
    return children;
}

// Gives a child its size and puts its top-left corner `left` across and `top` down from the
// group's top-left corner.
void PlaceChild(RectTransform& rect, float left, float top, float width, float height) {
    // With both anchors on the group's top-left corner, sizeDelta is the full size and y runs
    // negative downwards. A 100 x 40 child with a centred pivot, placed at left 10 and top 20,
    // gets position (60, -40).
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.sizeDelta = {width, height};
    rect.anchoredPosition = {left + rect.pivot.x * width, -(top + (1 - rect.pivot.y) * height)};
}

}  // namespace

const std::vector<LayoutGroup::ChildParts>& LayoutGroup::LaidChildren() {
    // Only the list of children is kept between tree versions; their sizes are measured afresh for
    // each arrangement.
    if (childrenVersion_ != scene().treeVersion()) {
        childrenVersion_ = scene().treeVersion();
        children_.clear();
        for (Transform* child : transform().children()) {
            GameObject& object = child->gameObject();
            auto* rect = object.GetComponent<RectTransform>();
            if (object.activeSelf() && rect)
                children_.push_back(
                    {rect, object.GetComponent<LayoutElement>(), object.GetComponent<Text>()});
        }
    }
    return children_;
}

void LayoutGroup::Arrange() {
    ArrangeIn(UiRectOf(gameObject()));
}

void HorizontalLayoutGroup::ArrangeIn(Rect own) {
    const std::vector<LayoutChild>& children = MeasureChildren(LaidChildren(), own);
    // Besides saving work, this keeps size() - 1 below from wrapping round and the division by the
    // count from being by zero.
    if (children.empty()) return;

    float innerWidth = own.width - padding.left - padding.right;
    float innerHeight = own.height - padding.top - padding.bottom;
    float content = spacing * static_cast<float>(children.size() - 1);
    for (const LayoutChild& child : children) content += child.size.x;
    // An inner width of 300 with two children of 100 and a spacing of 20 leaves 80, so each slot
    // grows by 40. Children that are too wide together are not shrunk.
    float extra = childForceExpandWidth
                      ? std::max(0.0f, innerWidth - content) / static_cast<float>(children.size())
                      : 0;
    float alignX = HorizontalFraction(childAlignment), alignTop = FractionFromTop(childAlignment);
    // When expansion has used up the free width this is just the left padding. If the content is
    // too wide the difference is negative, and a right-aligned row sticks out on the left.
    float slotX = padding.left +
                  (innerWidth - content - extra * static_cast<float>(children.size())) * alignX;

    for (const LayoutChild& child : children) {
        float slot = child.size.x + extra;
        // Only a child sized by an element or a text fills its widened slot; another keeps its
        // width and is aligned inside it.
        float width = child.sizedWidth ? slot : child.size.x;
        float height = childForceExpandHeight ? innerHeight : child.size.y;
        float left = slotX + (slot - width) * alignX;
        float top = padding.top + (innerHeight - height) * alignTop;  // down from the group's top
        PlaceChild(*child.rect, left, top, width, height);
        slotX += slot + spacing;
    }
}

void VerticalLayoutGroup::ArrangeIn(Rect own) {
    const std::vector<LayoutChild>& children = MeasureChildren(LaidChildren(), own);
    if (children.empty()) return;

    float innerWidth = own.width - padding.left - padding.right;
    float innerHeight = own.height - padding.top - padding.bottom;
    float content = spacing * static_cast<float>(children.size() - 1);
    for (const LayoutChild& child : children) content += child.size.y;
    float alignX = HorizontalFraction(childAlignment), alignTop = FractionFromTop(childAlignment);
    // Spare height is never shared out among the children. Content of 140 in an inner height of
    // 100, aligned to the middle, starts 20 above the padding edge and ends 20 below the other.
    float top = padding.top + (innerHeight - content) * alignTop;  // down from the group's top

    for (const LayoutChild& child : children) {
        // Unlike in a horizontal group, expansion here stretches every child, however its width
        // was measured.
        float width = childForceExpandWidth ? innerWidth : child.size.x;
        float height = child.size.y;
        float left = padding.left + (innerWidth - width) * alignX;
        PlaceChild(*child.rect, left, top, width, height);
        top += height + spacing;
    }
}

void ArrangeGroupsOf(GameObject& object) {
    object.ForEachComponent<LayoutGroup>([](LayoutGroup& group) {
        if (group.enabled()) group.Arrange();
    });
}

void LayoutRebuild(RectTransform& root) {
    GameObject& object = root.gameObject();
    // An inactive root is left as it is, and so is everything below it.
    if (!object.activeInHierarchy()) return;
    auto arrange = [](const UiNode& node) { ArrangeGroupsOf(node.object); };
    WalkUiTree(object, root.ParentRect(), UiPlacement{}, object.GetComponent<Canvas>() != nullptr,
               arrange);
}

}  // namespace engine
